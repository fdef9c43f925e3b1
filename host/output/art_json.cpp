/*
 * Writes a tree of art as ordered JSON and reads that form back. ArtJson walks the nodes through
 * ShapeJson and GroupJson, which use PaintJson, GradientJson and ClipJson, and leaves out each
 * property that equals its default. ReadArtJson goes through ReadNodes and ReadNode to ReadShape,
 * ReadClip, ReadMask, ReadPaint and ReadGradient. At each level an ObjectReader carries the node's
 * name, so that a HostError names both the node and the field. The writer and the reader share the
 * name tables and the same defaults, and value checks by CheckArt run only after the whole tree
 * has been read.
 */
#include "host/output/art_json.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "host/host_error.h"
#include "host/safe_text.h"

namespace kavro::host {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// --- writing ---------------------------------------------------------------

constexpr KvMatrix kIdentity{1, 0, 0, 1, 0, 0};

// Compares exactly. The writer uses it to leave an identity transform out, and the reader turns an
// identity back into nullopt, so both an absent and an identity transform read back as no
// transform.
bool IsIdentity(const KvMatrix &m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

OrderedJson MatrixJson(const KvMatrix &m) {
  // The order a, b, c, d, tx, ty is the order that ObjectReader::Transform unpacks from m[0] to
  // m[5].
  return OrderedJson::array({m.a, m.b, m.c, m.d, m.tx, m.ty});
}

void PutTransform(OrderedJson &object, const std::optional<KvMatrix> &transform) {
  if (transform && !IsIdentity(*transform)) object["transform"] = MatrixJson(*transform);
}

// The names of the form's choices, at their enumerators' values: the
// writer writes them, the reader looks them up.
constexpr std::array<const char *, 2> kUnits{"objectBoundingBox", "userSpaceOnUse"};
constexpr std::array<const char *, 3> kSpreads{"pad", "reflect", "repeat"};
constexpr std::array<const char *, 2> kRules{"nonzero", "evenodd"};
constexpr std::array<const char *, 3> kCaps{"butt", "round", "square"};
constexpr std::array<const char *, 3> kJoins{"miter", "round", "bevel"};
constexpr std::array<const char *, 2> kMaskTypes{"luminance", "alpha"};
constexpr std::array<const char *, 2> kGradientKinds{"linear", "radial"};

// Indexes the table by the enumerator's value, so enumerators must count from 0 in table order.
// The reader's Choice casts the index straight back.
template <std::size_t N, class Enum>
const char *NameOf(const std::array<const char *, N> &names, Enum value) {
  return names[static_cast<std::size_t>(value)];
}

OrderedJson GradientJson(const ArtGradient &g) {
  OrderedJson json;
  // Only the chosen kind's coordinates are written; the other kind's fields are not kept.
  if (g.kind == GradientKind::Linear) {
    json = {{"type", "linear"}, {"x1", g.x1}, {"y1", g.y1}, {"x2", g.x2}, {"y2", g.y2}};
  } else {
    json = {{"type", "radial"}, {"cx", g.cx}, {"cy", g.cy}, {"r", g.r},
            {"fx", g.fx},       {"fy", g.fy}, {"fr", g.fr}};
  }
  json["units"] = NameOf(kUnits, g.units);
  json["spread"] = NameOf(kSpreads, g.spread);
  // Unlike a shape's transform, a gradient's transform, units, spread and stops are always
  // written, even at their defaults. The test calls this writing a gradient whole.
  json["transform"] = MatrixJson(g.transform);
  OrderedJson stops = OrderedJson::array();
  for (const GradientStop &stop : g.stops) {
    stops.push_back({{"offset", stop.offset}, {"color", stop.color}});
  }
  json["stops"] = std::move(stops);
  return json;
}

OrderedJson PaintJson(const ArtPaint &paint) {
  switch (paint.kind()) {
    case ArtPaint::Kind::None:
      return "none";
    case ArtPaint::Kind::Gradient:
      return GradientJson(paint.Gradient());
    default:
      // Any paint that is neither none nor a gradient is written as its colour text.
      return paint.Colour();
  }
}

OrderedJson ShapeJson(const PathShape &shape) {
  const ArtStroke &stroke = shape.stroke;
  // A default-constructed stroke supplies the defaults for comparison. ReadShape takes its absent
  // values from the same defaults, so what is left out reads back equal.
  const ArtStroke plain;
  // The path and the fill are always written, a fill of none as "none".
  OrderedJson json = {{"path", shape.pathData}, {"fill", PaintJson(shape.fill)}};
  if (shape.fillRule != FillRule::Nonzero) json["fillRule"] = NameOf(kRules, shape.fillRule);
  if (!stroke.paint.IsNone()) json["stroke"] = PaintJson(stroke.paint);
  if (stroke.width != plain.width) json["strokeWidth"] = stroke.width;
  if (stroke.cap != plain.cap) json["lineCap"] = NameOf(kCaps, stroke.cap);
  if (stroke.join != plain.join) json["lineJoin"] = NameOf(kJoins, stroke.join);
  if (stroke.miterLimit != plain.miterLimit) json["miterLimit"] = stroke.miterLimit;
  // Dashes are written whenever the list is non-empty, whatever the offset.
  if (!stroke.dashes.empty()) json["dashes"] = stroke.dashes;
  if (stroke.dashOffset != plain.dashOffset) json["dashOffset"] = stroke.dashOffset;
  PutTransform(json, shape.transform);
  return json;
}

OrderedJson ClipJson(const ArtClip &clip) {
  OrderedJson shapes = OrderedJson::array();
  for (const ClipShape &shape : clip.shapes) {
    OrderedJson json = {{"path", shape.pathData}};
    if (shape.clipRule != FillRule::Nonzero) json["clipRule"] = NameOf(kRules, shape.clipRule);
    PutTransform(json, shape.transform);
    shapes.push_back(std::move(json));
  }
  OrderedJson json = {{"shapes", std::move(shapes)}};
  // A nested clip is written recursively under its parent's "clip" key.
  if (clip.clip) json["clip"] = ClipJson(*clip.clip);
  return json;
}

OrderedJson GroupJson(const ArtGroup &group) {
  // The "group" key is always written. Its presence alone tells ReadNode that the node is a group.
  OrderedJson json = {{"group", ArtJson(group.children)}};
  if (group.opacity != 1) json["opacity"] = group.opacity;
  if (group.clip) json["clip"] = ClipJson(*group.clip);
  if (group.mask) {
    const ArtMask &mask = *group.mask;
    json["mask"] = {{"type", NameOf(kMaskTypes, mask.type)},
                    {"region", mask.region},
                    {"art", ArtJson(mask.art)}};
  }
  if (group.blur != 0) json["blur"] = group.blur;
  PutTransform(json, group.transform);
  return json;
}

// --- reading ---------------------------------------------------------------

// Reads the fields of one object, naming it in errors: `node` is the
// node's name ("shape 2.1"), empty for a shape that stands alone.
class ObjectReader {
 public:
  // Keeps a reference to the JSON, so the JSON must outlive the reader. A value that is not an
  // object fails at once, named by `what`.
  ObjectReader(const Json &object, std::string node, std::string what)
      : object_(object), node_(std::move(node)) {
    if (!object.is_object()) FailNode(what + " must be an object");
  }

  [[noreturn]] void FailNode(const std::string &what) const {
    // With a node the message reads "shape 2: ..."; a standalone shape gets no prefix.
    throw HostError(node_.empty() ? what : node_ + ": " + what);
  }
  [[noreturn]] void Fail(const char *field, const std::string &what) const {
    FailNode(Quoted(field) + " " + what);
  }

  // Refuses fields the object may not hold.
  void Known(std::initializer_list<std::string_view> fields) const {
    // "comment" is always accepted. The first other key not listed fails, and the message lists
    // the allowed fields in the order given.
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (it.key() == "comment" ||
          std::find(fields.begin(), fields.end(), it.key()) != fields.end()) {
        continue;
      }
      std::string names;
      for (const std::string_view field : fields)
        names += (names.empty() ? "" : ", ") + std::string(field);
      FailNode("unknown field " + Quoted(Excerpt(it.key())) + " (fields: " + names + ")");
    }
  }

  const Json *Find(const char *field) const {
    const auto it = object_.find(field);
    // A field that is present with the value null counts as present, so, for example, Float then
    // fails with "must be a number".
    return it == object_.end() ? nullptr : &*it;
  }
  const Json &Required(const char *field, const std::string &what) const {
    const Json *value = Find(field);
    if (value == nullptr) Fail(field, what);
    return *value;
  }

  float Float(const Json &value, const char *field) const {
    if (!value.is_number()) Fail(field, "must be a number");
    const std::optional<float> number = FloatOfJson(value);
    // The type error and the range error are reported apart. For example, 1e39 gives "is beyond
    // the range of single precision".
    if (!number) Fail(field, "is beyond the range of single precision");
    return *number;
  }
  float Float(const char *field, float absent) const {
    const Json *value = Find(field);
    return value == nullptr ? absent : Float(*value, field);
  }
  std::vector<float> Floats(const Json &value, const char *field, std::size_t count,
                            const char *what) const {
    // A count of 0 accepts a list of any length. Each element must still be a number that fits a
    // float.
    if (!value.is_array() || (count != 0 && value.size() != count)) Fail(field, what);
    std::vector<float> numbers;
    for (const Json &number : value) numbers.push_back(Float(number, field));
    return numbers;
  }
  std::optional<KvMatrix> Transform() const {
    const Json *value = Find("transform");
    if (value == nullptr) return std::nullopt;
    const std::vector<float> m =
        Floats(*value, "transform", 6, "must be a matrix of six numbers [a, b, c, d, tx, ty]");
    const KvMatrix matrix{m[0], m[1], m[2], m[3], m[4], m[5]};
    // An identity read becomes nullopt, mirroring PutTransform on the writing side.
    if (IsIdentity(matrix)) return std::nullopt;
    return matrix;
  }
  // One of `names`, as its index; `absent` when the field is not there.
  template <std::size_t N>
  std::size_t Choice(const char *field, const std::array<const char *, N> &names,
                     std::size_t absent) const {
    const Json *value = Find(field);
    if (value == nullptr) return absent;
    // A value that is not a string skips the loop and falls through to the failure. It lists the
    // names, as in: must be "butt" or "round" or "square".
    for (std::size_t i = 0; value->is_string() && i < N; ++i) {
      if (value->get<std::string>() == names[i]) return i;
    }
    std::string list;
    for (const char *name : names) list += std::string(list.empty() ? "" : " or ") + Quoted(name);
    Fail(field, "must be " + list);
  }
  std::string Path(const char *field) const {
    const Json *value = Find(field);
    // The path text is only checked to be a string here; its syntax is not parsed.
    if (value == nullptr || !value->is_string()) Fail(field, "must be SVG path data");
    return value->get<std::string>();
  }

  const std::string &Node() const { return node_; }

  static std::string Quoted(std::string_view text) {
    // Dumping as a JSON string adds the quotes and the escapes. Invalid UTF-8 is replaced rather
    // than raising a second error.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
  }

 private:
  const Json &object_;
  std::string node_;
};

// Declared ahead because ReadMask and ReadNode call it while it calls ReadNode.
ArtTree ReadNodes(const Json &nodes, const std::string &prefix, const std::string &what);

ArtGradient ReadGradient(const Json &json, const std::string &node) {
  const ObjectReader in(json, node, "a gradient");
  ArtGradient g;
  // The table's size is used as a sentinel for an absent "type", so a missing type and an unknown
  // one fail with the same message.
  const std::size_t kind = in.Choice("type", kGradientKinds, kGradientKinds.size());
  if (kind == kGradientKinds.size()) in.Fail("type", "must be \"linear\" or \"radial\"");
  g.kind = static_cast<GradientKind>(kind);
  if (g.kind == GradientKind::Linear) {
    // Known runs after the kind is known, so a field of the other kind, such as "cx" on a linear
    // gradient, is refused.
    in.Known({"type", "x1", "y1", "x2", "y2", "units", "spread", "transform", "stops"});
    g.x1 = in.Float("x1", 0);
    g.y1 = in.Float("y1", 0);
    g.x2 = in.Float("x2", 1);
    g.y2 = in.Float("y2", 0);
  } else {
    in.Known({"type", "cx", "cy", "r", "fx", "fy", "fr", "units", "spread", "transform", "stops"});
    g.cx = in.Float("cx", 0.5f);
    g.cy = in.Float("cy", 0.5f);
    g.r = in.Float("r", 0.5f);
    // The focal point defaults to the centre, so cx and cy must be read first.
    g.fx = in.Float("fx", g.cx);
    g.fy = in.Float("fy", g.cy);
    g.fr = in.Float("fr", 0);
  }
  g.units = static_cast<GradientUnits>(in.Choice("units", kUnits, 0));
  g.spread = static_cast<SpreadMethod>(in.Choice("spread", kSpreads, 0));
  // Absent or identity reads as kIdentity, matching the writer, which always writes this
  // transform.
  g.transform = in.Transform().value_or(kIdentity);
  const Json &stops = in.Required("stops", "must be a list of {\"offset\", \"color\"} stops");
  if (!stops.is_array()) in.Fail("stops", "must be a list of {\"offset\", \"color\"} stops");
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // Stops are numbered from 1 after the paint's node, as in: shape 1 "fill" stop 2.
    const ObjectReader stop(stops[i], node + " stop " + std::to_string(i + 1), "a stop");
    stop.Known({"offset", "color"});
    const Json &color = stop.Required("color", "must be a colour like \"#cc3333ff\"");
    // The colour is checked before the offset is read, so a stop lacking both reports its colour.
    if (!color.is_string() || !IsColourText(color.get<std::string>())) {
      stop.Fail("color", "must be a colour like \"#cc3333ff\"");
    }
    // Offsets are not range-checked or order-checked here. An out-of-order stop is refused
    // afterwards, by the CheckArt call in ReadArtJson.
    g.stops.push_back(
        {stop.Float(stop.Required("offset", "must be a number from 0 to 1"), "offset"),
         color.get<std::string>()});
  }
  return g;
}

