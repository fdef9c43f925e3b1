#include "host/svg_import.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <rapidxml/rapidxml.hpp>
#include <unordered_map>
#include <unordered_set>

#include "host/host_error.h"
#include "host/safe_text.h"
#include "host/svg_import_path.h"
#include "host/svg_import_syntax.h"

namespace kavro::host {
namespace {

using svg::Affine;
using svg::Colour;
using svg::SvgValueError;
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// --- limits before parsing ---------------------------------------------------

// RapidXML reads elements by recursive descent, one level of the stack per
// level of nesting, and allocates every element it meets. So the nesting and
// the number of elements are bounded before it runs, by a scan that follows
// its reading: comments, processing instructions, CDATA, the DOCTYPE and
// quoted attribute values are skipped as it skips them, using its own
// character classes. Where the text stops being XML the parser stops too, and
// so does the scan.
class NestingScan {
 public:
  explicit NestingScan(std::string_view text) : text_(text) {}

  // The deepest nesting and the element count, as far as the parser reads.
  void Run() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    while (Find('<')) {
      ++pos_;
      if (!Markup()) return;
    }
  }

  std::size_t deepest = 0;
  std::size_t elements = 0;
  std::size_t attributes = 0;

 private:
  using Tables = rapidxml::internal::lookup_tables<0>;

  static bool In(const unsigned char *table, char c) {
    return table[static_cast<unsigned char>(c)] != 0;
  }
  char At(std::size_t offset) const { return offset < text_.size() ? text_[offset] : '\0'; }
  bool Find(char c) {
    pos_ = std::min(text_.find(c, pos_), text_.size());
    return pos_ < text_.size();
  }
  // Moves past the next `end`; false when the text ends first.
  bool SkipPast(std::string_view end) {
    const std::size_t at = text_.find(end, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + end.size();
    return true;
  }
  void Skip(const unsigned char *table) {
    while (pos_ < text_.size() && In(table, text_[pos_])) ++pos_;
  }

  // What follows a '<'; false where the parser would stop.
  bool Markup() {
    const std::string_view rest = text_.substr(pos_);
    // Each ending is looked for after its opening, as the parser does.
    const auto skip = [this](std::size_t opening, std::string_view end) {
      pos_ += opening;
      return SkipPast(end);
    };
    if (rest.substr(0, 1) == "?") return skip(1, "?>");
    if (rest.substr(0, 3) == "!--") return skip(3, "-->");
    if (rest.substr(0, 8) == "![CDATA[") return skip(8, "]]>");
    if (rest.substr(0, 8) == "!DOCTYPE" && In(Tables::lookup_whitespace, At(pos_ + 8))) {
      pos_ += 9;
      return Doctype();
    }
    if (rest.substr(0, 1) == "!") return skip(1, ">");
    if (rest.substr(0, 1) == "/") return ClosingTag();
    return OpeningTag();
  }

  bool Doctype() {
    for (int brackets = 0; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '[') ++brackets;
      if (c == ']' && brackets > 0) --brackets;
      if (c == '>' && brackets == 0) {
        ++pos_;
        return true;
      }
    }
    return false;
  }

  bool ClosingTag() {
    if (depth_ == 0) return false;
    ++pos_;
    Skip(Tables::lookup_node_name);
    Skip(Tables::lookup_whitespace);
    if (At(pos_) != '>') return false;
    ++pos_;
    --depth_;
    return true;
  }

