/*
 * Parses the text of SVG attribute values: numbers, lengths in absolute units, transform lists and
 * colours, and writes colours back as hex text. NumberScanner keeps the text and a read position;
 * the other parsers walk it and throw SvgValueError through Unexpected, which names the offset
 * where reading stopped. ParseTransform reads each function's name and arguments, has
 * TransformFunction check the count and build its map, and folds the maps together with
 * Affine::After. ParseColour picks the hex, functional or keyword reader by the text's first
 * character or the presence of '('.
 */
#include "host/svg_import_syntax.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <vector>

#include "host/safe_text.h"
#include "portable/float_chars.h"

namespace kavro::host::svg {
namespace {

constexpr double kPi = 3.14159265358979323846;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII only and independent of the locale; every other byte comes back unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// rgb packs red, green and blue one byte each, red highest, as FromRgb unpacks it.
struct NamedColour {
  const char *name;
  uint32_t rgb;
};

// The CSS colour keywords, sorted by name.
constexpr std::array<NamedColour, 148> kNamedColours{{
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
}};

// Red comes from bits 16 to 23 and green from bits 8 to 15; the casts drop the higher bits. Alpha
// is 1, fully opaque.
Colour FromRgb(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb), 1.0};
}

// Lowercases a copy so keywords match in any case. The comparator is true while an entry sorts
// before the key, so lower_bound finds the first entry not below it, and the equality test rejects
// near misses. The binary search needs kNamedColours to stay in byte order; an entry out of place
// could be missed.
std::optional<Colour> NamedColourOf(std::string_view text) {
  std::string name(text);
  std::transform(name.begin(), name.end(), name.begin(), Lower);
  if (name == "transparent") return Colour{0, 0, 0, 0.0};
  const auto at = std::lower_bound(
      kNamedColours.begin(), kNamedColours.end(), name,
      [](const NamedColour &entry, const std::string &key) { return key.compare(entry.name) > 0; });
  if (at == kNamedColours.end() || name != at->name) return std::nullopt;
  return FromRgb(at->rgb);
}

