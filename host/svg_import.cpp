#include "host/svg_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <rapidxml/rapidxml.hpp>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "host/host_error.h"
#include "host/safe_text.h"
#include "host/svg_import_path.h"
#include "host/svg_import_syntax.h"
#include "host/svg_style_sheet.h"
#include "host/xml_extent.h"

namespace kavro::host {
namespace {

using svg::Affine;
using svg::Colour;
using svg::SvgValueError;
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// --- limits before parsing ---------------------------------------------------

// "line 3, column 7" of the byte at `offset`.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const std::size_t lineStart =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return "line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) +
         ", column " + std::to_string(offset - lineStart + 1);
}

// The words of a list separated by white space or, with `comma`, commas.
std::vector<std::string_view> Words(std::string_view list, bool comma) {
  std::vector<std::string_view> words;
  const char *separators = comma ? "," : " \t\n\r\f";
  for (std::size_t pos = 0; pos <= list.size();) {
    const std::size_t end = std::min(list.find_first_of(separators, pos), list.size());
    if (!svg::Trimmed(list.substr(pos, end - pos)).empty()) {
      words.push_back(svg::Trimmed(list.substr(pos, end - pos)));
    }
    pos = end + 1;
  }
  return words;
}

// --- styles ------------------------------------------------------------------

// A fill or a stroke as written: none, a colour, the element's `color`, or
// a reference to a gradient with what to paint when there is none.
struct Paint {
  enum class Kind { None, Colour, CurrentColour, Reference };
  Kind kind = Kind::Colour;
  Colour colour;              // black unless told otherwise; a reference's fallback
  std::string id;             // of a reference, without its '#'
  Kind fallback{Kind::None};  // of a reference: None, Colour or CurrentColour
};

// The properties that reach an element from its ancestors, and its own.
struct Style {
  Paint fill;
  Colour color;
  double fillOpacity = 1;
  double opacity = 1;  // the element's own times its ancestors'
  Paint stroke{Paint::Kind::None, {}, {}, {}};
  double strokeOpacity = 1;
  double strokeWidth = 1;
  LineCap lineCap = LineCap::Butt;
  LineJoin lineJoin = LineJoin::Miter;
  double miterLimit = 4;
  std::vector<double> dashes;  // none: solid
  double dashOffset = 0;
  std::array<bool, 3> markers{};  // marker-start, marker-mid and marker-end other than none
  bool evenOdd = false;
  bool clipEvenOdd = false;
  bool linearFilters = true;  // color-interpolation-filters is linearRGB
  bool visible = true;
  // A gradient stop's, which its parent does not pass on: `StopStyle` sets
  // them afresh.
  Paint stopColour;
  double stopOpacity = 1;
};

// The properties of one element that do not reach its children.
struct OwnStyle {
  bool displayed = true;
  double opacity = 1;
  // The clip-path, mask and filter it has, as written; empty for none.
  std::string_view clipPath;
  std::string_view mask;
  std::string_view filter;
  bool blends = false;               // mix-blend-mode other than normal
  bool alphaMask = false;            // mask-type alpha, of a <mask>
  PathPoint origin{0, 0};            // transform-origin
  bool viewBoxForTransforms = true;  // transform-box is view-box
  bool nonScalingStroke = false;     // vector-effect
};

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The properties that change what a filled shape draws: those read below,
// and those refused. A style sheet rule that sets none of them is skipped.
bool PropertyMatters(std::string_view name) {
  return IsOneOf(name, {"fill",
                        "fill-opacity",
                        "fill-rule",
                        "color",
                        "opacity",
                        "stroke",
                        "stroke-opacity",
                        "stroke-width",
                        "stroke-linecap",
                        "stroke-linejoin",
                        "stroke-miterlimit",
                        "stroke-dasharray",
                        "stroke-dashoffset",
                        "vector-effect",
                        "stop-color",
                        "stop-opacity",
                        "visibility",
                        "display",
                        "marker",
                        "marker-start",
                        "marker-mid",
                        "marker-end",
                        "clip-path",
                        "clip-rule",
                        "mask",
                        "mask-type",
                        "filter",
                        "color-interpolation-filters",
                        "mix-blend-mode",
                        "transform",
                        "transform-origin",
                        "transform-box",
                        "x",
                        "y",
                        "width",
                        "height",
                        "r",
                        "rx",
                        "ry",
                        "cx",
                        "cy",
                        "d"});
}

// Geometry that SVG 2 lets CSS set, and CSS's own transform: the importer
// reads them as attributes only.
bool IsGeometryProperty(std::string_view name) {
  return IsOneOf(name,
                 {"transform", "x", "y", "width", "height", "r", "rx", "ry", "cx", "cy", "d"});
}

// A property's value for "initial", and whether "unset" inherits it.
struct PropertyDefault {
  std::string_view name;
  std::string_view initial;
  bool inherited;
};

constexpr std::array<PropertyDefault, 29> kPropertyDefaults{{
    {"fill", "black", true},
    {"color", "black", true},
    {"fill-opacity", "1", true},
    {"fill-rule", "nonzero", true},
    {"stroke", "none", true},
    {"stroke-opacity", "1", true},
    {"stroke-width", "1", true},
    {"stroke-linecap", "butt", true},
    {"stroke-linejoin", "miter", true},
    {"stroke-miterlimit", "4", true},
    {"stroke-dasharray", "none", true},
    {"stroke-dashoffset", "0", true},
    {"vector-effect", "none", false},
    {"stop-color", "black", false},
    {"stop-opacity", "1", false},
    {"visibility", "visible", true},
    {"marker", "none", true},
    {"marker-start", "none", true},
    {"marker-mid", "none", true},
    {"marker-end", "none", true},
    {"opacity", "1", false},
    {"display", "inline", false},
    {"clip-path", "none", false},
    {"clip-rule", "nonzero", true},
    {"mask", "none", false},
    {"mask-type", "luminance", false},
    {"color-interpolation-filters", "linearRGB", true},
    {"filter", "none", false},
    {"transform-origin", "0 0", false},
}};

// "initial" and "unset" as the value they stand for.
std::string_view Resolved(std::string_view name, std::string_view value) {
  const bool initial = svg::SameWord(value, "initial"), unset = svg::SameWord(value, "unset");
  if (!initial && !unset) return value;
  const auto known = std::find_if(kPropertyDefaults.begin(), kPropertyDefaults.end(),
                                  [&](const PropertyDefault &entry) { return entry.name == name; });
  if (known == kPropertyDefaults.end()) return value;
  return unset && known->inherited ? "inherit" : known->initial;
}

Paint ParsePaint(std::string_view value);

// "url(#id)", with or without quotes, and a fallback: none or a colour.
Paint ParseReference(std::string_view value) {
  const std::size_t close = value.find(')');
  if (close == std::string_view::npos) throw SvgValueError("cannot read '" + Excerpt(value) + "'");
  std::string_view url = svg::Trimmed(value.substr(4, close - 4));
  if (url.size() >= 2 && (url.front() == '\'' || url.front() == '"') && url.back() == url.front()) {
    url = url.substr(1, url.size() - 2);
  }
  if (url.empty() || url.front() != '#') {
    throw SvgValueError("references to other files are not supported (" + Excerpt(url) + ")");
  }
  Paint paint{Paint::Kind::Reference, {}, std::string(url.substr(1)), {}};
  if (const std::string_view rest = svg::Trimmed(value.substr(close + 1)); !rest.empty()) {
    const Paint fallback = ParsePaint(rest);
    if (fallback.kind == Paint::Kind::Reference) {
      throw SvgValueError("cannot read '" + Excerpt(value) + "'");
    }
    paint.fallback = fallback.kind;
    paint.colour = fallback.colour;
  }
  return paint;
}

Paint ParsePaint(std::string_view value) {
  if (svg::SameWord(value, "none")) return {Paint::Kind::None, {}, {}, {}};
  if (svg::SameWord(value, "currentColor")) return {Paint::Kind::CurrentColour, {}, {}, {}};
  if (svg::SameWord(value.substr(0, 4), "url(")) return ParseReference(value);
  const std::optional<Colour> colour = svg::ParseColour(value);
  if (!colour) throw SvgValueError("not a colour");
  return {Paint::Kind::Colour, *colour, {}, {}};
}

double ParseOpacity(std::string_view value) {
  return std::clamp(svg::ParseNumber(value, true), 0.0, 1.0);
}

// A stroke's width or dash offset: a length; percentages, which are of the
// viewport's diagonal, are refused by the length's reader.
double ParseStrokeLength(std::string_view value, bool negativeAllowed) {
  const double length = svg::ParseLength(value);
  if (length < 0 && !negativeAllowed) throw SvgValueError("must not be negative");
  return length;
}

// A dash array: lengths separated by commas or white space. An odd count is
// repeated to make an even one, as SVG draws it; lengths that add up to
// zero draw a solid line, which the empty list stands for.
std::vector<double> ParseDashes(std::string_view value) {
  if (svg::SameWord(value, "none")) return {};
  std::vector<double> dashes;
  for (const std::string_view word : Words(value, true)) {
    for (const std::string_view length : Words(word, false)) {
      dashes.push_back(ParseStrokeLength(length, false));
    }
  }
  if (dashes.empty()) throw SvgValueError("cannot read '" + Excerpt(value) + "'");
  if (std::all_of(dashes.begin(), dashes.end(), [](double dash) { return dash == 0; })) return {};
  if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
  return dashes;
}

LineCap ParseLineCap(std::string_view value) {
  if (svg::SameWord(value, "butt")) return LineCap::Butt;
  if (svg::SameWord(value, "round")) return LineCap::Round;
  if (svg::SameWord(value, "square")) return LineCap::Square;
  throw SvgValueError("'" + Excerpt(value) + "' is not supported (butt, round and square are)");
}

LineJoin ParseLineJoin(std::string_view value) {
  if (svg::SameWord(value, "miter")) return LineJoin::Miter;
  if (svg::SameWord(value, "round")) return LineJoin::Round;
  if (svg::SameWord(value, "bevel")) return LineJoin::Bevel;
  throw SvgValueError("'" + Excerpt(value) + "' is not supported (miter, round and bevel are)");
}

// A miter limit below 1: every join but a straight one passes it, as it
// passes a limit of 1, and so is drawn as a bevel.
double ParseMiterLimit(std::string_view value) { return std::max(svg::ParseNumber(value), 1.0); }

// transform-origin as two lengths, or the keywords left and top (each 0),
// with a z of 0 at most. Keywords and percentages that place it within a
// box are refused: the box is not at hand.
PathPoint ParseOrigin(std::string_view value) {
  std::vector<std::string_view> words;
  for (std::size_t pos = 0; pos < value.size();) {
    const std::size_t end = std::min(value.find_first_of(" \t\n\r", pos), value.size());
    if (end > pos) words.push_back(value.substr(pos, end - pos));
    pos = end + 1;
  }
  const auto coordinate = [](std::string_view word) {
    if (svg::SameWord(word, "left") || svg::SameWord(word, "top")) return 0.0;
    if (svg::SameWord(word, "center") || svg::SameWord(word, "right") ||
        svg::SameWord(word, "bottom") || word.back() == '%') {
      throw SvgValueError(
          "only lengths and the keywords left and top are supported (the box that '" +
          Excerpt(word) + "' refers to is not at hand)");
    }
    return svg::ParseLength(word);
  };
  if (words.size() < 2 || words.size() > 3) {
    throw SvgValueError("give both coordinates (one alone puts the other at the centre of a box)");
  }
  if (words.size() == 3 && svg::ParseLength(words[2]) != 0) {
    throw SvgValueError("a z other than 0 is not supported");
  }
  // Keywords may come in either order ("top left"); a length never stands
  // after a keyword of the other axis.
  if (svg::SameWord(words[0], "top") || svg::SameWord(words[1], "left")) {
    if (!svg::SameWord(words[0], "top") || !svg::SameWord(words[1], "left")) {
      throw SvgValueError("cannot read '" + Excerpt(value) + "'");
    }
    std::swap(words[0], words[1]);
  }
  return {coordinate(words[0]), coordinate(words[1])};
}

// The marker properties: marker-start, marker-mid and marker-end each, or
// "marker" for all three.
void SetMarkers(std::string_view name, bool inherit, bool none, const Style &inherited,
                Style &style) {
  static constexpr std::array<std::string_view, 3> kNames{"marker-start", "marker-mid",
                                                          "marker-end"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == "marker" || name == kNames[i]) {
      style.markers[i] = inherit ? inherited.markers[i] : !none;
    }
  }
}

