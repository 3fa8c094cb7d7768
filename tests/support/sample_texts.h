// Texts that tests make up.
#pragma once

#include <string>
#include <string_view>

#include "framework/cstring.h"

namespace test {

// One of the product's OIDs, from the arcs that follow their common beginning.
[[nodiscard]] inline CString Oid(std::string_view arcs) {
  return CString("1.3.6.1.4.1.6627.") + arcs;
}

[[nodiscard]] inline std::string Repeated(std::string_view part, int times) {
  std::string text;
  while (times-- > 0) text += part;
  return text;
}

}  // namespace test