  bool OpeningTag() {
    const std::size_t name = pos_;
    Skip(Tables::lookup_node_name);
    if (pos_ == name) return false;
    Skip(Tables::lookup_whitespace);
    while (In(Tables::lookup_attribute_name, At(pos_))) {
      Skip(Tables::lookup_attribute_name);
      Skip(Tables::lookup_whitespace);
      if (At(pos_) != '=') return false;
      ++pos_;
      Skip(Tables::lookup_whitespace);
      const char quote = At(pos_);
      if (quote != '"' && quote != '\'') return false;
      ++pos_;
      if (!SkipPast(std::string_view(&quote, 1))) return false;
      ++attributes;
      Skip(Tables::lookup_whitespace);
    }
    ++elements;
    if (At(pos_) == '/' && At(pos_ + 1) == '>') {
      pos_ += 2;
      return true;
    }
    if (At(pos_) != '>') return false;
    ++pos_;
    deepest = std::max(deepest, ++depth_);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
};

// "line 3, column 7" of the byte at `offset`.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const std::size_t lineStart =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return "line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) +
         ", column " + std::to_string(offset - lineStart + 1);
}

// --- styles ------------------------------------------------------------------

// A fill as written: none, a colour, or the element's `color`.
struct Paint {
  enum class Kind { None, Colour, CurrentColour };
  Kind kind = Kind::Colour;
  Colour colour;  // black unless told otherwise
};

// The properties that reach an element from its ancestors, and its own.
struct Style {
  Paint fill;
  Colour color;
  double fillOpacity = 1;
  double opacity = 1;  // the element's own times its ancestors'
  std::string stroke = "none";
  std::array<bool, 3> markers{};  // marker-start, marker-mid and marker-end other than none
  bool evenOdd = false;
  bool visible = true;
};

// The properties of one element that do not reach its children.
struct OwnStyle {
  bool displayed = true;
  std::string reference;  // a clip-path, mask or filter it names: "mask" ...
};

Paint ParsePaint(std::string_view value) {
  if (svg::SameWord(value, "none")) return {Paint::Kind::None, {}};
  if (svg::SameWord(value, "currentColor")) return {Paint::Kind::CurrentColour, {}};
  if (svg::SameWord(value.substr(0, 4), "url(")) {
    throw SvgValueError("gradients and patterns are not supported (fills are plain colours)");
  }
  const std::optional<Colour> colour = svg::ParseColour(value);
  if (!colour) throw SvgValueError("not a colour");
  return {Paint::Kind::Colour, *colour};
}

double ParseOpacity(std::string_view value) {
  return std::clamp(svg::ParseNumber(value, true), 0.0, 1.0);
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

// Sets one property from a presentation attribute or a style declaration;
// `inherited` is the parent's style, for "inherit". Properties that do not
// change a filled shape are left alone.
void ApplyProperty(std::string_view name, std::string_view value, const Style &inherited,
                   Style &style, OwnStyle &own) {
  value = svg::Trimmed(value);
  const bool inherit = svg::SameWord(value, "inherit");
  const bool none = svg::SameWord(value, "none");
  if (name == "fill") {
    style.fill = inherit ? inherited.fill : ParsePaint(value);
  } else if (name == "color") {
    const std::optional<Colour> colour = inherit ? inherited.color : svg::ParseColour(value);
    if (!colour) throw SvgValueError("not a colour");
    style.color = *colour;
  } else if (name == "fill-opacity") {
    style.fillOpacity = inherit ? inherited.fillOpacity : ParseOpacity(value);
  } else if (name == "opacity") {
    style.opacity = inherited.opacity * (inherit ? 1.0 : ParseOpacity(value));
  } else if (name == "stroke") {
    style.stroke = inherit ? inherited.stroke : none ? "none" : std::string(value);
  } else if (name == "fill-rule") {
    style.evenOdd = inherit ? inherited.evenOdd : svg::SameWord(value, "evenodd");
  } else if (name == "visibility") {
    style.visible = inherit ? inherited.visible
                            : !svg::SameWord(value, "hidden") && !svg::SameWord(value, "collapse");
  } else if (name == "display") {
    own.displayed = !none;
  } else if (name.substr(0, 6) == "marker") {
    SetMarkers(name, inherit, none, inherited, style);
  } else if ((name == "clip-path" || name == "mask" || name == "filter") && !none) {
    own.reference = name;
  }
}

// The declarations of a style attribute: "fill: #c33; opacity: .5".
template <class Apply>
void ForEachDeclaration(std::string_view style, Apply &&apply) {
  while (!style.empty()) {
    const std::size_t end = std::min(style.find(';'), style.size());
    const std::string_view declaration = style.substr(0, end);
    style.remove_prefix(std::min(end + 1, style.size()));
    const std::size_t colon = declaration.find(':');
    if (svg::Trimmed(declaration).empty()) continue;
    if (colon == std::string_view::npos) throw SvgValueError("a declaration without ':'");
    std::string_view value = declaration.substr(colon + 1);
    if (const std::size_t important = value.find("!important");
        important != std::string_view::npos) {
      value = value.substr(0, important);
    }
    apply(svg::Trimmed(declaration.substr(0, colon)), value);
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

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that draw nothing themselves, and whose content draws only where
// something refers to it: references are refused where they are made.
bool DrawsNothing(std::string_view name) {
  return IsOneOf(name,
                 {"title", "desc", "metadata", "defs", "symbol", "linearGradient", "radialGradient",
                  "pattern", "clipPath", "mask", "marker", "filter", "script", "view", "cursor"});
}

bool IsShape(std::string_view name) {
  return IsOneOf(name, {"path", "rect", "circle", "ellipse", "polygon", "polyline"});
}

// The walk over the document's elements, collecting shapes.
class Importer {
 public:
  Importer(std::string_view text, const std::string &origin) : text_(text), origin_(origin) {}

  std::vector<PathShape> Run() {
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
    // The document's y runs up, the file's down.
    Walk(root, scope, Affine{1, 0, 0, -1, 0, 0}, Style{}, 1);
    if (shapes_.empty()) Fail("has no shapes");
    return std::move(shapes_);
  }

 private:
  [[noreturn]] void Fail(const std::string &what) const { throw HostError(origin_ + ": " + what); }

  // "<path> at line 3", for messages about an element.
  std::string Where(const Node &node) const {
    const auto offset = static_cast<std::size_t>(node.name() - buffer_.data());
    const std::string_view before = text_.substr(0, offset);
    return "<" + Excerpt(NameOf(node)) + "> at line " +
           std::to_string(std::count(before.begin(), before.end(), '\n') + 1);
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
    NestingScan scan(text_);
    scan.Run();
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
    }
  }

  double Length(const Node &node, const char *name, double absent = 0) const {
    const std::optional<std::string_view> value = Get(node, name);
    if (!value) return absent;
    return Read(node, name, [&] { return svg::ParseLength(*value); });
  }

  // The style of an element: its parent's, then its presentation
  // attributes, then its style attribute, which wins over them.
  std::pair<Style, OwnStyle> StyleOf(const Node &node, const Style &parent) const {
    Style style = parent;
    OwnStyle own;
    std::unordered_set<std::string_view> names;
    for (const Attribute *a = node.first_attribute(); a != nullptr; a = a->next_attribute()) {
      if (!names.insert(NameOf(*a)).second) {
        FailAt(node,
               ": not well-formed XML: the attribute " + Excerpt(NameOf(*a)) + " is given twice");
      }
      if (NameOf(*a) == "style") continue;
      Read(node, NameOf(*a), [&] { ApplyProperty(NameOf(*a), ValueOf(*a), parent, style, own); });
    }
    if (const std::optional<std::string_view> declarations = Get(node, "style")) {
      Read(node, "style", [&] {
        ForEachDeclaration(*declarations, [&](std::string_view name, std::string_view value) {
          Read(node, name, [&] { ApplyProperty(name, value, parent, style, own); });
        });
      });
    }
    return {style, own};
  }

  void Walk(const Node &node, const Namespaces &scope, const Affine &parentMap,
            const Style &parentStyle, std::size_t depth) {
    const std::string_view name = scope.SvgName(node);
    if (name.empty() || DrawsNothing(name)) return;
    if (name == "style") return CheckStyleSheet(node);
    const auto [style, own] = StyleOf(node, parentStyle);
    if (!own.displayed) return;
    if (!own.reference.empty()) {
      FailAt(node, ": " + own.reference + " is not supported (it changes what the shapes draw)");
    }
    Affine map = parentMap;
    if (const std::optional<std::string_view> transform = Get(node, "transform")) {
      map = map.After(Read(node, "transform", [&] { return svg::ParseTransform(*transform); }));
    }
    if (IsShape(name)) return AddShape(node, name, map, style);
    if (name != "svg" && name != "g" && name != "a" && !style.visible &&
        !SetsVisibilityWithin(node)) {
      return;  // hidden, and nothing in it shows itself again
    }
    if (name == "line") {
      FailAt(node, " is not supported: a line has no fill, and only fills are drawn");
    }
    if (name != "svg" && name != "g" && name != "a") {
      FailAt(node,
             " is not supported (paths, rects, circles, ellipses, polygons and polylines "
             "with fills are)");
    }
    // The root's user space is the document's; a nested svg places its own.
    if (name == "svg" && depth > 1) map = map.After(Viewport(node));
    for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      const Namespaces childScope(*child, &scope);
      Walk(*child, childScope, map, style, depth + 1);
    }
  }

  // Whether an element below `node` sets its own visibility, which could
  // show it inside a hidden ancestor.
  static bool SetsVisibilityWithin(const Node &node) {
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

  // A style sheet could set any shape's fill: one that holds rules is
  // refused rather than ignored.
  void CheckStyleSheet(const Node &node) const {
    for (const Node *child = node.first_node(); child != nullptr; child = child->next_sibling()) {
      if (!svg::Trimmed({child->value(), child->value_size()}).empty()) {
        FailAt(node,
               " is not supported (style sheets are not read: give fills as attributes "
               "or in style attributes)");
      }
    }
  }

  // A nested svg's x and y, and the fit of its viewBox into its width and
  // height as its preserveAspectRatio asks.
  Affine Viewport(const Node &node) const {
    const Affine offset{1, 0, 0, 1, Length(node, "x"), Length(node, "y")};
    const std::optional<std::string_view> viewBox = Get(node, "viewBox");
    if (!viewBox) return offset;
    const std::optional<std::string_view> width = Get(node, "width");
    const std::optional<std::string_view> height = Get(node, "height");
    if (!width || !height) {
      FailAt(node, ": a nested svg with a viewBox needs its width and height");
    }
    const std::array<double, 4> box = Read(node, "viewBox", [&] {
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
    return offset.After(Fit(node, box, Length(node, "width"), Length(node, "height")));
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

  void AddShape(const Node &node, std::string_view name, const Affine &map, const Style &style) {
    if (!style.visible) return;
    const bool hasStroke = style.stroke != "none";
    if (style.fill.kind == Paint::Kind::None && !hasStroke) return;  // draws nothing
    if (hasStroke) {
      FailAt(node, " has a stroke (" + Excerpt(style.stroke) +
                       "), which is not supported: shapes are filled, never stroked");
    }
    const bool canHaveMarkers = name == "path" || name == "polygon" || name == "polyline";
    const bool markers =
        std::find(style.markers.begin(), style.markers.end(), true) != style.markers.end();
    if (canHaveMarkers && markers) {
      FailAt(node, ": markers are not supported");
    }
    if (canHaveMarkers && style.evenOdd) {
      FailAt(node, ": fill-rule evenodd is not supported (shapes are filled by the nonzero rule)");
    }
    svg::OutlineWriter out(map, segmentBudget_);
    Outline(node, name, out);
    if (!out.Draws()) return;
    if (shapes_.size() == kMaxSvgShapes) {
      FailAt(node, ": the file has more than " + std::to_string(kMaxSvgShapes) + " shapes");
    }
    const Colour colour =
        style.fill.kind == Paint::Kind::CurrentColour ? style.color : style.fill.colour;
    shapes_.push_back({out.TakeData(),
                       svg::ColourText(colour, colour.alpha * style.fillOpacity * style.opacity)});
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
  std::vector<char> buffer_;  // the text, zero-terminated, which RapidXML parses in place
  std::vector<PathShape> shapes_;
  std::size_t segmentBudget_ = kMaxSvgSegments;
};

}  // namespace

std::vector<PathShape> ImportSvg(std::string_view text, const std::string &origin) {
  return Importer(text, origin).Run();
}

}  // namespace kavro::host