// Sets one property from a presentation attribute (`fromCss` false) or a
// style declaration; `inherited` is the parent's style, for "inherit".
// Properties that do not change a filled shape are left alone.
void ApplyProperty(std::string_view name, std::string_view value, bool fromCss,
                   const Style &inherited, Style &style, OwnStyle &own) {
  value = Resolved(name, svg::Trimmed(value));
  const bool inherit = svg::SameWord(value, "inherit");
  const bool none = svg::SameWord(value, "none");
  if (fromCss && IsGeometryProperty(name)) {
    throw SvgValueError("is not supported as a style property (give it as an attribute)");
  }
  if (name == "fill") {
    style.fill = inherit ? inherited.fill : ParsePaint(value);
  } else if (name == "color") {
    const std::optional<Colour> colour =
        inherit || svg::SameWord(value, "currentColor") ? inherited.color : svg::ParseColour(value);
    if (!colour) throw SvgValueError("not a colour");
    style.color = *colour;
  } else if (name == "fill-opacity") {
    style.fillOpacity = inherit ? inherited.fillOpacity : ParseOpacity(value);
  } else if (name == "opacity") {
    own.opacity = inherit ? 1.0 : ParseOpacity(value);
    style.opacity = inherited.opacity * own.opacity;
  } else if (name == "stroke") {
    style.stroke = inherit ? inherited.stroke : ParsePaint(value);
  } else if (name == "stop-color") {
    style.stopColour = inherit ? inherited.stopColour : ParsePaint(value);
    if (style.stopColour.kind == Paint::Kind::Reference ||
        style.stopColour.kind == Paint::Kind::None) {
      throw SvgValueError("not a colour");
    }
  } else if (name == "stop-opacity") {
    style.stopOpacity = inherit ? inherited.stopOpacity : ParseOpacity(value);
  } else if (name == "stroke-opacity") {
    style.strokeOpacity = inherit ? inherited.strokeOpacity : ParseOpacity(value);
  } else if (name == "stroke-width") {
    style.strokeWidth = inherit ? inherited.strokeWidth : ParseStrokeLength(value, false);
  } else if (name == "stroke-linecap") {
    style.lineCap = inherit ? inherited.lineCap : ParseLineCap(value);
  } else if (name == "stroke-linejoin") {
    style.lineJoin = inherit ? inherited.lineJoin : ParseLineJoin(value);
  } else if (name == "stroke-miterlimit") {
    style.miterLimit = inherit ? inherited.miterLimit : ParseMiterLimit(value);
  } else if (name == "stroke-dasharray") {
    style.dashes = inherit ? inherited.dashes : ParseDashes(value);
  } else if (name == "stroke-dashoffset") {
    style.dashOffset = inherit ? inherited.dashOffset : ParseStrokeLength(value, true);
  } else if (name == "vector-effect") {
    own.nonScalingStroke = svg::SameWord(value, "non-scaling-stroke");
  } else if (name == "fill-rule") {
    style.evenOdd = inherit ? inherited.evenOdd : svg::SameWord(value, "evenodd");
  } else if (name == "clip-rule") {
    style.clipEvenOdd = inherit ? inherited.clipEvenOdd : svg::SameWord(value, "evenodd");
  } else if (name == "color-interpolation-filters") {
    style.linearFilters = inherit ? inherited.linearFilters : !svg::SameWord(value, "sRGB");
  } else if (name == "visibility") {
    style.visible = inherit ? inherited.visible
                            : !svg::SameWord(value, "hidden") && !svg::SameWord(value, "collapse");
  } else if (name == "display") {
    own.displayed = !none;
  } else if (name.substr(0, 6) == "marker") {
    SetMarkers(name, inherit, none, inherited, style);
  } else if (name == "clip-path") {
    own.clipPath = none ? std::string_view() : value;
  } else if (name == "mask") {
    own.mask = none ? std::string_view() : value;
  } else if (name == "filter") {
    own.filter = none ? std::string_view() : value;
  } else if (name == "mask-type") {
    own.alphaMask = svg::SameWord(value, "alpha");
  } else if (name == "mix-blend-mode") {
    own.blends = !svg::SameWord(value, "normal");
  } else if (name == "transform-origin") {
    own.origin = ParseOrigin(value);
  } else if (name == "transform-box") {
    own.viewBoxForTransforms = svg::SameWord(value, "view-box");
  }
}

// --- elements ----------------------------------------------------------------

std::string_view NameOf(const Node &node) { return {node.name(), node.name_size()}; }
std::string_view ValueOf(const Attribute &attribute) {
  return {attribute.value(), attribute.value_size()};
}
std::string_view NameOf(const Attribute &attribute) {
  return {attribute.name(), attribute.name_size()};
}

// The prefix bindings in force at an element: its own xmlns attributes, then
// its ancestors'. Each element's own are read once, so a lookup costs one
// step per level of nesting, however many bindings a hostile file declares.
class Namespaces {
 public:
  Namespaces(const Node &element, const Namespaces *parent) : parent_(parent) {
    if (parent != nullptr) defaultUri_ = parent->defaultUri_;
    for (const Attribute *a = element.first_attribute(); a != nullptr; a = a->next_attribute()) {
      const std::string_view name = NameOf(*a);
      if (name == "xmlns") defaultUri_ = ValueOf(*a);
      if (name.substr(0, 6) == "xmlns:") prefixes_[name.substr(6)] = ValueOf(*a);
    }
  }

  // The namespace a prefix ("" for the default) names; empty when none does.
  std::string_view Lookup(std::string_view prefix) const {
    if (prefix.empty()) return defaultUri_;
    for (const Namespaces *scope = this; scope != nullptr; scope = scope->parent_) {
      if (const auto found = scope->prefixes_.find(prefix); found != scope->prefixes_.end()) {
        return found->second;
      }
    }
    return {};
  }

  // The element's name within the SVG namespace, or empty when it belongs to
  // another. A file that declares no default namespace is taken as SVG.
  std::string_view SvgName(const Node &node) const {
    const std::string_view name = NameOf(node);
    const std::size_t colon = name.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
    const std::string_view uri = Lookup(prefix);
    const bool svg = uri == kSvgNamespace || (prefix.empty() && uri.empty());
    return svg ? name.substr(colon == std::string_view::npos ? 0 : colon + 1) : "";
  }

 private:
  const Namespaces *parent_;
  std::string_view defaultUri_;
  std::unordered_map<std::string_view, std::string_view> prefixes_;
};

// An element of the document as the walk and the selectors see it: its name
// in SVG's namespace (empty for another namespace's) and its parent.
class Element final : public svg::StyledElement {
 public:
  Element(const Node &node, const Element *parent, std::string_view name)
      : node_(node), parent_(parent), name_(name) {}

  std::string_view Name() const override { return name_; }
  std::optional<std::string_view> Attribute(std::string_view name) const override {
    if (name.empty()) return std::nullopt;
    const rapidxml::xml_attribute<char> *found = node_.first_attribute(name.data(), name.size());
    if (found == nullptr) return std::nullopt;
    return ValueOf(*found);
  }
  const svg::StyledElement *Parent() const override { return parent_; }

  const Node &node() const { return node_; }
  const Element *parent() const { return parent_; }
  // Whether this element is `other` or lies inside it.
  bool Within(const Element &other) const {
    for (const Element *at = this; at != nullptr; at = at->parent_) {
      if (at == &other) return true;
    }
    return false;
  }

 private:
  const Node &node_;
  const Element *parent_;
  std::string_view name_;
};

// Elements that draw nothing themselves, and whose content draws only where
// something refers to it: references are refused where they are made. A
// symbol draws where a use refers to it.
bool DrawsNothing(std::string_view name) {
  return IsOneOf(name,
                 {"title", "desc", "metadata", "defs", "symbol", "linearGradient", "radialGradient",
                  "pattern", "clipPath", "mask", "marker", "filter", "script", "view", "cursor"});
}

bool IsShape(std::string_view name) {
  return IsOneOf(name, {"path", "rect", "circle", "ellipse", "line", "polygon", "polyline"});
}

