#include "host/output/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "host/art_bounds.h"
#include "host/float_text.h"
#include "host/host.h"
#include "host/output/matrix_text.h"
#include "host/output/stream_text.h"
#include "host/output/xml_text.h"

namespace kavro::host {
namespace {

std::size_t CodePointCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

// Axis-aligned bounds in document coordinates, in double: a page around
// art at the edge of the float range is wider than any float.
class Bounds {
 public:
  void Add(double x, double y) {
    if (empty_) {
      left_ = right_ = x;
      bottom_ = top_ = y;
      empty_ = false;
      return;
    }
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    bottom_ = std::min(bottom_, y);
    top_ = std::max(top_, y);
  }
  bool Empty() const { return empty_; }
  double Left() const { return left_; }
  double Right() const { return right_; }
  double Bottom() const { return bottom_; }
  double Top() const { return top_; }

 private:
  bool empty_ = true;
  double left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
};

void AddTransformedRect(Bounds &bounds, const KvRect &rect, const KvMatrix &m) {
  for (const double x : {rect.left, rect.right}) {
    for (const double y : {rect.bottom, rect.top}) {
      bounds.Add(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
    }
  }
}

// A rough extent of a caption: glyphs about 0.6 em wide, rising one em above
// the baseline and a quarter below. Enough to keep captions inside the view.
void AddCaption(Bounds &bounds, const Caption &caption) {
  const double width = 0.6 * kCaptionFontSize * static_cast<double>(CodePointCount(caption.text));
  bounds.Add(caption.at.x, caption.at.y - 0.25 * kCaptionFontSize);
  bounds.Add(caption.at.x + width, caption.at.y + kCaptionFontSize);
}

bool ValidSymbolIndex(const SvgScene &scene, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < scene.symbols.size();
}

// Which symbols the art shows: through instances (their <symbol>), and at
// all (the definitions their art refers to).
struct SceneUse {
  std::vector<bool> instances;
  std::vector<bool> drawn;
};

// What the file's head needs before any art is written: the drawn bounds
// for the viewBox, and which symbols the <defs> hold.
class SceneSurvey final : public ArtVisitor {
 public:
  explicit SceneSurvey(const SvgScene &scene)
      : scene_(scene),
        use_{std::vector<bool>(scene.symbols.size()), std::vector<bool>(scene.symbols.size())} {
    Walk(scene.art, *this);
    for (const Caption &caption : scene.captions) AddCaption(bounds_, caption);
  }

  void BeginLayer(const LayerHead &) override {}
  void Art(const ArtView &art) override {
    if (!ValidSymbolIndex(scene_, art.symbolIndex)) return;
    const auto index = static_cast<std::size_t>(art.symbolIndex);
    AddTransformedRect(bounds_, scene_.symbols[index].bounds, art.matrix);
    if (art.kind == ArtKind::Instance) use_.instances[index] = true;
    use_.drawn[index] = true;
  }
  void EndLayer() override {}

  const Bounds &DrawnBounds() const { return bounds_; }
  const SceneUse &Use() const { return use_; }

 private:
  const SvgScene &scene_;
  Bounds bounds_;
  SceneUse use_;
};

// A number of the page as a float, as readers of SVG take it; a page no
// float can measure cannot be written.
std::string PageNumber(double value) {
  if (!(std::abs(value) <= std::numeric_limits<float>::max())) {
    throw HostError("the drawing is too large to write as SVG (its page spans more than " +
                    FloatText(std::numeric_limits<float>::max()) + " units)");
  }
  return FloatText(static_cast<float>(value));
}

// The viewBox in SVG's y-down space: the drawn bounds, flipped, with a margin
// of 5% of the larger side and at least 10 units.
std::string ViewBoxAttributes(const Bounds &bounds) {
  double left = -50, bottom = -50, right = 50, top = 50;
  if (!bounds.Empty()) {
    left = bounds.Left();
    right = bounds.Right();
    bottom = bounds.Bottom();
    top = bounds.Top();
  }
  const double margin = std::max(10.0, 0.05 * std::max(right - left, top - bottom));
  const std::string width = PageNumber(right - left + 2 * margin);
  const std::string height = PageNumber(top - bottom + 2 * margin);
  return "width=\"" + width + "\" height=\"" + height + "\" viewBox=\"" +
         PageNumber(left - margin) + " " + PageNumber(-(top + margin)) + " " + width + " " +
         height + "\"";
}

bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// One XML id per palette symbol: "symbol-" and the name with every character
// an id cannot hold made "_", numbered when two names come out the same.
std::vector<std::string> SymbolIds(const std::vector<Symbol> &symbols) {
  std::vector<std::string> ids;
  for (const Symbol &symbol : symbols) {
    std::string id = "symbol-";
    for (const char c : symbol.name) id += IsIdCharacter(c) ? c : '_';
    const std::string stem = id;
    for (int n = 2; std::find(ids.begin(), ids.end(), id) != ids.end(); ++n) {
      id = stem + "-" + std::to_string(n);
    }
    ids.push_back(id);
  }
  return ids;
}

std::string MatrixAttribute(const KvMatrix &m) {
  std::string text = "matrix(";
  MatrixText(" ").Append(text, m);
  return text + ')';
}

bool IsIdentity(const KvMatrix &m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

void AppendAttribute(std::string &out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendXmlText(out, value);
  out += '"';
}

void AppendNumberAttribute(std::string &out, std::string_view name, float value) {
  AppendAttribute(out, name, FloatText(value));
}

// The transform attribute of a node drawn under `outer` (the matrix of
// expanded art, empty for none): both, as one list, when both are there.
void AppendTransform(std::string &out, std::string_view outer, const std::optional<KvMatrix> &own) {
  const bool hasOwn = own && !IsIdentity(*own);
  if (outer.empty() && !hasOwn) return;
  std::string value(outer);
  if (hasOwn) value += (outer.empty() ? "" : " ") + MatrixAttribute(*own);
  out += " transform=\"";
  out += value;
  out += '"';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// A colour text split into its colour and its opacity, for readers that take
// no alpha in a colour: "#rrggbbaa" and "#rgba" give their alpha, any other
// text an opacity of 1 and itself.
struct SplitColour {
  std::string colour;
  float opacity;
};
SplitColour SplitAlpha(const std::string &text) {
  const bool hex = !text.empty() && text[0] == '#';
  if (hex && text.size() == 9) {
    return {text.substr(0, 7),
            static_cast<float>(HexValue(text[7]) * 16 + HexValue(text[8])) / 255};
  }
  if (hex && text.size() == 5)
    return {text.substr(0, 4), static_cast<float>(HexValue(text[4])) / 15};
  if (text == "transparent") return {"#000000", 0};
  return {text, 1};
}

// The colour as an alpha mask reads it, for a luminance mask: white with the
// colour's own opacity.
std::string WhiteOf(const std::string &text) {
  const SplitColour split = SplitAlpha(text);
  if (split.opacity == 1) return "#ffffff";
  constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned>(std::lround(split.opacity * 255));
  return std::string("#ffffff") + kHex[byte >> 4] + kHex[byte & 15];
}

// The dash array as every reader draws it: a list of odd length is the list
// twice, as SVG reads it; one that adds up to nothing draws a solid line.
std::string DashText(const std::vector<float> &dashes) {
  float sum = 0;
  for (const float dash : dashes) sum += dash;
  if (!(sum > 0)) return {};
  std::string text;
  const std::size_t count = dashes.size() % 2 == 0 ? dashes.size() : 2 * dashes.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    AppendFloatText(text, dashes[i % dashes.size()]);
  }
  return text;
}

class ArtDefinitions;
// Writes art as SVG elements at `indent`. `outer` is the matrix of expanded
// art, empty for art drawn as it stands; `white` is the art of an alpha
// mask, written as the luminance mask that hides the same.
void AppendArt(std::string &out, const ArtTree &art, const ArtDefinitions &defs,
               std::string_view indent, std::string_view outer, bool white);

// The <defs> that art needs beyond its shapes (gradients, clips, masks,
// blurs), each written once with an id of its own, and the ids the art's
// elements refer to them by. Ids are the symbol's id, a dot (which no
// symbol's id holds) and a number.
class ArtDefinitions {
 public:
  void Define(std::string &out, const ArtTree &art, const std::string &symbolId) {
    prefix_ = symbolId + '.';
    Tree(out, art, false);
  }

  const std::string &PaintId(const ArtPaint &paint) const { return ids_.at(&paint); }
  const std::string &ClipId(const ArtClip &clip) const { return ids_.at(&clip); }
  const std::string &MaskId(const ArtMask &mask) const { return ids_.at(&mask); }
  const std::string &BlurId(const ArtGroup &group) const { return ids_.at(&group.blur); }

 private:
  void Tree(std::string &out, const ArtTree &art, bool white) {
    for (const ArtNode &node : art) {
      if (const PathShape *shape = node.Shape()) {
        Paint(out, shape->fill, white);
        Paint(out, shape->stroke.paint, white);
        continue;
      }
      const ArtGroup &group = *node.Group();
      for (const ArtClip *clip = group.clip ? &*group.clip : nullptr; clip != nullptr;
           clip = clip->clip.get()) {
        Clip(out, *clip);
      }
      if (group.mask) Mask(out, *group.mask);
      if (group.blur > 0) Blur(out, group);
      Tree(out, group.children, white);
    }
  }

  // Whether `key` still needs its definition, and its new id if so.
  bool NewId(const void *key, const char *kind) {
    if (ids_.count(key) != 0) return false;
    ids_[key] = prefix_ + kind + '-' + std::to_string(++count_);
    return true;
  }

  void Paint(std::string &out, const ArtPaint &paint, bool white) {
    if (paint.kind() != ArtPaint::Kind::Gradient || !NewId(&paint, "paint")) return;
    const ArtGradient &g = paint.Gradient();
    const bool linear = g.kind == GradientKind::Linear;
    out += linear ? "    <linearGradient" : "    <radialGradient";
    AppendAttribute(out, "id", ids_[&paint]);
    AppendAttribute(
        out, "gradientUnits",
        g.units == GradientUnits::UserSpaceOnUse ? "userSpaceOnUse" : "objectBoundingBox");
    if (linear) {
      for (const auto &[name, value] :
           {std::pair{"x1", g.x1}, {"y1", g.y1}, {"x2", g.x2}, {"y2", g.y2}}) {
        AppendNumberAttribute(out, name, value);
      }
    } else {
      for (const auto &[name, value] :
           {std::pair{"cx", g.cx}, {"cy", g.cy}, {"r", g.r}, {"fx", g.fx}, {"fy", g.fy}}) {
        AppendNumberAttribute(out, name, value);
      }
    }
    // The focal radius is SVG 2's: written only where it is not SVG 1.1's 0.
    if (!linear && g.fr != 0) AppendNumberAttribute(out, "fr", g.fr);
    if (g.spread != SpreadMethod::Pad) {
      AppendAttribute(out, "spreadMethod",
                      g.spread == SpreadMethod::Reflect ? "reflect" : "repeat");
    }
    if (!IsIdentity(g.transform)) {
      AppendAttribute(out, "gradientTransform", MatrixAttribute(g.transform));
    }
    out += ">\n";
    for (const GradientStop &stop : g.stops) {
      const SplitColour colour = SplitAlpha(white ? WhiteOf(stop.color) : stop.color);
      out += "      <stop";
      AppendNumberAttribute(out, "offset", stop.offset);
      AppendAttribute(out, "stop-color", colour.colour);
      if (colour.opacity != 1) AppendNumberAttribute(out, "stop-opacity", colour.opacity);
      out += "/>\n";
    }
    out += linear ? "    </linearGradient>\n" : "    </radialGradient>\n";
  }

  void Clip(std::string &out, const ArtClip &clip) {
    if (!NewId(&clip, "clip")) return;
    out += "    <clipPath";
    AppendAttribute(out, "id", ids_[&clip]);
    out += " clipPathUnits=\"userSpaceOnUse\">\n";
    for (const ClipShape &shape : clip.shapes) {
      out += "      <path";
      AppendAttribute(out, "d", shape.pathData);
      if (shape.clipRule == FillRule::EvenOdd) out += " clip-rule=\"evenodd\"";
      AppendTransform(out, "", shape.transform);
      out += "/>\n";
    }
    out += "    </clipPath>\n";
  }

  void Mask(std::string &out, const ArtMask &mask) {
    if (!NewId(&mask, "mask")) return;
    // What the mask's art refers to comes first.
    const bool white = mask.type == MaskType::Alpha;
    Tree(out, mask.art, white);
    out += "    <mask";
    AppendAttribute(out, "id", ids_[&mask]);
    out += " maskUnits=\"userSpaceOnUse\" maskContentUnits=\"userSpaceOnUse\"";
    const char *names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) AppendNumberAttribute(out, names[i], mask.region[i]);
    out += ">\n";
    AppendArt(out, mask.art, *this, "      ", "", white);
    out += "    </mask>\n";
  }

  // The filter's region is where the blurred children reach, three standard
  // deviations around them, in the group's coordinates: the default region
  // (a tenth of the children's size around them) would cut a wide blur off.
  void Blur(std::string &out, const ArtGroup &group) {
    if (!NewId(&group.blur, "blur")) return;
    const PathRect extent = ArtOutline(group.children, "").Extent(Widened(kIdentityMatrix));
    const double reach = 3.0 * group.blur;
    const bool empty = extent.left > extent.right;
    out += "    <filter";
    AppendAttribute(out, "id", ids_[&group.blur]);
    out += " filterUnits=\"userSpaceOnUse\"";
    AppendNumberAttribute(out, "x", empty ? 0 : static_cast<float>(extent.left - reach));
    AppendNumberAttribute(out, "y", empty ? 0 : static_cast<float>(extent.bottom - reach));
    AppendNumberAttribute(out, "width",
                          empty ? 0 : static_cast<float>(extent.right - extent.left + 2 * reach));
    AppendNumberAttribute(out, "height",
                          empty ? 0 : static_cast<float>(extent.top - extent.bottom + 2 * reach));
    out += " color-interpolation-filters=\"sRGB\">\n      <feGaussianBlur";
    AppendNumberAttribute(out, "stdDeviation", group.blur);
    out += "/>\n    </filter>\n";
  }

  std::string prefix_;
  std::size_t count_ = 0;
  std::map<const void *, std::string> ids_;
};

void AppendPaint(std::string &out, const char *name, const ArtPaint &paint,
                 const ArtDefinitions &defs, bool white) {
  switch (paint.kind()) {
    case ArtPaint::Kind::None:
      return AppendAttribute(out, name, "none");
    case ArtPaint::Kind::Gradient:
      return AppendAttribute(out, name, "url(#" + defs.PaintId(paint) + ")");
    default:
      return AppendAttribute(out, name, white ? WhiteOf(paint.Colour()) : paint.Colour());
  }
}

void AppendStroke(std::string &out, const ArtStroke &stroke, const ArtDefinitions &defs,
                  bool white) {
  const ArtStroke plain;
  AppendPaint(out, "stroke", stroke.paint, defs, white);
  if (stroke.width != plain.width) AppendNumberAttribute(out, "stroke-width", stroke.width);
  if (stroke.cap != plain.cap) {
    AppendAttribute(out, "stroke-linecap", stroke.cap == LineCap::Round ? "round" : "square");
  }
  if (stroke.join != plain.join) {
    AppendAttribute(out, "stroke-linejoin", stroke.join == LineJoin::Round ? "round" : "bevel");
  }
  if (stroke.miterLimit != plain.miterLimit) {
    AppendNumberAttribute(out, "stroke-miterlimit", stroke.miterLimit);
  }
  const std::string dashes = DashText(stroke.dashes);
  if (!dashes.empty()) {
    AppendAttribute(out, "stroke-dasharray", dashes);
    if (stroke.dashOffset != 0) AppendNumberAttribute(out, "stroke-dashoffset", stroke.dashOffset);
  }
}

// A shape as a <path>. Only what differs from SVG's defaults is written, so
// that a plain shape is its path data, its fill and its matrix.
void AppendShape(std::string &out, const PathShape &shape, const ArtDefinitions &defs,
                 std::string_view indent, std::string_view outer, bool white) {
  out += indent;
  out += "<path d=\"";
  AppendXmlText(out, shape.pathData);
  out += '"';
  const bool blackByDefault =
      shape.fill.kind() == ArtPaint::Kind::Colour && shape.fill.Colour().empty();
  if (!blackByDefault || white) AppendPaint(out, "fill", shape.fill, defs, white);
  if (shape.fillRule == FillRule::EvenOdd) out += " fill-rule=\"evenodd\"";
  if (!shape.stroke.paint.IsNone()) AppendStroke(out, shape.stroke, defs, white);
  AppendTransform(out, outer, shape.transform);
  out += "/>\n";
}

// A group as <g> elements. SVG applies an element's filter first, then its
// clip, mask and opacity, as the art means them; each further clip of the
// clip is a group of its own inside, and the filter goes on the innermost
// group so that it still comes first.
void AppendGroup(std::string &out, const ArtGroup &group, const ArtDefinitions &defs,
                 std::string_view indent, std::string_view outer, bool white) {
  std::vector<const ArtClip *> clips;
  for (const ArtClip *clip = group.clip ? &*group.clip : nullptr; clip != nullptr;
       clip = clip->clip.get()) {
    clips.push_back(clip);
  }
  std::string inner(indent);
  out += inner + "<g";
  AppendTransform(out, outer, group.transform);
  if (group.opacity != 1) AppendNumberAttribute(out, "opacity", group.opacity);
  if (group.mask) AppendAttribute(out, "mask", "url(#" + defs.MaskId(*group.mask) + ")");
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (i > 0) {
      inner += "  ";
      out += ">\n" + inner + "<g";
    }
    AppendAttribute(out, "clip-path", "url(#" + defs.ClipId(*clips[i]) + ")");
  }
  if (group.blur > 0) AppendAttribute(out, "filter", "url(#" + defs.BlurId(group) + ")");
  out += ">\n";
  AppendArt(out, group.children, defs, inner + "  ", "", white);
  while (inner.size() > indent.size()) {
    out += inner + "</g>\n";
    inner.resize(inner.size() - 2);
  }
  out += inner + "</g>\n";
}

void AppendArt(std::string &out, const ArtTree &art, const ArtDefinitions &defs,
               std::string_view indent, std::string_view outer, bool white) {
  for (const ArtNode &node : art) {
    if (const PathShape *shape = node.Shape()) {
      AppendShape(out, *shape, defs, indent, outer, white);
    } else {
      AppendGroup(out, *node.Group(), defs, indent, outer, white);
    }
  }
}

void AppendSymbolDefinitions(std::string &out, const SvgScene &scene,
                             const std::vector<std::string> &ids, const SceneUse &use,
                             std::vector<ArtDefinitions> &definitions) {
  out += "  <defs>\n";
  for (std::size_t i = 0; i < scene.symbols.size(); ++i) {
    if (use.drawn[i]) definitions[i].Define(out, scene.symbols[i].art, ids[i]);
    if (!use.instances[i]) continue;
    // The defining art sits where it was drawn in the document, so the
    // symbol must not clip what lies outside its default viewport.
    out += "    <symbol id=\"" + ids[i] + "\" overflow=\"visible\">\n";
    out += "      <title>";
    AppendXmlText(out, scene.symbols[i].name);
    out += "</title>\n";
    AppendArt(out, scene.symbols[i].art, definitions[i], "      ", "", false);
    out += "    </symbol>\n";
  }
  out += "  </defs>\n";
}

// Each layer is a group of the root, as editors write their layers: one
// nested in another group would read as a sublayer of an unnamed object.
// Document space is y up and SVG's is y down, so every layer carries the
// flip; nothing else in the file flips. The symbols' defining art is in
// document space too, and the flip reaches it through the <use>.
//
// Each element is put together in one reused line and written whole.
class LayerWriter final : public ArtVisitor {
 public:
  LayerWriter(std::ostream &out, const SvgScene &scene, const std::vector<std::string> &ids,
              const std::vector<ArtDefinitions> &definitions)
      : out_(out), scene_(scene), definitions_(definitions) {
    // Both spellings of the reference: SVG 2 readers take href, older ones
    // only xlink:href.
    for (const std::string &id : ids) {
      usePrefixes_.push_back("    <use href=\"#" + id + "\" xlink:href=\"#" + id +
                             "\" transform=\"matrix(");
    }
  }