ArtPaint ReadPaint(const ObjectReader &in, const char *field, ArtPaint absent) {
  const Json *value = in.Find(field);
  if (value == nullptr) return absent;
  if (value->is_object()) {
    // The gradient's node is the owner's name plus the quoted field, as in: shape 1 "fill". For a
    // standalone shape it is just the quoted field.
    return ReadGradient(*value,
                        (in.Node().empty() ? "" : in.Node() + " ") + ObjectReader::Quoted(field));
  }
  if (!value->is_string()) {
    in.Fail(field, "must be a colour, \"none\" or a gradient object");
  }
  const std::string text = value->get<std::string>();
  if (text == "none") return ArtPaint::None();
  // The empty text is the colour of a shape without a fill, as written.
  if (!text.empty() && !IsColourText(text)) {
    in.Fail(field, "must be a colour like \"#c33\", \"#cc3333\" or \"red\"");
  }
  // The accepted text, the empty one included, converts to a colour paint.
  return text;
}

PathShape ReadShape(const ObjectReader &in) {
  PathShape shape;
  shape.pathData = in.Path("path");
  // An absent fill takes the default-constructed paint, while an absent stroke is none.
  shape.fill = ReadPaint(in, "fill", ArtPaint());
  shape.fillRule = static_cast<FillRule>(in.Choice("fillRule", kRules, 0));
  ArtStroke &stroke = shape.stroke;
  stroke.paint = ReadPaint(in, "stroke", ArtPaint::None());
  stroke.width = in.Float("strokeWidth", stroke.width);
  stroke.cap = static_cast<LineCap>(in.Choice("lineCap", kCaps, 0));
  stroke.join = static_cast<LineJoin>(in.Choice("lineJoin", kJoins, 0));
  stroke.miterLimit = in.Float("miterLimit", stroke.miterLimit);
  if (const Json *dashes = in.Find("dashes")) {
    stroke.dashes = in.Floats(*dashes, "dashes", 0, "must be a list of numbers");
  }
  stroke.dashOffset = in.Float("dashOffset", stroke.dashOffset);
  shape.transform = in.Transform();
  return shape;
}

