#include "host/xml_extent.h"

#include <algorithm>
#include <rapidxml/rapidxml.hpp>

namespace kavro::host {
namespace {

// RapidXML reads elements by recursive descent, one level of the stack per
// level of nesting, and allocates every element it meets. So the nesting and
// the number of elements are bounded before it runs, by a scan that follows
// its reading: comments, processing instructions, CDATA, the DOCTYPE and
// quoted attribute values are skipped as it skips them, using its own
// character classes. Where the text stops being XML the parser stops too, and
// so does the scan.
class ExtentScan {
 public:
  explicit ExtentScan(std::string_view text) : text_(text) {}

  void Run() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    while (Find('<')) {
      ++pos_;
      if (!Markup()) return;
    }
  }

  XmlExtent extent;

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
      ++extent.attributes;
      Skip(Tables::lookup_whitespace);
    }
    ++extent.elements;
    if (At(pos_) == '/' && At(pos_ + 1) == '>') {
      pos_ += 2;
      return true;
    }
    if (At(pos_) != '>') return false;
    ++pos_;
    extent.deepest = std::max(extent.deepest, ++depth_);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace

XmlExtent MeasureXml(std::string_view text) {
  ExtentScan scan(text);
  scan.Run();
  return scan.extent;
}

}  // namespace kavro::host
