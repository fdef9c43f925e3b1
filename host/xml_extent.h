// How far an XML text nests and how much it holds, measured before a parser
// that recurses and allocates per element is let loose on it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavro::host {

struct XmlExtent {
  std::size_t deepest = 0;
  std::size_t elements = 0;
  std::size_t attributes = 0;
};

// The deepest nesting of elements and the numbers of elements and attributes
// of `text`, as far as RapidXML would read it. Allocates nothing.
XmlExtent MeasureXml(std::string_view text);

}  // namespace kavro::host