// `node` names the clip in its own errors, and `prefix` names its shapes through ArtChildName.
// With the prefix "shape 1 clip ", the first shape is "shape 1 clip 1".
ArtClip ReadClip(const Json &json, const std::string &node, const std::string &prefix) {
  const ObjectReader in(json, node, "\"clip\"");
  in.Known({"shapes", "clip"});
  const Json &shapes = in.Required("shapes", "must be a list of {\"path\"} objects");
  if (!shapes.is_array()) in.Fail("shapes", "must be a list of {\"path\"} objects");
  ArtClip clip;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const ObjectReader shape(shapes[i], ArtChildName(prefix, i), "a clip shape");
    shape.Known({"path", "clipRule", "transform"});
    clip.shapes.push_back({shape.Path("path"),
                           static_cast<FillRule>(shape.Choice("clipRule", kRules, 0)),
                           shape.Transform()});
  }
  if (const Json *inner = in.Find("clip")) {
    // A nested clip adds " clip" to the node and "clip " to the prefix, so its names stay apart
    // from the outer clip's.
    clip.clip = std::make_shared<const ArtClip>(ReadClip(*inner, node + " clip", prefix + "clip "));
  }
  return clip;
}

ArtMask ReadMask(const Json &json, const std::string &node) {
  // The mask's children get the prefix node + " mask ", which names the first one "shape 1 mask
  // 1".
  const ObjectReader in(json, node + " mask", "\"mask\"");
  in.Known({"type", "region", "art"});
  ArtMask mask;
  mask.type = static_cast<MaskType>(in.Choice("type", kMaskTypes, 0));
  const char *regionShape = "must be [x, y, width, height]";
  const std::vector<float> region =
      in.Floats(in.Required("region", regionShape), "region", 4, regionShape);
  std::copy(region.begin(), region.end(), mask.region);
  mask.art = ReadNodes(in.Required("art", "must be a list of shapes and groups"), node + " mask ",
                       "\"art\"");
  return mask;
}

