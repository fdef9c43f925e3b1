// The small languages inside SVG attribute values, as the SVG importer reads
// them: numbers, lengths, transform lists, colours. Each reader throws
// SvgValueError with what is wrong in the value; the importer adds the file,
// the element and the attribute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/path_data.h"

namespace kavro::host::svg {

// A fault in one attribute value; what() says what is wrong ("unexpected 'x'
// at offset 4").
class SvgValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An affine map (x, y) -> (a x + c y + e, b x + d y + f), as SVG's matrix().
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  PathPoint Map(PathPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This map after `first`: the result maps p to this->Map(first.Map(p)).
  Affine After(const Affine &first) const;
};

// Reads the numbers of SVG's grammar from a text: "1.5.5" is 1.5 and .5,
// "10-5" is 10 and -5, separated by white space and at most one comma.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t Offset() const { return pos_; }
  char Peek() const { return text_[pos_]; }
  void Advance() { ++pos_; }
  void SkipSpace();
  // White space with at most one comma in it.
  void SkipSeparator();
  bool AtNumber() const;
  // The number here; throws for none, or for one beyond the range of a double.
  double Number();
  // An arc's flag: one character, '0' or '1', which needs no separator.
  bool Flag();
  // The fault "unexpected 'x' at offset N" (or the end of the text) here.
  [[noreturn]] void Unexpected() const;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A length in user units: a number with no unit, px, pt, pc, mm, cm or in.
// Percentages and font-relative units are refused: no viewport or font is at
// hand to resolve them.
double ParseLength(std::string_view text);

// A number alone ("0.5"), or a percentage ("50%") when `percentAllowed`.
double ParseNumber(std::string_view text, bool percentAllowed = false);

// A transform list: matrix, translate, scale, rotate (with or without its
// centre), skewX and skewY, in any number, applied right to left as SVG
// composes them.
Affine ParseTransform(std::string_view text);

// A colour with its alpha in [0, 1].
struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  double alpha = 1;
};

// A CSS colour: #rgb, #rgba, #rrggbb, #rrggbbaa, rgb()/rgba() of numbers or
// percentages, a named colour, "transparent". Case-insensitive. Empty for
// anything else.
std::optional<Colour> ParseColour(std::string_view text);

// "#rrggbb", or "#rrggbbaa" when `alpha` (in [0, 1]) is below 1.
std::string ColourText(const Colour &colour, double alpha);

// `text` without the white space around it.
std::string_view Trimmed(std::string_view text);

// Whether two texts are equal ignoring ASCII case.
bool SameWord(std::string_view a, std::string_view b);

}  // namespace kavro::host::svg