  void BeginLayer(const LayerHead &layer) override {
    line_ = "  <g inkscape:groupmode=\"layer\" id=\"layer-" + std::to_string(++layers_) +
            "\" inkscape:label=\"";
    AppendXmlText(line_, layer.title);
    line_ += "\" transform=\"scale(1,-1)\"";
    // As editors write them: a hidden layer is not displayed, a locked one
    // is insensitive to the mouse (in the namespace of the editors that
    // read it, declared where it is used).
    if (layer.hidden) line_ += " style=\"display:none\"";
    if (layer.locked) {
      line_ +=
          " xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\""
          " sodipodi:insensitive=\"true\"";
    }
    line_ += ">\n";
    Put(out_, line_);
  }

  void Art(const ArtView &art) override {
    if (!ValidSymbolIndex(scene_, art.symbolIndex)) return;
    const auto index = static_cast<std::size_t>(art.symbolIndex);
    if (art.kind == ArtKind::Instance) {
      line_ = usePrefixes_[index];
      matrixText_.Append(line_, art.matrix);
      line_ += ")\"/>\n";
      Put(out_, line_);
      return;
    }
    transform_ = "matrix(";
    matrixText_.Append(transform_, art.matrix);
    transform_ += ')';
    line_.clear();
    AppendArt(line_, scene_.symbols[index].art, definitions_[index], "    ", transform_, false);
    Put(out_, line_);
  }

