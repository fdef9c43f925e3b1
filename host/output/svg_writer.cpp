#include "host/output/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string_view>
#include <utility>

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

// What the file's head needs before any art is written: the drawn bounds
// for the viewBox, and which symbols have instances for the <defs>.
class SceneSurvey final : public ArtVisitor {
 public:
  explicit SceneSurvey(const SvgScene &scene) : scene_(scene), used_(scene.symbols.size()) {
    Walk(scene.art, *this);
    for (const Caption &caption : scene.captions) AddCaption(bounds_, caption);
  }

  void BeginLayer(std::string_view) override {}
  void Art(const ArtView &art) override {
    if (!ValidSymbolIndex(scene_, art.symbolIndex)) return;
    const auto index = static_cast<std::size_t>(art.symbolIndex);
    AddTransformedRect(bounds_, scene_.symbols[index].bounds, art.matrix);
    if (art.kind == ArtKind::Instance) used_[index] = true;
  }
  void EndLayer() override {}

  const Bounds &DrawnBounds() const { return bounds_; }
  const std::vector<bool> &UsedSymbols() const { return used_; }

 private:
  const SvgScene &scene_;
  Bounds bounds_;
  std::vector<bool> used_;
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

// `transform` is empty for a path drawn as it stands.
void AppendPath(std::string &out, const PathShape &shape, std::string_view indent,
                std::string_view transform) {
  out += indent;
  out += "<path d=\"";
  AppendXmlText(out, shape.pathData);
  out += '"';
  if (!shape.fill.empty()) {
    out += " fill=\"";
    AppendXmlText(out, shape.fill);
    out += '"';
  }
  if (!transform.empty()) {
    out += " transform=\"";
    out += transform;
    out += '"';
  }
  out += "/>\n";
}

void AppendSymbolDefinitions(std::string &out, const SvgScene &scene,
                             const std::vector<std::string> &ids, const std::vector<bool> &used) {
  out += "  <defs>\n";
  for (std::size_t i = 0; i < scene.symbols.size(); ++i) {
    if (!used[i]) continue;
    // The defining art sits where it was drawn in the document, so the
    // symbol must not clip what lies outside its default viewport.
    out += "    <symbol id=\"" + ids[i] + "\" overflow=\"visible\">\n";
    out += "      <title>";
    AppendXmlText(out, scene.symbols[i].name);
    out += "</title>\n";
    for (const PathShape &shape : scene.symbols[i].art) AppendPath(out, shape, "      ", "");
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
  LayerWriter(std::ostream &out, const SvgScene &scene, const std::vector<std::string> &ids)
      : out_(out), scene_(scene) {
    // Both spellings of the reference: SVG 2 readers take href, older ones
    // only xlink:href.
    for (const std::string &id : ids) {
      usePrefixes_.push_back("    <use href=\"#" + id + "\" xlink:href=\"#" + id +
                             "\" transform=\"matrix(");
    }
  }

  void BeginLayer(std::string_view title) override {
    line_ = "  <g inkscape:groupmode=\"layer\" id=\"layer-" + std::to_string(++layers_) +
            "\" inkscape:label=\"";
    AppendXmlText(line_, title);
    line_ += "\" transform=\"scale(1,-1)\">\n";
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
    for (const PathShape &shape : scene_.symbols[index].art) {
      AppendPath(line_, shape, "    ", transform_);
    }
    Put(out_, line_);
  }

  void EndLayer() override { out_ << "  </g>\n"; }

 private:
  std::ostream &out_;
  const SvgScene &scene_;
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

}  // namespace

void WriteSvg(std::ostream &out, const SvgScene &scene) {
  const std::vector<std::string> ids = SymbolIds(scene.symbols);
  const SceneSurvey survey(scene);
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  head +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" ";
  head += ViewBoxAttributes(survey.DrawnBounds()) + ">\n";
  AppendSymbolDefinitions(head, scene, ids, survey.UsedSymbols());
  Put(out, head);
  LayerWriter layers(out, scene, ids);
  Walk(scene.art, layers);
  std::string tail;
  AppendCaptions(tail, scene.captions);
  tail += "</svg>\n";
  Put(out, tail);
}

std::string WriteSvg(const SvgScene &scene) {
  std::ostringstream out;
  WriteSvg(out, scene);
  return std::move(out).str();
}

}  // namespace kavro::host