ArtNode ReadNode(const Json &json, const std::string &node) {
  const ObjectReader in(json, node, "a shape or a group");
  const Json *children = in.Find("group");
  // Without a "group" key the object is a shape. Group fields on it, such as "opacity", are then
  // refused by Known.
  if (children == nullptr) {
    in.Known({"path", "fill", "fillRule", "stroke", "strokeWidth", "lineCap", "lineJoin",
              "miterLimit", "dashes", "dashOffset", "transform"});
    return ReadShape(in);
  }
  in.Known({"group", "opacity", "clip", "mask", "blur", "transform"});
  ArtGroup group;
  // The prefix node + "." names nested children "shape 1.2".
  group.children = ReadNodes(*children, node + ".", "\"group\"");
  group.opacity = in.Float("opacity", 1);
  if (const Json *clip = in.Find("clip")) group.clip = ReadClip(*clip, node, node + " clip ");
  if (const Json *mask = in.Find("mask")) {
    group.mask = std::make_shared<const ArtMask>(ReadMask(*mask, node));
  }
  group.blur = in.Float("blur", 0);
  group.transform = in.Transform();
  return group;
}

ArtTree ReadNodes(const Json &nodes, const std::string &prefix, const std::string &what) {
  if (!nodes.is_array()) {
    // Drops the prefix's last character to name the owner: "shape 1." gives "shape 1", and "shape
    // 1 mask " gives "shape 1 mask". The top level, with an empty prefix, gets no owner.
    const std::string owner = prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1) + ": ";
    throw HostError(owner + what + " must be a list of shapes and groups");
  }
  ArtTree art;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    art.push_back(ReadNode(nodes[i], ArtChildName(prefix, i)));
  }
  return art;
}

}  // namespace