  void EndLayer() override { out_ << "  </g>\n"; }

 private:
  std::ostream &out_;
  const SvgScene &scene_;
  const std::vector<ArtDefinitions> &definitions_;
  std::vector<std::string> usePrefixes_;  // per symbol, a <use> up to its numbers
  std::size_t layers_ = 0;
  std::string line_;
  std::string transform_;
  MatrixText matrixText_{" "};
};

void AppendCaptions(std::string &out, const std::vector<Caption> &captions) {
  if (captions.empty()) return;
  // Outside the flipped layers, so the text reads upright: y is negated here.
  out += "  <g id=\"captions\" font-family=\"sans-serif\" font-size=\"" +
         FloatText(kCaptionFontSize) + "\" fill=\"#333\">\n";
  for (const Caption &caption : captions) {
    out += "    <text x=\"" + FloatText(caption.at.x) + "\" y=\"" + FloatText(-caption.at.y) +
           "\">" + XmlText(caption.text) + "</text>\n";
  }
  out += "  </g>\n";
}

// The document script in the root's metadata, escaped so that it stays on
// one line: a reader that leaves it out sees the file as it is without it.
void AppendDocumentScript(std::string &out, std::string_view script) {
  if (script.empty()) return;
  out += "  <metadata><kavro:script xmlns:kavro=\"";
  out += kDocumentNamespace;
  out += "\">";
  AppendXmlCharacterData(out, script);
  out += "</kavro:script></metadata>\n";
}

}  // namespace

void WriteSvg(std::ostream &out, const SvgScene &scene, std::string_view documentScript) {
  const std::vector<std::string> ids = SymbolIds(scene.symbols);
  const SceneSurvey survey(scene);
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  head +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" ";
  head += ViewBoxAttributes(survey.DrawnBounds()) + ">\n";
  AppendDocumentScript(head, documentScript);
  std::vector<ArtDefinitions> definitions(scene.symbols.size());
  AppendSymbolDefinitions(head, scene, ids, survey.Use(), definitions);
  Put(out, head);
  LayerWriter layers(out, scene, ids, definitions);
  Walk(scene.art, layers);
  std::string tail;
  AppendCaptions(tail, scene.captions);
  tail += "</svg>\n";
  Put(out, tail);
}

std::string WriteSvg(const SvgScene &scene, std::string_view documentScript) {
  std::ostringstream out;
  WriteSvg(out, scene, documentScript);
  return std::move(out).str();
}

}  // namespace kavro::host