// Returns -1 for any character that is not a hex digit, which the caller treats as failure.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  c = Lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// #rgb, #rgba, #rrggbb or #rrggbbaa.
std::optional<Colour> HexColour(std::string_view digits) {
  // Short forms take one digit per channel and long forms two; alpha stays 255 (opaque) when only
  // three channels are given.
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const std::size_t width = n <= 4 ? 1 : 2;
  std::array<int, 4> channel{0, 0, 0, 255};
  for (std::size_t i = 0; i < n / width; ++i) {
    int value = 0;
    for (std::size_t j = 0; j < width; ++j) {
      const int digit = HexValue(digits[i * width + j]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    // A single digit times 17 repeats it: "f80" gives 255, 136, 0. In "#ff000080" the alpha byte
    // is 128, so alpha is 128 / 255, about 0.502.
    channel[i] = width == 1 ? value * 17 : value;
  }
  return Colour{static_cast<uint8_t>(channel[0]), static_cast<uint8_t>(channel[1]),
                static_cast<uint8_t>(channel[2]), channel[3] / 255.0};
}

// Clamps before rounding: 300 gives 255, -5 gives 0, and 127.5 gives 128, as lround rounds halves
// away from zero.
uint8_t Channel(double value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// rgb(r, g, b) and rgba(r, g, b, a), the channels as numbers from 0 to 255
// or as percentages, the alpha as a number from 0 to 1 or a percentage.
std::optional<Colour> FunctionalColour(std::string_view text) {
  // The text must hold '(' and end in ')'. Both rgb and rgba accept three or four arguments.
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
  const std::string_view name = Trimmed(text.substr(0, open));
  if (!SameWord(name, "rgb") && !SameWord(name, "rgba")) return std::nullopt;
  std::string_view arguments = text.substr(open + 1, text.size() - open - 2);
  std::array<double, 4> values{0, 0, 0, 1};
  std::size_t count = 0;
  // Splits on commas; a fifth argument, or one that does not parse, rejects the whole colour.
  while (!Trimmed(arguments).empty()) {
    const std::size_t comma = arguments.find(',');
    const std::string_view argument = Trimmed(arguments.substr(0, comma));
    if (count == values.size()) return std::nullopt;
    try {
      // ParseNumber has already divided a percentage by 100, so 50% comes back as 0.5. A channel
      // then scales it to 127.5, which Channel rounds to 128; an alpha keeps 0.5.
      const double value = ParseNumber(argument, true);
      const bool percent = argument.back() == '%';
      values[count] = count < 3 && percent ? value * 255.0 : value;
    } catch (const SvgValueError &) {
      return std::nullopt;
    }
    ++count;
    if (comma == std::string_view::npos) break;
    arguments.remove_prefix(comma + 1);
  }
  // With only three arguments the alpha keeps its starting value of 1.
  if (count < 3) return std::nullopt;
  return Colour{Channel(values[0]), Channel(values[1]), Channel(values[2]),
                std::clamp(values[3], 0.0, 1.0)};
}

// The unit factors of absolute lengths, in user units (CSS pixels).
std::optional<double> UnitFactor(std::string_view unit) {
  struct Unit {
    const char *name;
    double factor;
  };
  // The empty name is a bare number. One inch is 96 user units, so "12pt" is 16 and "2.54cm" is
  // 96. SameWord makes "MM" match as well.
  static constexpr std::array<Unit, 7> kUnits{{{"", 1.0},
                                               {"px", 1.0},
                                               {"pt", 96.0 / 72.0},
                                               {"pc", 16.0},
                                               {"mm", 96.0 / 25.4},
                                               {"cm", 96.0 / 2.54},
                                               {"in", 96.0}}};
  for (const Unit &known : kUnits) {
    if (SameWord(unit, known.name)) return known.factor;
  }
  return std::nullopt;
}

// One transform function's arguments, between its parentheses.
std::vector<double> TransformArguments(NumberScanner &scanner) {
  // Reads numbers split by spaces or a comma up to ')' and consumes it; any other character
  // throws. An empty list is returned as is, for TransformFunction to judge by count.
  std::vector<double> values;
  scanner.SkipSpace();
  while (scanner.AtNumber()) {
    values.push_back(scanner.Number());
    scanner.SkipSeparator();
  }
  if (scanner.AtEnd() || scanner.Peek() != ')') scanner.Unexpected();
  scanner.Advance();
  return values;
}

double Radians(double degrees) { return degrees * kPi / 180.0; }

// A turn by `degrees`: quarter turns exactly, so that rotate(90) leaves no
// 6e-17 behind in the coordinates.
Affine Turn(double degrees) {
  // When degrees is a whole number of quarter turns, exact cosines and sines come from the table.
  const double quarters = degrees / 90.0;
  if (quarters == std::floor(quarters) && std::abs(quarters) < 1e15) {
    static constexpr std::array<std::array<double, 2>, 4> kQuarterTurns{
        {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // fmod keeps the sign of quarters, so adding 4 before the modulo maps -90 (quarters -1) to
    // index 3: cosine 0, sine -1.
    const auto &[cosine, sine] =
        kQuarterTurns[static_cast<std::size_t>(std::fmod(quarters, 4.0) + 4) % 4];
    // Laid out as a, b, c, d, e, f, which After applies as x' = a x + c y + e and y' = b x + d y +
    // f. So rotate(90) maps (1, 0) to (0, 1).
    return {cosine, sine, -sine, cosine, 0, 0};
  }
  const double cosine = std::cos(Radians(degrees)), sine = std::sin(Radians(degrees));
  return {cosine, sine, -sine, cosine, 0, 0};
}

// The map of one transform function.
Affine TransformFunction(std::string_view name, const std::vector<double> &v, std::size_t offset) {
  const std::size_t n = v.size();
  // Declared to return Affine so it can sit in the conditional expressions below, but it always
  // throws.
  const auto fail = [&](const char *counts) -> Affine {
    throw SvgValueError(std::string(name) + "() at offset " + std::to_string(offset) + " takes " +
                        counts + " numbers, not " + std::to_string(n));
  };
  // Function names are compared exactly, so "Rotate" or "MATRIX" falls through to the
  // unknown-transform error.
  if (name == "matrix") return n == 6 ? Affine{v[0], v[1], v[2], v[3], v[4], v[5]} : fail("6");
  if (name == "translate") {
    // A missing ty is 0; for scale, a missing sy repeats sx.
    return n == 1 || n == 2 ? Affine{1, 0, 0, 1, v[0], n == 2 ? v[1] : 0} : fail("1 or 2");
  }
  if (name == "scale")
    return n == 1 || n == 2 ? Affine{v[0], 0, 0, n == 2 ? v[1] : v[0], 0, 0} : fail("1 or 2");
  if (name == "rotate") {
    if (n != 1 && n != 3) return fail("1 or 3");
    const Affine turn = Turn(v[0]);
    if (n == 1) return turn;
    // About (cx, cy): move the centre to the origin, turn, move it back.
    return Affine{1, 0, 0, 1, v[1], v[2]}.After(turn.After(Affine{1, 0, 0, 1, -v[1], -v[2]}));
  }
  // The tangent lands in c, so x' = x + tan(angle) y; skewY puts it in b instead.
  if (name == "skewX") return n == 1 ? Affine{1, 0, std::tan(Radians(v[0])), 1, 0, 0} : fail("1");
  if (name == "skewY") return n == 1 ? Affine{1, std::tan(Radians(v[0])), 0, 1, 0, 0} : fail("1");
  throw SvgValueError("unknown transform '" + Excerpt(name) + "' at offset " +
                      std::to_string(offset));
}

}  // namespace

// The map that applies `first` and then this one. For example, translate(10, 0).After(scale(2))
// maps (1, 0) to (12, 0).
Affine Affine::After(const Affine &first) const {
  return {a * first.a + c * first.b, b * first.a + d * first.b,     a * first.c + c * first.d,
          b * first.c + d * first.d, a * first.e + c * first.f + e, b * first.e + d * first.f + f};
}

void NumberScanner::SkipSpace() {
  while (!AtEnd() && IsSpace(Peek())) ++pos_;
}

// Takes at most one comma with optional space around it. In "1,,2" the second comma stays, so
// AtNumber is false there.
void NumberScanner::SkipSeparator() {
  SkipSpace();
  if (!AtEnd() && Peek() == ',') {
    ++pos_;
    SkipSpace();
  }
}

// Looks only at the first character, so a lone "-" or "." passes here, and Number then throws for
// the missing digits.
bool NumberScanner::AtNumber() const {
  if (AtEnd()) return false;
  const char c = Peek();
  return IsDigit(c) || c == '-' || c == '+' || c == '.';
}

// Reads an optional sign, digits, an optional fraction and an optional exponent, with at least one
// digit before the exponent. It stops at a second point, so "1.5.5" reads 1.5 and leaves ".5" as
// the next number.
double NumberScanner::Number() {
  const std::size_t start = pos_;
  if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
  std::size_t digits = 0;
  while (!AtEnd() && IsDigit(Peek())) ++pos_, ++digits;
  if (!AtEnd() && Peek() == '.') {
    ++pos_;
    while (!AtEnd() && IsDigit(Peek())) ++pos_, ++digits;
  }
  // Rewinds so that the error names where the number began.
  if (digits == 0) {
    pos_ = start;
    Unexpected();
  }
  // The exponent is taken only when a digit follows, so "2em" reads 2 and leaves "em" for a unit
  // check.
  if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
    std::size_t exponent = pos_ + 1;
    if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
    if (exponent < text_.size() && IsDigit(text_[exponent])) {
      pos_ = exponent;
      while (!AtEnd() && IsDigit(Peek())) ++pos_;
    }
  }
  std::string_view number = text_.substr(start, pos_ - start);
  // The converter is given only an optional minus sign, never a leading plus.
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  const auto result = portable::FromChars(number.data(), number.data() + number.size(), value);
  // A conversion error, or a value that overflows to infinity such as "1e400", throws rather than
  // returning.
  if (result.ec != std::errc() || !std::isfinite(value)) {
    throw SvgValueError("the number '" + Excerpt(text_.substr(start, pos_ - start)) +
                        "' at offset " + std::to_string(start) + " is out of range");
  }
  return value;
}

// Exactly one character, '0' or '1', so packed flags such as "01" are read as two flags.
bool NumberScanner::Flag() {
  if (AtEnd() || (Peek() != '0' && Peek() != '1')) Unexpected();
  return text_[pos_++] == '1';
}

// Always throws; at the end of the text the message cannot name a character.
void NumberScanner::Unexpected() const {
  if (AtEnd()) throw SvgValueError("the value ends too early");
  throw SvgValueError("unexpected '" + Excerpt(text_.substr(pos_, 1)) + "' at offset " +
                      std::to_string(pos_));
}

// Returns a narrower view into the same text, without copying.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII letters compare without regard to case; texts of different lengths never match.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// The whole trimmed text must be one number: "50%" gives 0.5. When percentages are not allowed, a
// '%' stays and Unexpected reports it.
double ParseNumber(std::string_view text, bool percentAllowed) {
  text = Trimmed(text);
  const bool percent = percentAllowed && !text.empty() && text.back() == '%';
  if (percent) text.remove_suffix(1);
  NumberScanner scanner(text);
  const double value = scanner.Number();
  if (!scanner.AtEnd()) scanner.Unexpected();
  return percent ? value / 100.0 : value;
}

// Whatever directly follows the number is the unit, so "10 mm" fails, because " mm" with its
// leading space matches no entry.
double ParseLength(std::string_view text) {
  text = Trimmed(text);
  NumberScanner scanner(text);
  const double value = scanner.Number();
  const std::string_view unit = text.substr(scanner.Offset());
  const std::optional<double> factor = UnitFactor(unit);
  if (!factor) {
    throw SvgValueError("the unit '" + Excerpt(unit) +
                        "' is not supported (lengths are numbers, px, pt, pc, mm, cm or in)");
  }
  return value * *factor;
}

Affine ParseTransform(std::string_view text) {
  NumberScanner scanner(text);
  Affine result;
  scanner.SkipSpace();
  while (!scanner.AtEnd()) {
    const std::size_t start = scanner.Offset();
    // OR-ing 0x20 lowercases ASCII letters, so the name is the run of letters in either case.
    while (!scanner.AtEnd() && ((scanner.Peek() | 0x20) >= 'a' && (scanner.Peek() | 0x20) <= 'z')) {
      scanner.Advance();
    }
    if (scanner.Offset() == start) scanner.Unexpected();
    const std::string_view name = text.substr(start, scanner.Offset() - start);
    scanner.SkipSpace();
    if (scanner.AtEnd() || scanner.Peek() != '(') scanner.Unexpected();
    scanner.Advance();
    // Each function applies before those written to its left.
    result = result.After(TransformFunction(name, TransformArguments(scanner), start));
    // Spaces or one comma may separate functions.
    scanner.SkipSeparator();
  }
  return result;
}

// Empty text, a bad form or an unknown keyword all give nullopt rather than throwing.
std::optional<Colour> ParseColour(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') return HexColour(text.substr(1));
  if (text.find('(') != std::string_view::npos) return FunctionalColour(text);
  return NamedColourOf(text);
}

// Writes lowercase "#rrggbb". The opacity comes from `alpha`, not from the colour, and its byte is
// appended only when it rounds below 255: 0.5 becomes 128, written "80".
std::string ColourText(const Colour &colour, double alpha) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  const auto append = [&](uint8_t value) {
    text += kDigits[value >> 4];
    text += kDigits[value & 15];
  };
  append(colour.red);
  append(colour.green);
  append(colour.blue);
  const uint8_t opacity = Channel(std::clamp(alpha, 0.0, 1.0) * 255.0);
  if (opacity != 255) append(opacity);
  return text;
}

}  // namespace kavro::host::svg
