// Fills the printf-style placeholders of a text that may come from outside, such as a translation.
// The arguments carry their types, so a wrong, missing or surplus placeholder does no harm.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "framework/cstring.h"

struct FormatArgument {
  FormatArgument(std::string_view text) : text(text) {}
  FormatArgument(const CString& text) : text(text) {}
  FormatArgument(const std::string& text) : text(text) {}
  FormatArgument(const char* text) : text(text != nullptr ? text : "") {}
  template <std::integral Number>
  FormatArgument(Number number) : number(static_cast<uint32_t>(number)) {
    static_assert(sizeof(Number) <= sizeof(uint32_t));
  }

  std::string_view text;
  std::optional<uint32_t> number;
};

[[nodiscard]] CString FormatList(std::string_view format,
                                 std::initializer_list<FormatArgument> arguments);

// Knows %s %d %i %u %x %X, with a width, the flags 0 and -, and l or h; and %%. Each takes the next
// argument, whatever its type; one that has none left, and any other use of %, stays as it is.
template <typename... Arguments>
[[nodiscard]] CString Format(std::string_view format, const Arguments&... arguments) {
  return FormatList(format, {FormatArgument(arguments)...});
}