// Elements that hold others and draw them: whatever shows itself again
// inside one that is hidden still draws.
bool IsContainer(std::string_view name) {
  return IsOneOf(name, {"svg", "g", "a", "use", "switch", "symbol"});
}

// The namespaces that requiredExtensions may name and hold, as browsers
// take them.
constexpr std::array<std::string_view, 2> kKnownExtensions{"http://www.w3.org/1999/xhtml",
                                                           "http://www.w3.org/1998/Math/MathML"};

// Whether a language tag of systemLanguage holds for a reader of English:
// "en", or "en-" followed by a region.
bool IsEnglish(std::string_view tag) {
  tag = svg::Trimmed(tag);
  return svg::SameWord(tag, "en") || (tag.size() > 3 && svg::SameWord(tag.substr(0, 3), "en-"));
}

// A width and a height in user units.
struct Size {
  double width;
  double height;
};

// The walk over the document's elements, collecting shapes.
class Importer {
 public:
  Importer(std::string_view text, const std::string &origin) : text_(text), origin_(origin) {}

  ArtTree Run() {
    CheckSize();
    CheckNesting();
    buffer_.assign(text_.begin(), text_.end());
    buffer_.push_back('\0');
    // The document keeps a 64 KiB pool inside it: on the heap, not the stack.
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    try {
      document->parse<rapidxml::parse_validate_closing_tags>(buffer_.data());
    } catch (const rapidxml::parse_error &error) {
      const std::size_t offset = static_cast<std::size_t>(error.where<char>() - buffer_.data());
      Fail(LineAndColumn(text_, std::min(offset, text_.size())) +
           ": not well-formed XML: " + error.what());
    }
    const Node &root = Root(*document);
    const Namespaces scope(root, nullptr);
    const Element &element = Index(root, scope, nullptr);
    // The document's y runs up, the file's down.
    std::vector<Drawn> drawn;
    out_ = &drawn;
    Walk(element, RootMap(element), Style{}, 1);
    ArtTree art = Finished(std::move(drawn));
    if (art.empty()) Fail("has no shapes");
    return art;
  }

 private:
  // What it takes to paint a drawn shape again with fewer opacities folded
  // in: its element, the map baked into its path data, its bounds once a
  // gradient has asked for them, its style, and the opacity of each
  // group-forming element around it (its own last).
  struct ShapeRecipe {
    const Node *node;
    std::string_view name;
    Affine baked;
    std::optional<std::optional<PathRect>> box;
    Style style;
    bool fills;
    bool strokes;
    std::vector<double> factors;
  };
  // A shape as the walk drew it, every opacity around it folded into its
  // paints, until a group above it takes some of them over.
  struct DrawnShape {
    PathShape shape;
    ShapeRecipe recipe;
  };
  using Drawn = std::variant<DrawnShape, ArtGroup>;

  [[noreturn]] void Fail(const std::string &what) const { throw HostError(origin_ + ": " + what); }

  // The line of a byte of the parsed buffer.
  std::size_t LineOf(const char *at) const {
    const auto offset = static_cast<std::size_t>(at - buffer_.data());
    const std::string_view before = text_.substr(0, std::min(offset, text_.size()));
    return static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  }

  // "<path> at line 3", for messages about an element.
  std::string Where(const Node &node) const {
    return "<" + Excerpt(NameOf(node)) + "> at line " + std::to_string(LineOf(node.name()));
  }
  [[noreturn]] void FailAt(const Node &node, const std::string &what) const {
    Fail(Where(node) + what);
  }

  void CheckSize() const {
    if (text_.size() > kMaxSvgBytes) Fail("is larger than 16 MiB, more than an SVG file may be");
    if (const std::size_t nul = text_.find('\0'); nul != std::string_view::npos) {
      Fail(LineAndColumn(text_, nul) + ": not well-formed XML: a NUL byte");
    }
  }

  void CheckNesting() const {
    const XmlExtent scan = MeasureXml(text_);
    if (scan.deepest > kMaxSvgNesting) {
      Fail("elements nest deeper than " + std::to_string(kMaxSvgNesting) +
           " levels, far more than a drawing needs");
    }
    if (scan.elements > kMaxSvgElements) {
      Fail("has more than " + std::to_string(kMaxSvgElements) + " elements");
    }
    if (scan.attributes > kMaxSvgAttributes) {
      Fail("has more than " + std::to_string(kMaxSvgAttributes) + " attributes");
    }
  }

  const Node &Root(const rapidxml::xml_document<char> &document) const {
    const Node *root = document.first_node();
    if (root == nullptr) Fail("is empty: no root element");
    if (root->next_sibling() != nullptr) {
      FailAt(*root->next_sibling(), ": not well-formed XML: a second root element");
    }
    const Namespaces scope(*root, nullptr);
    const std::string_view name = NameOf(*root);
    if (scope.SvgName(*root) == "svg") return *root;
    if (name == "svg") {
      Fail("the root element <svg> is in the namespace " + Excerpt(scope.Lookup("")) +
           ", not in SVG's: not an SVG document");
    }
    Fail("the root element is <" + Excerpt(name) + ">, not <svg>: not an SVG document");
  }

