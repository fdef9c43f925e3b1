// The JSON form of a symbol's art (docs/json-dump.md, "Art"): written by the
// dump and the page's state, read by scripts' inline symbols. One writer
// and one reader, so that what one writes the other reads back the same.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "host/art.h"

namespace kavro::host {

// The art as its list of nodes. A plain shape is {"path": D, "fill": C};
// every other property is written only where it differs from its default.
nlohmann::ordered_json ArtJson(const ArtTree &art);

// A list of nodes as ArtJson writes them, checked with CheckArt. Throws
// HostError with one line naming the node (ArtChildName: "shape 2.1") and
// the field, for a value of the wrong type, a name the form does not know,
// a number beyond float, or a value CheckArt refuses. A "comment" field is
// allowed anywhere and ignored, as in scripts.
ArtTree ReadArtJson(const nlohmann::json &nodes);
// One shape object that stands alone, as a script's {"path", "fill"}: its
// errors name only the field. Fields other than a shape's are left to the
// caller to refuse.
PathShape ReadShapeJson(const nlohmann::json &shape);

// A JSON number that a float holds as a finite value; nothing for anything
// else.
std::optional<float> FloatOfJson(const nlohmann::json &value);

// Whether a text is a colour the form takes: "#rgb", "#rgba", "#rrggbb",
// "#rrggbbaa" or a keyword of letters ("red").
bool IsColourText(std::string_view text);

}  // namespace kavro::host