nlohmann::ordered_json ArtJson(const ArtTree &art) {
  OrderedJson list = OrderedJson::array();
  for (const ArtNode &node : art) {
    const PathShape *shape = node.Shape();
    // A node that is not a shape is taken to be a group.
    list.push_back(shape != nullptr ? ShapeJson(*shape) : GroupJson(*node.Group()));
  }
  return list;
}

ArtTree ReadArtJson(const nlohmann::json &nodes) {
  // CheckArt runs once the whole tree has been read. Type and field errors are therefore thrown
  // before value checks, such as a negative width.
  ArtTree art = ReadNodes(nodes, "", "\"shapes\"");
  CheckArt(art, "");
  return art;
}

PathShape ReadShapeJson(const nlohmann::json &shape) {
  // Known is not called here, so any extra field is left to the caller. The empty node makes the
  // errors name only the field.
  PathShape read = ReadShape(ObjectReader(shape, "", "a shape"));
  CheckArt({read}, "");
  return read;
}

std::optional<float> FloatOfJson(const nlohmann::json &value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  // Checked on the double before narrowing. 1e39 exceeds FLT_MAX and gives nothing instead of
  // infinity.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(FLT_MAX)) {
    return std::nullopt;
  }
  return static_cast<float>(number);
}

bool IsColourText(std::string_view text) {
  const auto isHex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  if (!text.empty() && text[0] == '#') {
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    // Digits after '#' must number 3, 4, 6 or 8. "#12", with 2, is refused, as the bad_colour test
    // expects.
    return (n == 3 || n == 4 || n == 6 || n == 8) &&
           std::all_of(digits.begin(), digits.end(), isHex);
  }
  // A keyword is any non-empty run of ASCII letters; it is not matched against a list of colour
  // names.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

}  // namespace kavro::host