  // Records every element with its name and parent, the first of each id,
  // and the rules of the style sheets, in document order.
  const Element &Index(const Node &node, const Namespaces &scope, const Element *parent) {
    const Element &element = elements_.emplace_back(node, parent, scope.SvgName(node));
    byNode_.emplace(&node, &element);
    if (const std::optional<std::string_view> id = element.Attribute("id")) {
      byId_.emplace(*id, &element);
    }
    if (element.Name() == "style") AddStyleSheet(element);
    for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      const Namespaces childScope(*child, &scope);
      Index(*child, childScope, &element);
    }
    return element;
  }

  // A <style> element's sheet, unless its type is other than CSS or its
  // media do not apply to a screen, as a browser decides.
  void AddStyleSheet(const Element &element) {
    const Node &node = element.node();
    const std::string_view type = svg::Trimmed(element.Attribute("type").value_or(""));
    if (!type.empty() && !svg::SameWord(type, "text/css")) return;
    std::string text;
    const char *start = nullptr;
    for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_data && child->type() != rapidxml::node_cdata) continue;
      if (start == nullptr) start = child->value();
      text.append(child->value(), child->value_size());
    }
    try {
      if (!svg::MediaApplies(element.Attribute("media").value_or(""))) return;
      sheet_.Add(text);
    } catch (const svg::CssError &error) {
      const std::string_view before = std::string_view(text).substr(0, error.offset());
      const std::size_t line =
          (start == nullptr ? LineOf(node.name()) : LineOf(start)) +
          static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
      Fail("<" + Excerpt(NameOf(node)) + "> at line " + std::to_string(line) + ": " + error.what());
    }
  }

  // The value of an attribute without a prefix, or empty.
  static std::optional<std::string_view> Get(const Node &node, const char *name) {
    const Attribute *attribute = node.first_attribute(name);
    if (attribute == nullptr) return std::nullopt;
    return ValueOf(*attribute);
  }

  // Runs `read` on an attribute's value; its fault becomes the element's.
  // An empty `attribute` stands for the element's geometry as a whole.
  template <class Body>
  auto Read(const Node &node, std::string_view attribute, Body &&read) const {
    try {
      return read();
    } catch (const SvgValueError &error) {
      FailAt(node, ": " + (attribute.empty() ? "" : std::string(attribute) + ": ") + error.what());
    } catch (const svg::CssError &error) {
      FailAt(node, ": " + (attribute.empty() ? "" : std::string(attribute) + ": ") + error.what());
    }
  }

  double Length(const Node &node, const char *name, double absent = 0) const {
    const std::optional<std::string_view> value = Get(node, name);
    if (!value) return absent;
    return Read(node, name, [&] { return svg::ParseLength(*value); });
  }

  // The style of an element: its parent's, then what the cascade sets:
  // presentation attributes, style sheet rules, the style attribute, and
  // the important declarations of the last two.
  std::pair<Style, OwnStyle> StyleOf(const Element &element, const Style &parent) {
    const Cascaded &cascaded = CascadeOf(element);
    Style style = parent;
    OwnStyle own;
    for (std::size_t i = 0; i < cascaded.declarations.size(); ++i) {
      const svg::Declaration &declaration = cascaded.declarations[i];
      Read(element.node(), declaration.name, [&] {
        ApplyProperty(declaration.name, declaration.value, i >= cascaded.presentation, parent,
                      style, own);
      });
    }
    return {style, own};
  }

  // What the cascade sets on an element, worked out the first time the
  // element is drawn: uses may draw it many times.
  struct Cascaded {
    std::string inlineStyle;  // the style attribute without comments, which declarations view
    std::vector<svg::Declaration> declarations;
    std::size_t presentation = 0;  // how many of them come from presentation attributes
  };

  const Cascaded &CascadeOf(const Element &element) {
    std::unique_ptr<Cascaded> &cached = cascades_[&element];
    if (cached) return *cached;
    const Node &node = element.node();
    auto cascaded = std::make_unique<Cascaded>();
    std::vector<svg::Declaration> presentation;
    std::unordered_set<std::string_view> names;
    for (const Attribute *a = node.first_attribute(); a != nullptr; a = a->next_attribute()) {
      if (!names.insert(NameOf(*a)).second) {
        FailAt(node,
               ": not well-formed XML: the attribute " + Excerpt(NameOf(*a)) + " is given twice");
      }
      if (PropertyMatters(NameOf(*a))) {
        presentation.push_back({std::string(NameOf(*a)), ValueOf(*a)});
      }
    }
    cascaded->inlineStyle = svg::WithoutComments(Get(node, "style").value_or(""));
    cascaded->presentation = presentation.size();
    cascaded->declarations = Read(node, "style", [&] {
      return sheet_.Cascade(element, presentation, svg::ParseDeclarations(cascaded->inlineStyle));
    });
    cached = std::move(cascaded);
    return *cached;
  }

  // Whether conditional processing lets an element draw, as a browser whose
  // language is English decides. requiredFeatures no longer counts.
  static bool ConditionsHold(const Element &element) {
    if (const std::optional<std::string_view> extensions =
            element.Attribute("requiredExtensions")) {
      const std::vector<std::string_view> list = Words(*extensions, false);
      if (list.empty()) return false;
      for (const std::string_view extension : list) {
        if (!IsOneOf(extension, {kKnownExtensions[0], kKnownExtensions[1]})) return false;
      }
    }
    if (const std::optional<std::string_view> languages = element.Attribute("systemLanguage")) {
      const std::vector<std::string_view> list = Words(*languages, true);
      return std::any_of(list.begin(), list.end(), IsEnglish);
    }
    return true;
  }

  const Element &ElementOf(const Node &node) const { return *byNode_.at(&node); }

  // Draws an element within its parent's user space `parentMap` and style;
  // `depth` counts the levels above it, through uses too, and `use` is the
  // use that draws it, if it is one's reference.
  void Walk(const Element &element, const Affine &parentMap, const Style &parentStyle,
            std::size_t depth, const Element *use = nullptr) {
    const Node &node = element.node();
    const std::string_view name = element.Name();
    if (name.empty() || name == "style" || !ConditionsHold(element)) return;
    if (DrawsNothing(name) && !(name == "symbol" && use != nullptr)) return;
    CountVisit(element, depth);
    const auto [style, own] = StyleOf(element, parentStyle);
    if (!own.displayed) return;
    if (own.blends) {
      FailAt(node, ": mix-blend-mode is not supported (it changes what the shapes draw)");
    }
    const Affine map = parentMap.After(Transform(element, own));
    if (!IsShape(name) && !IsContainer(name)) {
      if (!style.visible && !SetsVisibilityWithin(node)) {
        return;  // hidden, and nothing in it shows itself again
      }
      FailAt(node,
             " is not supported (paths, rects, circles, ellipses, lines, polygons and "
             "polylines are)");
    }
    const Effects effects = EffectsOf(element, own);
    if (own.opacity == 1 && !effects.Any()) return Draw(element, map, style, own, depth, use);
    // Clips, masks and filters take the element's user space, which its
    // group's transform keeps; its content is drawn within it.
    if (effects.Any() && map.a * map.d - map.b * map.c == 0) return;
    factors_.push_back(own.opacity);
    std::vector<Drawn> content;
    std::vector<Drawn> *const outer = std::exchange(out_, &content);
    Draw(element, effects.Any() ? Affine{} : map, style, own, depth, use);
    out_ = outer;
    Gather(element, std::move(content), map, own.opacity, effects, depth);
    factors_.pop_back();
  }

  // Draws what an element holds: a shape, or a container's children.
  void Draw(const Element &element, const Affine &map, const Style &style, const OwnStyle &own,
            std::size_t depth, const Element *use) {
    const Node &node = element.node();
    const std::string_view name = element.Name();
    if (IsShape(name)) return AddShape(node, name, map, style, own);
    if (name == "use") return DrawUse(element, map, style, depth);
    // The root's viewport is placed by RootMap; a nested svg or a symbol
    // places its own.
    const bool viewport = (name == "svg" && element.parent() != nullptr) || name == "symbol";
    const std::size_t viewports = viewports_.size();
    const Affine inner = viewport ? map.After(Viewport(element, use)) : map;
    for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      const Element &childElement = ElementOf(*child);
      if (name == "switch") {
        if (IsOneOf(childElement.Name(), {"", "title", "desc", "metadata"}) ||
            !ConditionsHold(childElement)) {
          continue;
        }
        Walk(childElement, inner, style, depth + 1);
        break;
      }
      Walk(childElement, inner, style, depth + 1);
    }
    viewports_.resize(viewports);
  }

  // Counts one more element drawn, through uses too, against the bounds.
  void CountVisit(const Element &element, std::size_t depth) {
    if (depth > kMaxSvgExpandedNesting) {
      FailAt(element.node(), ": elements nest deeper than " +
                                 std::to_string(kMaxSvgExpandedNesting) +
                                 " levels through uses, far more than a drawing needs");
    }
    if (++visits_ > kMaxSvgExpandedElements) {
      FailAt(element.node(), ": the file draws more than " +
                                 std::to_string(kMaxSvgExpandedElements) +
                                 " elements through its uses");
    }
  }

  // The element's transform about its transform-origin.
  Affine Transform(const Element &element, const OwnStyle &own) const {
    const Node &node = element.node();
    const std::optional<std::string_view> transform = Get(node, "transform");
    if (!transform) return {};
    const Affine matrix = Read(node, "transform", [&] { return svg::ParseTransform(*transform); });
    if (own.origin.x == 0 && own.origin.y == 0) return matrix;
    if (!own.viewBoxForTransforms) {
      FailAt(node, ": transform-box other than view-box is not supported");
    }
    const Affine there{1, 0, 0, 1, own.origin.x, own.origin.y};
    const Affine back{1, 0, 0, 1, -own.origin.x, -own.origin.y};
    return there.After(matrix.After(back));
  }

  // The element a use refers to, or null when it refers to none (it then
  // draws nothing, as in a browser). SVG 2's href wins over xlink:href.
  const Element *ReferenceOf(const Element &use) const {
    std::optional<std::string_view> reference = use.Attribute("href");
    for (const Attribute *a = use.node().first_attribute(); a != nullptr && !reference;
         a = a->next_attribute()) {
      const std::string_view attribute = NameOf(*a);
      if (attribute.size() > 5 && attribute.substr(attribute.size() - 5) == ":href") {
        reference = ValueOf(*a);
      }
    }
    if (!reference) return nullptr;
    const std::string_view target = svg::Trimmed(*reference);
    if (target.empty() || target.front() != '#') {
      FailAt(use.node(),
             ": href: references to other files are not supported (" + Excerpt(target) + ")");
    }
    const auto found = byId_.find(target.substr(1));
    return found == byId_.end() ? nullptr : found->second;
  }

  // A use draws its reference as a child of its own, moved by x and y.
  void DrawUse(const Element &use, const Affine &map, const Style &style, std::size_t depth) {
    const Element *target = ReferenceOf(use);
    if (target == nullptr) return;
    if (use.Within(*target) ||
        std::find(references_.begin(), references_.end(), target) != references_.end()) {
      FailAt(use.node(), ": refers to itself or to an element that holds it");
    }
    if (references_.size() == kMaxSvgReferenceDepth) {
      FailAt(use.node(), ": uses refer through more than " + std::to_string(kMaxSvgReferenceDepth) +
                             " other uses");
    }
    const Node &node = use.node();
    const Affine offset{1, 0, 0, 1, Length(node, "x"), Length(node, "y")};
    references_.push_back(target);
    Walk(*target, map.After(offset), style, depth + 1, &use);
    references_.pop_back();
  }

  // Whether an element below `node` sets its own visibility, which could
  // show it inside a hidden ancestor.
  bool SetsVisibilityWithin(const Node &node) const {
    if (sheet_.Sets("visibility")) return true;
    for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      const std::optional<std::string_view> style = Get(*child, "style");
      if (Get(*child, "visibility") ||
          (style && style->find("visibility") != std::string_view::npos) ||
          SetsVisibilityWithin(*child)) {
        return true;
      }
    }
    return false;
  }

  // A viewBox's numbers, or empty when there is none.
  std::optional<std::array<double, 4>> ViewBoxOf(const Node &node) const {
    const std::optional<std::string_view> viewBox = Get(node, "viewBox");
    if (!viewBox) return std::nullopt;
    return Read(node, "viewBox", [&] {
      svg::NumberScanner scanner(*viewBox);
      std::array<double, 4> numbers{};
      scanner.SkipSpace();
      for (double &number : numbers) {
        number = scanner.Number();
        scanner.SkipSeparator();
      }
      if (!scanner.AtEnd()) scanner.Unexpected();
      if (numbers[2] <= 0 || numbers[3] <= 0)
        throw SvgValueError("its width and height must be positive");
      return numbers;
    });
  }

  // The size of a nested svg's or a symbol's viewport: the width and height
  // of the use that draws it, else its own, else (SVG's 100%) those of the
  // viewport around it.
  Size ViewportSize(const Element &element, const Element *use) const {
    const auto side = [&](const char *name, double around) -> std::optional<double> {
      if (use != nullptr && Get(use->node(), name)) return Length(use->node(), name);
      if (Get(element.node(), name)) return Length(element.node(), name);
      if (viewports_.empty()) return std::nullopt;
      return around;
    };
    const Size around = viewports_.empty() ? Size{0, 0} : viewports_.back();
    const std::optional<double> width = side("width", around.width);
    const std::optional<double> height = side("height", around.height);
    if (!width || !height) {
      FailAt(element.node(),
             ": a viewBox needs the width and height of its viewport, which nothing gives");
    }
    return {*width, *height};
  }

  // A nested svg's or a symbol's x and y, and the fit of its viewBox into
  // its viewport as its preserveAspectRatio asks.
  Affine Viewport(const Element &element, const Element *use) {
    const Node &node = element.node();
    const Affine offset{1, 0, 0, 1, Length(node, "x"), Length(node, "y")};
    const std::optional<std::array<double, 4>> box = ViewBoxOf(node);
    if (!box) return offset;
    const Size size = ViewportSize(element, use);
    viewports_.push_back({(*box)[2], (*box)[3]});
    return offset.After(Fit(node, *box, size.width, size.height));
  }

  // The root's width or height when it is a length; a percentage, or none,
  // leaves the viewBox to set it.
  std::optional<double> RootSide(const Node &root, const char *name) const {
    const std::optional<std::string_view> value = Get(root, name);
    if (!value || svg::Trimmed(*value).empty() || svg::Trimmed(*value).back() == '%') {
      return std::nullopt;
    }
    return Length(root, name);
  }

  // The document's map of the root's user space: its viewBox fitted onto
  // its width and height, as a drawing program imports it, and y turned up.
  // A side not given takes the viewBox's proportions; a file without a
  // viewBox keeps its user units.
  Affine RootMap(const Element &root) {
    const Affine flip{1, 0, 0, -1, 0, 0};
    const Node &node = root.node();
    std::optional<double> width = RootSide(node, "width"), height = RootSide(node, "height");
    const std::optional<std::array<double, 4>> box = ViewBoxOf(node);
    if (!box) {
      if (width && height) viewports_.push_back({*width, *height});
      return flip;
    }
    viewports_.push_back({(*box)[2], (*box)[3]});
    if (!width && !height) width = (*box)[2];
    if (!width) width = *height * (*box)[2] / (*box)[3];
    if (!height) height = *width * (*box)[3] / (*box)[2];
    return flip.After(Fit(node, *box, *width, *height));
  }

  // The map of a viewBox into a viewport of `width` by `height`.
  Affine Fit(const Node &node, const std::array<double, 4> &box, double width,
             double height) const {
    const std::string_view aspect = svg::Trimmed(Get(node, "preserveAspectRatio").value_or(""));
    double sx = width / box[2], sy = height / box[3];
    double alignX = 0.5, alignY = 0.5;
    if (aspect != "none") {
      const bool slice = aspect.find("slice") != std::string_view::npos;
      sx = sy = slice ? std::max(sx, sy) : std::min(sx, sy);
      if (aspect.find("xMin") != std::string_view::npos) alignX = 0;
      if (aspect.find("xMax") != std::string_view::npos) alignX = 1;
      if (aspect.find("YMin") != std::string_view::npos) alignY = 0;
      if (aspect.find("YMax") != std::string_view::npos) alignY = 1;
    }
    return {sx,
            0,
            0,
            sy,
            (width - box[2] * sx) * alignX - box[0] * sx,
            (height - box[3] * sy) * alignY - box[1] * sy};
  }

  // A paint's colour with `opacity` folded into its own alpha.
  static ArtPaint ColourPaint(Paint::Kind kind, const Colour &given, const Style &style,
                              double opacity) {
    if (kind == Paint::Kind::None) return ArtPaint::None();
    const Colour colour = kind == Paint::Kind::CurrentColour ? style.color : given;
    return ArtPaint(svg::ColourText(colour, colour.alpha * opacity));
  }

  // Whether a map turns, mirrors and scales alike in every direction, so
  // that a stroke drawn after it is the stroke of the mapped path with its
  // width and dashes scaled by `Scale`. Within rounding: a map parsed from
  // text is rarely exact.
  static bool IsSimilarity(const Affine &map) {
    const double x = map.a * map.a + map.b * map.b, y = map.c * map.c + map.d * map.d;
    const double tolerance = 1e-9 * (x + y);
    return std::abs(x - y) <= tolerance && std::abs(map.a * map.c + map.b * map.d) <= tolerance;
  }
  static double Scale(const Affine &map) {
    return std::sqrt(std::abs(map.a * map.d - map.b * map.c));
  }

  // The stroke as the shape's own coordinates measure it, `scale` times
  // larger: the scale of the map baked into its path data.
  static ArtStroke StrokeOf(const Style &style, ArtPaint paint, double scale) {
    ArtStroke stroke;
    stroke.paint = std::move(paint);
    stroke.width = static_cast<float>(style.strokeWidth * scale);
    stroke.cap = style.lineCap;
    stroke.join = style.lineJoin;
    stroke.miterLimit = static_cast<float>(style.miterLimit);
    for (const double dash : style.dashes)
      stroke.dashes.push_back(static_cast<float>(dash * scale));
    stroke.dashOffset = static_cast<float>(style.dashOffset * scale);
    return stroke;
  }

  // What a shape's paints need to know of it: its element, the map baked
  // into its path data, and its bounds in its own user space, worked out
  // when a gradient first asks.
  struct ShapeContext {
    const Node &node;
    std::string_view name;
    Affine baked;
    std::optional<std::optional<PathRect>> box{};
  };

  // A fill or a stroke paint with `opacity` folded in.
  ArtPaint PaintOf(const Paint &paint, const Style &style, double opacity, ShapeContext &shape) {
    if (paint.kind != Paint::Kind::Reference) {
      return ColourPaint(paint.kind, paint.colour, style, opacity);
    }
    const auto found = byId_.find(paint.id);
    // A reference to nothing paints the fallback, else nothing, as in a browser.
    if (found == byId_.end()) return ColourPaint(paint.fallback, paint.colour, style, opacity);
    const Element &target = *found->second;
    if (target.Name() == "pattern") FailAt(shape.node, ": patterns are not supported");
    if (!IsGradient(target.Name())) {
      FailAt(shape.node, ": the paint #" + Excerpt(paint.id) + " is a <" +
                             Excerpt(NameOf(target.node())) + ">, not a gradient");
    }
    const GradientTemplate &gradient = TemplateOf(target);
    if (gradient.stops.empty()) return ArtPaint::None();  // as SVG says
    if (gradient.stops.size() == 1) return StopPaint(gradient.stops.back(), opacity);
    // A coordinate the gradient cannot resolve is the gradient's fault.
    return Read(target.node(), "", [&] { return GradientPaint(gradient, opacity, shape); });
  }

  // --- groups, clips, masks and filters ---------------------------------------

  static KvMatrix MatrixOf(const Affine &m) {
    return {static_cast<float>(m.a), static_cast<float>(m.b), static_cast<float>(m.c),
            static_cast<float>(m.d), static_cast<float>(m.e), static_cast<float>(m.f)};
  }
  static Affine AffineOf(const KvMatrix &m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

  // The clip path, mask and filter an element refers to; null for none.
  struct Effects {
    const Element *clip = nullptr;
    const Element *mask = nullptr;
    const Element *filter = nullptr;
    bool Any() const { return clip != nullptr || mask != nullptr || filter != nullptr; }
  };

  Effects EffectsOf(const Element &element, const OwnStyle &own) const {
    return {Referenced(element, "clip-path", own.clipPath, "clipPath"),
            Referenced(element, "mask", own.mask, "mask"),
            Referenced(element, "filter", own.filter, "filter")};
  }

  // The element that a clip-path, mask or filter value (`url(#id)`) refers
  // to, which must be a `kind` element of the file; null for no value.
  const Element *Referenced(const Element &element, const char *property, std::string_view value,
                            std::string_view kind) const {
    if (value.empty()) return nullptr;
    const Node &node = element.node();
    const std::string id = Read(node, property, [&] {
      if (!svg::SameWord(value.substr(0, 4), "url(")) {
        throw SvgValueError("only a reference to a <" + std::string(kind) +
                            "> is supported (url(#id))");
      }
      return ParseReference(value).id;
    });
    const auto found = byId_.find(id);
    if (found == byId_.end()) {
      FailAt(node, ": " + std::string(property) + ": the file holds no element #" + Excerpt(id));
    }
    if (found->second->Name() != kind) {
      FailAt(node, ": " + std::string(property) + ": #" + Excerpt(id) + " is a <" +
                       Excerpt(NameOf(found->second->node())) + ">, not a <" + std::string(kind) +
                       ">");
    }
    return found->second;
  }

  // Counts one more shape, group or clip shape against the bound.
  void CountNode(const Node &node) {
    if (++nodes_ > kMaxSvgShapes) {
      FailAt(node, ": the file has more than " + std::to_string(kMaxSvgShapes) +
                       " shapes, groups and clip shapes");
    }
  }

  // Puts what an element drew where its parent draws. One shape with a fill
  // or a stroke alone stays as it is, the element's opacity folded into its
  // paint, which is exact; anything else becomes a group with the opacity,
  // and with the element's clip, mask and filter in its user space `map`,
  // which the group's transform keeps.
  void Gather(const Element &element, std::vector<Drawn> content, const Affine &map, double opacity,
              const Effects &effects, std::size_t depth) {
    if (content.empty()) return;
    const DrawnShape *single =
        content.size() == 1 ? std::get_if<DrawnShape>(&content.front()) : nullptr;
    if (!effects.Any() && single != nullptr && !(single->recipe.fills && single->recipe.strokes)) {
      out_->push_back(std::move(content.front()));
      return;
    }
    Refold(content, factors_.size() - 1);
    const Node &node = element.node();
    ArtGroup group;
    group.children = Finished(std::move(content));
    group.opacity = static_cast<float>(opacity);
    if (effects.Any()) {
      group.transform = MatrixOf(map);
      const KvMatrix &m = *group.transform;
      const float numbers[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
      if (!std::all_of(std::begin(numbers), std::end(numbers),
                       [](float n) { return std::isfinite(n); })) {
        FailAt(node, ": its transform is too large");
      }
      if (!ApplyEffects(effects, group, depth)) return;  // they hide everything
    }
    CountNode(node);
    if (NestingOf(group) > kMaxArtDepth) {
      FailAt(node,
             ": groups, clips and masks nest more than " + std::to_string(kMaxArtDepth) + " deep");
    }
    out_->push_back(std::move(group));
  }

  // Paints again the shapes drawn directly into a group whose element is the
  // `floor`th of factors_: the group takes over its opacity and those
  // around it, so only the opacities within it stay folded in.
  void Refold(std::vector<Drawn> &content, std::size_t floor) {
    for (Drawn &drawn : content) {
      DrawnShape *shape = std::get_if<DrawnShape>(&drawn);
      if (shape == nullptr) continue;
      const ShapeRecipe &recipe = shape->recipe;
      const auto within = recipe.factors.begin() + static_cast<std::ptrdiff_t>(floor) + 1;
      if (std::all_of(recipe.factors.begin(), within, [](double f) { return f == 1; })) continue;
      double opacity = 1;
      for (auto factor = within; factor != recipe.factors.end(); ++factor) opacity *= *factor;
      ShapeContext context{*recipe.node, recipe.name, recipe.baked, recipe.box};
      const Style &style = recipe.style;
      if (recipe.fills) {
        shape->shape.fill = PaintOf(style.fill, style, style.fillOpacity * opacity, context);
      }
      if (recipe.strokes) {
        shape->shape.stroke.paint =
            PaintOf(style.stroke, style, style.strokeOpacity * opacity, context);
      }
    }
  }

  static ArtTree Finished(std::vector<Drawn> drawn) {
    ArtTree art;
    art.reserve(drawn.size());
    for (Drawn &node : drawn) {
      if (DrawnShape *shape = std::get_if<DrawnShape>(&node)) {
        art.emplace_back(std::move(shape->shape));
      } else {
        art.emplace_back(std::move(std::get<ArtGroup>(node)));
      }
    }
    return art;
  }

  // How deep a group nests as the document counts it: its children one
  // level down, its mask's art too, and each clip of a clip one more.
  static std::size_t NestingOf(const ArtTree &art) {
    std::size_t deepest = 0;
    for (const ArtNode &node : art) {
      if (const ArtGroup *group = node.Group()) deepest = std::max(deepest, NestingOf(*group));
    }
    return deepest;
  }
  static std::size_t NestingOf(const ArtGroup &group) {
    std::size_t clips = 0;
    for (const ArtClip *clip = group.clip ? &*group.clip : nullptr; clip != nullptr;
         clip = clip->clip.get()) {
      ++clips;
    }
    return std::max(
        {1 + NestingOf(group.children), clips, group.mask ? 1 + NestingOf(group.mask->art) : 0});
  }

  // A rectangle in user space.
  struct Region {
    double x, y, width, height;
  };
  // The map of the unit square onto a box, as objectBoundingBox units ask.
  static Affine BoxMap(const Region &box) { return {box.width, 0, 0, box.height, box.x, box.y}; }

  // The bounding box of a group's children in its user space (their
  // geometry, strokes, clips and masks aside), worked out when first asked;
  // none when it has no area, which objectBoundingBox units cannot use.
  class ContentBox {
   public:
    explicit ContentBox(const ArtTree &art) : art_(art) {}
    std::optional<Region> Get() {
      if (!box_) {
        PathBox box;
        AddGeometry(art_, Affine{}, box);
        box_.emplace();
        if (!box.Empty() && box.maxX > box.minX && box.maxY > box.minY) {
          box_->emplace(Region{box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY});
        }
      }
      return *box_;
    }

   private:
    static void AddGeometry(const ArtTree &art, const Affine &map, PathBox &box) {
      for (const ArtNode &node : art) {
        if (const PathShape *shape = node.Shape()) {
          const Affine m = shape->transform ? map.After(AffineOf(*shape->transform)) : map;
          const PathRect extent = SegmentExtent(ParsePathData(shape->pathData, "an SVG shape"),
                                                PathMatrix{m.a, m.b, m.c, m.d, m.e, m.f});
          box.Add(PathPoint{extent.left, extent.bottom});
          box.Add(PathPoint{extent.right, extent.top});
        } else {
          const ArtGroup &group = *node.Group();
          AddGeometry(group.children, group.transform ? map.After(AffineOf(*group.transform)) : map,
                      box);
        }
      }
    }

    const ArtTree &art_;
    std::optional<std::optional<Region>> box_;
  };

  // Sets a group's clip, mask and blur from its element's references, in
  // its user space; false when they hide everything it holds.
  bool ApplyEffects(const Effects &effects, ArtGroup &group, std::size_t depth) {
    ContentBox content(group.children);
    std::optional<ArtClip> clip;
    if (effects.clip) {
      clip = ClipOf(*effects.clip, content, depth);
      if (!clip) return false;
    }
    if (effects.filter) {
      const std::optional<Blur> blur = BlurOf(*effects.filter, content);
      if (!blur) return false;
      group.blur = static_cast<float>(blur->deviation);
      if (!std::isfinite(group.blur)) FailAt(effects.filter->node(), ": its blur is too large");
      // The filter's region cuts the blurred content off, after the blur
      // as the group's clip is.
      ArtClip region{{RectClip(effects.filter->node(), blur->region)}, {}};
      if (clip) region.clip = std::make_shared<const ArtClip>(std::move(*clip));
      clip = std::move(region);
    }
    group.clip = std::move(clip);
    if (effects.mask) {
      group.mask = MaskOf(*effects.mask, content, depth);
      if (!group.mask) return false;
    }
    return true;
  }

  // Runs `build` with `effect` (a clip path, mask or filter) marked as being
  // built: one that comes back to itself through what it holds or refers
  // to is refused, as are chains of them too long.
  template <class Build>
  auto Building(const Element &effect, Build &&build) {
    if (std::find(effects_.begin(), effects_.end(), &effect) != effects_.end()) {
      FailAt(effect.node(), ": refers to itself through what it holds or clips it");
    }
    if (effects_.size() == kMaxSvgReferenceDepth) {
      FailAt(effect.node(), ": clip paths, masks and filters refer through more than " +
                                std::to_string(kMaxSvgReferenceDepth) + " others");
    }
    effects_.push_back(&effect);
    auto built = build();
    effects_.pop_back();
    return built;
  }

  // The style of an element wherever it stands: its ancestors' first.
  std::pair<Style, OwnStyle> StyleAt(const Element &element) {
    return StyleOf(element,
                   element.parent() == nullptr ? Style{} : StyleAt(*element.parent()).first);
  }

  // Whether an element's units attribute says objectBoundingBox; `byDefault`
  // when it is absent or says neither, as a browser takes it.
  static bool BoxUnits(const Element &element, const char *attribute, bool byDefault) {
    const std::string_view units = svg::Trimmed(element.Attribute(attribute).value_or(""));
    if (units == "objectBoundingBox") return true;
    if (units == "userSpaceOnUse") return false;
    return byDefault;
  }

  // A mask's or a filter's region, in bounding box fractions or in user
  // space (x, y, width, height; by default -10%, -10%, 120%, 120%); none
  // when it is empty or needs a box that the content does not have.
  std::optional<Region> RegionOf(const Element &element, bool boxUnits, ContentBox &content) {
    const auto side = [&](const char *name, Axis axis) {
      const std::string_view value =
          element.Attribute(name).value_or(name[0] == 'x' || name[0] == 'y' ? "-10%" : "120%");
      return Read(element.node(), name, [&] {
        return boxUnits ? svg::ParseNumber(svg::Trimmed(value), true) : UserLength(value, axis);
      });
    };
    Region region{side("x", Axis::X), side("y", Axis::Y), side("width", Axis::X),
                  side("height", Axis::Y)};
    if (region.width <= 0 || region.height <= 0) return std::nullopt;
    if (!boxUnits) return region;
    const std::optional<Region> box = content.Get();
    if (!box) return std::nullopt;
    return Region{box->x + region.x * box->width, box->y + region.y * box->height,
                  region.width * box->width, region.height * box->height};
  }

  // The clip a <clipPath> makes in the user space of the element it clips;
  // none when it hides everything.
  std::optional<ArtClip> ClipOf(const Element &clipPath, ContentBox &content, std::size_t depth) {
    return Building(clipPath, [&]() -> std::optional<ArtClip> {
      const Node &node = clipPath.node();
      const auto [style, own] = StyleAt(clipPath);
      Affine units = Transform(clipPath, own);
      if (BoxUnits(clipPath, "clipPathUnits", false)) {
        if (clipPath.Attribute("transform")) {
          FailAt(node, ": a transform with clipPathUnits objectBoundingBox is not supported");
        }
        const std::optional<Region> box = content.Get();
        if (!box) return std::nullopt;
        units = BoxMap(*box);
      }
      ArtClip clip;
      for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element) continue;
        AddClipShapes(ElementOf(*child), units, style, depth + 1, clip.shapes);
      }
      if (clip.shapes.empty()) return std::nullopt;
      if (const Element *outer = Referenced(clipPath, "clip-path", own.clipPath, "clipPath")) {
        std::optional<ArtClip> itsClip = ClipOf(*outer, content, depth + 1);
        if (!itsClip) return std::nullopt;
        clip.clip = std::make_shared<const ArtClip>(std::move(*itsClip));
      }
      return clip;
    });
  }

  // The shapes a child of a <clipPath> adds to its clip: a shape, or a use
  // of one, in the clip's user space `map`.
  void AddClipShapes(const Element &element, const Affine &map, const Style &parentStyle,
                     std::size_t depth, std::vector<ClipShape> &shapes, bool viaUse = false) {
    const std::string_view name = element.Name();
    if (IsOneOf(name, {"", "title", "desc", "metadata"}) || !ConditionsHold(element)) return;
    CountVisit(element, depth);
    const Node &node = element.node();
    const auto [style, own] = StyleOf(element, parentStyle);
    if (!own.displayed) return;
    if (!own.clipPath.empty() || !own.mask.empty() || !own.filter.empty()) {
      FailAt(node, ": a clip-path, mask or filter on a shape of a clip path is not supported");
    }
    const Affine here = map.After(Transform(element, own));
    if (name == "use" && !viaUse) {
      const Element *target = ReferenceOf(element);
      if (target == nullptr) return;
      if (!IsShape(target->Name())) FailAt(node, ": in a clip path, a use must refer to a shape");
      const Affine offset{1, 0, 0, 1, Length(node, "x"), Length(node, "y")};
      return AddClipShapes(*target, here.After(offset), style, depth + 1, shapes, true);
    }
    if (!IsShape(name)) {
      FailAt(node, " is not supported in a clip path (shapes and uses of shapes are)");
    }
    if (!style.visible || name == "line") return;  // a line encloses nothing
    svg::OutlineWriter out(here, segmentBudget_);
    Outline(node, name, out);
    if (!out.Draws()) return;
    CountNode(node);
    const bool evenOdd = style.clipEvenOdd && IsOneOf(name, {"path", "polygon", "polyline"});
    shapes.push_back(
        ClipShape{out.TakeData(), evenOdd ? FillRule::EvenOdd : FillRule::Nonzero, {}});
  }

  // A rectangle of a group's clip.
  ClipShape RectClip(const Node &node, const Region &region) {
    svg::OutlineWriter out(Affine{}, segmentBudget_);
    Read(node, "",
         [&] { svg::WriteRect(region.x, region.y, region.width, region.height, 0, 0, out); });
    CountNode(node);
    return ClipShape{out.TakeData(), FillRule::Nonzero, {}};
  }

  // The mask a <mask> makes in the user space of the element it masks;
  // null when it hides everything.
  std::shared_ptr<const ArtMask> MaskOf(const Element &mask, ContentBox &content,
                                        std::size_t depth) {
    return Building(mask, [&]() -> std::shared_ptr<const ArtMask> {
      const Node &node = mask.node();
      auto [style, own] = StyleAt(mask);
      const std::optional<Region> region =
          RegionOf(mask, BoxUnits(mask, "maskUnits", true), content);
      if (!region) return nullptr;
      Affine units;
      if (BoxUnits(mask, "maskContentUnits", false)) {
        const std::optional<Region> box = content.Get();
        if (!box) return nullptr;
        units = BoxMap(*box);
      }
      // The mask's art is a drawing of its own: no opacity around it.
      style.opacity = 1;
      std::vector<Drawn> drawn;
      std::vector<Drawn> *const outer = std::exchange(out_, &drawn);
      std::vector<double> factors = std::exchange(factors_, {});
      for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element) {
          Walk(ElementOf(*child), units, style, depth + 1);
        }
      }
      out_ = outer;
      factors_ = std::move(factors);
      auto result = std::make_shared<ArtMask>();
      result->type = own.alphaMask ? MaskType::Alpha : MaskType::Luminance;
      const double sides[] = {region->x, region->y, region->width, region->height};
      for (int i = 0; i < 4; ++i) result->region[i] = static_cast<float>(sides[i]);
      if (!std::all_of(std::begin(result->region), std::end(result->region),
                       [](float n) { return std::isfinite(n); })) {
        FailAt(node, ": its region is too large");
      }
      result->art = Finished(std::move(drawn));
      if (result->art.empty()) return nullptr;
      return result;
    });
  }

  // A filter's blur and the region it is cut to.
  struct Blur {
    double deviation;
    Region region;
  };

  // The blur of a <filter> that is one feGaussianBlur of the source graphic
  // with one standard deviation; anything else is refused. None when it
  // hides everything.
  std::optional<Blur> BlurOf(const Element &filter, ContentBox &content) {
    const Node &node = filter.node();
    const std::string only =
        ": only a filter of one feGaussianBlur of the source graphic is supported";
    if (filter.Attribute("href") || Get(node, "xlink:href")) FailAt(node, only + " (not href)");
    if (BoxUnits(filter, "primitiveUnits", false)) {
      FailAt(node, ": primitiveUnits objectBoundingBox is not supported");
    }
    const Element *blur = nullptr;
    for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      const Element &primitive = ElementOf(*child);
      if (IsOneOf(primitive.Name(), {"title", "desc", "metadata"})) continue;
      if (blur != nullptr || primitive.Name() != "feGaussianBlur") {
        FailAt(node, only + " (it holds <" + Excerpt(NameOf(*child)) + ">)");
      }
      blur = &primitive;
    }
    // A filter without primitives draws nothing.
    if (blur == nullptr) return std::nullopt;
    const Node &primitive = blur->node();
    const std::string_view in = svg::Trimmed(blur->Attribute("in").value_or("SourceGraphic"));
    if (in != "SourceGraphic") FailAt(primitive, ": in other than SourceGraphic is not supported");
    for (const char *name : {"x", "y", "width", "height"}) {
      if (Get(primitive, name)) FailAt(primitive, ": a subregion is not supported");
    }
    if (svg::Trimmed(blur->Attribute("edgeMode").value_or("none")) != "none") {
      FailAt(primitive, ": edgeMode other than none is not supported");
    }
    const std::vector<std::string_view> deviations =
        Words(blur->Attribute("stdDeviation").value_or("0"), false);
    if (deviations.empty() || deviations.size() > 2) {
      FailAt(primitive, ": stdDeviation: give one or two numbers");
    }
    const double x =
        Read(primitive, "stdDeviation", [&] { return svg::ParseNumber(deviations[0]); });
    const double y =
        Read(primitive, "stdDeviation", [&] { return svg::ParseNumber(deviations.back()); });
    if (x != y) FailAt(primitive, ": a blur that differs along x and y is not supported");
    if (x < 0) FailAt(primitive, ": stdDeviation must not be negative");
    if (StyleAt(*blur).first.linearFilters) {
      FailAt(primitive,
             ": color-interpolation-filters other than sRGB is not supported (the blur would mix "
             "colours otherwise)");
    }
    const std::optional<Region> region =
        RegionOf(filter, BoxUnits(filter, "filterUnits", true), content);
    if (!region) return std::nullopt;
    return Blur{x, *region};
  }

  // --- gradients -------------------------------------------------------------

  static bool IsGradient(std::string_view name) {
    return name == "linearGradient" || name == "radialGradient";
  }

  // One attribute of a gradient as it and those it inherits from give it.
  struct GradientAttribute {
    const Node *node = nullptr;  // of the gradient that gives it; null: none does
    std::string_view value;
  };

  struct GradientStopColour {
    double offset;
    Colour colour;  // stop-opacity folded into its alpha
  };

  // A gradient with its inheritance resolved: each attribute from the first
  // gradient of its href chain that has it, the stops of the first that has
  // any.
  struct GradientTemplate {
    bool radial = false;
    std::unordered_map<std::string_view, GradientAttribute> attributes;
    std::vector<GradientStopColour> stops;

    const GradientAttribute *Get(std::string_view name) const {
      const auto found = attributes.find(name);
      return found == attributes.end() ? nullptr : &found->second;
    }
  };

  const GradientTemplate &TemplateOf(const Element &gradient) {
    std::unique_ptr<GradientTemplate> &cached = gradients_[&gradient];
    if (cached) return *cached;
    std::vector<const Element *> chain{&gradient};
    // href to an element that is no gradient is not followed, as in SVG.
    for (const Element *at = ReferenceOf(gradient); at != nullptr && IsGradient(at->Name());
         at = ReferenceOf(*at)) {
      if (std::find(chain.begin(), chain.end(), at) != chain.end()) {
        FailAt(gradient.node(), ": inherits from itself through href");
      }
      if (chain.size() == kMaxSvgReferenceDepth) {
        FailAt(gradient.node(), ": inherits through more than " +
                                    std::to_string(kMaxSvgReferenceDepth) + " other gradients");
      }
      chain.push_back(at);
    }
    auto resolved = std::make_unique<GradientTemplate>();
    resolved->radial = gradient.Name() == "radialGradient";
    static constexpr std::array<std::string_view, 3> kShared{"gradientUnits", "gradientTransform",
                                                             "spreadMethod"};
    static constexpr std::array<std::string_view, 4> kLinear{"x1", "y1", "x2", "y2"};
    static constexpr std::array<std::string_view, 6> kRadial{"cx", "cy", "r", "fx", "fy", "fr"};
    for (const Element *at : chain) {
      const auto take = [&](std::string_view name) {
        if (resolved->attributes.count(name) != 0) return;
        if (const std::optional<std::string_view> value = at->Attribute(name)) {
          resolved->attributes.emplace(name, GradientAttribute{&at->node(), *value});
        }
      };
      std::for_each(kShared.begin(), kShared.end(), take);
      if (at->Name() == gradient.Name()) {
        if (resolved->radial) std::for_each(kRadial.begin(), kRadial.end(), take);
        if (!resolved->radial) std::for_each(kLinear.begin(), kLinear.end(), take);
      }
      if (resolved->stops.empty()) resolved->stops = StopsOf(*at);
    }
    SpendStops(gradient.node(), resolved->stops.size());
    cached = std::move(resolved);
    return *cached;
  }

  // A gradient element's own stops, each offset at least the one before.
  std::vector<GradientStopColour> StopsOf(const Element &gradient) {
    std::vector<GradientStopColour> stops;
    for (const Node *child = gradient.node().first_node(); child != nullptr;
         child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      const Element &stop = ElementOf(*child);
      if (stop.Name() != "stop") continue;
      const std::optional<std::string_view> offset = stop.Attribute("offset");
      double at =
          offset ? Read(*child, "offset", [&] { return svg::ParseNumber(*offset, true); }) : 0.0;
      at = std::clamp(at, stops.empty() ? 0.0 : stops.back().offset, 1.0);
      const Style style = StyleOf(stop, Style{}).first;
      Colour colour = style.stopColour.kind == Paint::Kind::CurrentColour ? style.color
                                                                          : style.stopColour.colour;
      colour.alpha *= style.stopOpacity;
      stops.push_back({at, colour});
    }
    return stops;
  }

  // Takes stops from the budget: each gradient inherits its stops, and each
  // paint writes them, as a copy of its own.
  void SpendStops(const Node &node, std::size_t count) {
    if (count > stopBudget_) {
      FailAt(node, ": the file's gradients give more than " + std::to_string(kMaxSvgGradientStops) +
                       " stops in all");
    }
    stopBudget_ -= count;
  }

  static std::string StopText(const Colour &colour, double opacity) {
    std::string text = svg::ColourText(colour, colour.alpha * opacity);
    if (text.size() == 7) text += "ff";
    return text;
  }

  // A gradient of one stop, or one that has no length, paints a stop's
  // colour.
  static ArtPaint StopPaint(const GradientStopColour &stop, double opacity) {
    return ArtPaint(svg::ColourText(stop.colour, stop.colour.alpha * opacity));
  }

  enum class Axis { X, Y, Diagonal };

  // A gradient's coordinate: a fraction of the bounding box (a number or a
  // percentage) or a length in user space, where a percentage is of the
  // viewport.
  double Coordinate(const GradientTemplate &gradient, std::string_view name,
                    std::string_view absent, bool boxUnits, Axis axis) const {
    const GradientAttribute *attribute = gradient.Get(name);
    const std::string_view value = attribute != nullptr ? attribute->value : absent;
    const Node *node = attribute != nullptr ? attribute->node : nullptr;
    const auto read = [&] {
      if (boxUnits) return svg::ParseNumber(svg::Trimmed(value), true);
      return UserLength(value, axis);
    };
    if (node == nullptr) return read();
    return Read(*node, name, read);
  }

  // A length in user space, where a percentage is of the viewport's side
  // along `axis` (of its normalised diagonal for Diagonal).
  double UserLength(std::string_view value, Axis axis) const {
    const std::string_view text = svg::Trimmed(value);
    if (text.empty() || text.back() != '%') return svg::ParseLength(text);
    if (viewports_.empty()) {
      throw SvgValueError("a percentage needs the size of the viewport, which nothing gives");
    }
    const Size size = viewports_.back();
    const double whole = axis == Axis::X   ? size.width
                         : axis == Axis::Y ? size.height
                                           : std::hypot(size.width, size.height) / std::sqrt(2.0);
    return svg::ParseNumber(text, true) * whole;
  }

  ArtPaint GradientPaint(const GradientTemplate &gradient, double opacity, ShapeContext &shape) {
    const GradientAttribute *units = gradient.Get("gradientUnits");
    const bool boxUnits = units == nullptr || svg::Trimmed(units->value) != "userSpaceOnUse";
    ArtGradient out;
    out.kind = gradient.radial ? GradientKind::Radial : GradientKind::Linear;
    out.units = GradientUnits::UserSpaceOnUse;
    bool hasLength = true;
    if (gradient.radial) {
      const double cx = Coordinate(gradient, "cx", "50%", boxUnits, Axis::X);
      const double cy = Coordinate(gradient, "cy", "50%", boxUnits, Axis::Y);
      const double r = Coordinate(gradient, "r", "50%", boxUnits, Axis::Diagonal);
      const double fr = Coordinate(gradient, "fr", "0", boxUnits, Axis::Diagonal);
      const double fx = gradient.Get("fx") ? Coordinate(gradient, "fx", "", boxUnits, Axis::X) : cx;
      const double fy = gradient.Get("fy") ? Coordinate(gradient, "fy", "", boxUnits, Axis::Y) : cy;
      if (r < 0 || fr < 0) FailAt(shape.node, ": its gradient's radius is negative");
      hasLength = r > 0;
      out.cx = static_cast<float>(cx), out.cy = static_cast<float>(cy);
      out.r = static_cast<float>(r), out.fr = static_cast<float>(fr);
      out.fx = static_cast<float>(fx), out.fy = static_cast<float>(fy);
    } else {
      const double x1 = Coordinate(gradient, "x1", "0%", boxUnits, Axis::X);
      const double y1 = Coordinate(gradient, "y1", "0%", boxUnits, Axis::Y);
      const double x2 = Coordinate(gradient, "x2", "100%", boxUnits, Axis::X);
      const double y2 = Coordinate(gradient, "y2", "0%", boxUnits, Axis::Y);
      hasLength = x1 != x2 || y1 != y2;
      out.x1 = static_cast<float>(x1), out.y1 = static_cast<float>(y1);
      out.x2 = static_cast<float>(x2), out.y2 = static_cast<float>(y2);
    }
    if (!hasLength) return StopPaint(gradient.stops.back(), opacity);
    Affine transform;
    if (const GradientAttribute *given = gradient.Get("gradientTransform")) {
      transform = Read(*given->node, "gradientTransform",
                       [&] { return svg::ParseTransform(given->value); });
    }
    // The box's fractions become user space, and user space the shape's
    // own coordinates, in the gradient's transform: exact under any map.
    if (boxUnits) {
      const std::optional<PathRect> box = BoxOf(shape);
      if (!box || box->right == box->left || box->top == box->bottom) return ArtPaint::None();
      const Affine fractions{box->right - box->left, 0,         0,
                             box->top - box->bottom, box->left, box->bottom};
      transform = fractions.After(transform);
    }
    transform = shape.baked.After(transform);
    out.transform = MatrixOf(transform);
    if (const GradientAttribute *spread = gradient.Get("spreadMethod")) {
      const std::string_view value = svg::Trimmed(spread->value);
      if (value == "reflect") out.spread = SpreadMethod::Reflect;
      if (value == "repeat") out.spread = SpreadMethod::Repeat;
    }
    SpendStops(shape.node, gradient.stops.size());
    for (const GradientStopColour &stop : gradient.stops) {
      out.stops.push_back({static_cast<float>(stop.offset), StopText(stop.colour, opacity)});
    }
    const KvMatrix &m = out.transform;
    const float numbers[] = {out.x1, out.y1, out.x2, out.y2, out.cx, out.cy, out.r, out.fx,
                             out.fy, out.fr, m.a,    m.b,    m.c,    m.d,    m.tx,  m.ty};
    if (!std::all_of(std::begin(numbers), std::end(numbers),
                     [](float n) { return std::isfinite(n); })) {
      FailAt(shape.node, ": its gradient is too large");
    }
    return ArtPaint(std::move(out));
  }

  // The bounds of a shape's outline in its own user space, curves and all;
  // none for an outline that draws nothing.
  std::optional<PathRect> BoxOf(ShapeContext &shape) {
    if (!shape.box) {
      // The outline was counted against the budget once already.
      std::size_t again = kMaxSvgSegments;
      svg::OutlineWriter own(Affine{}, again);
      Outline(shape.node, shape.name, own);
      shape.box.emplace();
      if (own.Draws()) {
        *shape.box = SegmentExtent(ParsePathData(own.TakeData(), "an SVG shape"),
                                   PathMatrix{1, 0, 0, 1, 0, 0});
      }
    }
    return *shape.box;
  }

  void AddShape(const Node &node, std::string_view name, const Affine &map, const Style &style,
                const OwnStyle &own) {
    if (!style.visible) return;
    // A line encloses nothing to fill. A map that flattens everything onto
    // a line or a point draws no stroke, as in a browser.
    bool fills = style.fill.kind != Paint::Kind::None && name != "line";
    bool strokes = style.stroke.kind != Paint::Kind::None && style.strokeWidth > 0 &&
                   map.a * map.d - map.b * map.c != 0;
    if (!fills && !strokes) return;  // draws nothing
    const bool canHaveMarkers =
        name == "path" || name == "line" || name == "polygon" || name == "polyline";
    const bool markers =
        std::find(style.markers.begin(), style.markers.end(), true) != style.markers.end();
    if (canHaveMarkers && markers) {
      FailAt(node, ": markers are not supported");
    }
    if (strokes && own.nonScalingStroke) {
      FailAt(node,
             ": vector-effect non-scaling-stroke is not supported (a symbol's strokes scale with "
             "it)");
    }
    // A stroke under a map that is no similarity keeps the map, since its
    // width and dashes are measured before it; else the map is baked in.
    const bool keepsMap = strokes && !IsSimilarity(map);
    ShapeContext context{node, name, keepsMap ? Affine{} : map};
    svg::OutlineWriter out(context.baked, segmentBudget_);
    Outline(node, name, out);
    if (!out.Draws()) return;
    const ArtPaint fill =
        fills ? PaintOf(style.fill, style, style.fillOpacity * style.opacity, context)
              : ArtPaint::None();
    const ArtPaint stroke =
        strokes ? PaintOf(style.stroke, style, style.strokeOpacity * style.opacity, context)
                : ArtPaint::None();
    fills = !fill.IsNone();
    strokes = !stroke.IsNone();
    if (!fills && !strokes) return;
    CountNode(node);
    PathShape shape{out.TakeData(), fill};
    // A rect, a circle or an ellipse fills alike by either rule.
    if (fills && style.evenOdd && canHaveMarkers) shape.fillRule = FillRule::EvenOdd;
    if (strokes) shape.stroke = StrokeOf(style, stroke, keepsMap ? 1 : Scale(map));
    if (keepsMap) {
      shape.transform = MatrixOf(map);
    }
    if (!FitsFloats(shape)) FailAt(node, ": the stroke or its transform is too large");
    out_->push_back(DrawnShape{
        std::move(shape),
        ShapeRecipe{&node, name, context.baked, context.box, style, fills, strokes, factors_}});
  }

  // Whether a shape's stroke and transform stayed finite as floats.
  static bool FitsFloats(const PathShape &shape) {
    const ArtStroke &stroke = shape.stroke;
    std::vector<float> numbers{stroke.width, stroke.miterLimit, stroke.dashOffset};
    numbers.insert(numbers.end(), stroke.dashes.begin(), stroke.dashes.end());
    if (const std::optional<KvMatrix> &m = shape.transform) {
      numbers.insert(numbers.end(), {m->a, m->b, m->c, m->d, m->tx, m->ty});
    }
    return std::all_of(numbers.begin(), numbers.end(), [](float n) { return std::isfinite(n); });
  }

  double NonNegative(const Node &node, const char *name, double absent = 0) const {
    const double value = Length(node, name, absent);
    if (value < 0) FailAt(node, ": " + std::string(name) + " must not be negative");
    return value;
  }

  struct Radii {
    double x;
    double y;
  };

  // A corner's or an ellipse's radii: one given alone stands for both.
  Radii RadiiOf(const Node &node) const {
    const bool hasX = Get(node, "rx").has_value(), hasY = Get(node, "ry").has_value();
    const double rx = NonNegative(node, "rx"), ry = NonNegative(node, "ry");
    return {hasX ? rx : ry, hasY ? ry : rx};
  }

  void Outline(const Node &node, std::string_view name, svg::OutlineWriter &out) const {
    if (name == "path") {
      const std::string_view d = Get(node, "d").value_or("");
      return Read(node, "d", [&] { svg::ReadPathData(d, out); });
    }
    if (name == "line") {
      return Read(node, "", [&] {
        out.MoveTo({Length(node, "x1"), Length(node, "y1")});
        out.LineTo({Length(node, "x2"), Length(node, "y2")});
      });
    }
    if (name == "polygon" || name == "polyline") {
      const std::string_view points = Get(node, "points").value_or("");
      return Read(node, "points", [&] { svg::WritePoints(points, name == "polygon", out); });
    }
    if (name == "rect") {
      const double width = NonNegative(node, "width"), height = NonNegative(node, "height");
      const Radii corner = RadiiOf(node);
      if (width == 0 || height == 0) return;
      return Read(node, "", [&] {
        svg::WriteRect(Length(node, "x"), Length(node, "y"), width, height, corner.x, corner.y,
                       out);
      });
    }
    const Radii radii =
        name == "circle" ? Radii{NonNegative(node, "r"), NonNegative(node, "r")} : RadiiOf(node);
    if (radii.x == 0 || radii.y == 0) return;
    Read(node, "",
         [&] { svg::WriteEllipse(Length(node, "cx"), Length(node, "cy"), radii.x, radii.y, out); });
  }

  std::string_view text_;
  const std::string &origin_;
  std::vector<char> buffer_;           // the text, zero-terminated, which RapidXML parses in place
  std::vector<Drawn> *out_ = nullptr;  // where the walk puts what it draws
  // The opacity of each group-forming element around the one being drawn.
  std::vector<double> factors_;
  std::size_t nodes_ = 0;                 // shapes, groups and clip shapes made
  std::vector<const Element *> effects_;  // the clips, masks and filters being built
  std::size_t segmentBudget_ = kMaxSvgSegments;
  std::deque<Element> elements_;  // every element, which pointers to them rely on
  std::unordered_map<const Node *, const Element *> byNode_;
  std::unordered_map<std::string_view, const Element *> byId_;
  svg::StyleSheet sheet_{PropertyMatters};
  std::vector<const Element *> references_;  // the references of the uses being drawn
  std::vector<Size> viewports_;              // the viewports around the element being drawn
  std::size_t visits_ = 0;
  std::unordered_map<const Element *, std::unique_ptr<Cascaded>> cascades_;
  std::unordered_map<const Element *, std::unique_ptr<GradientTemplate>> gradients_;
  std::size_t stopBudget_ = kMaxSvgGradientStops;
};

}  // namespace

ArtTree ImportSvg(std::string_view text, const std::string &origin) {
  return Importer(text, origin).Run();
}

}  // namespace kavro::host
