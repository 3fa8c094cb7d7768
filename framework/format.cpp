#include "framework/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "framework/multibyte.h"

namespace {

constexpr size_t kMaxWidth = 64;

struct Placeholder {
  size_t size = 0;
  size_t width = 0;
  bool alignLeft = false;
  char padding = ' ';
  char conversion = 's';
};

// `text` starts at a percent sign.
std::optional<Placeholder> ParsePlaceholder(std::string_view text) {
  Placeholder placeholder;
  size_t offset = 1;
  const auto nextIsOneOf = [&](std::string_view set) {
    return offset < text.size() && set.find(text[offset]) != std::string_view::npos;
  };
  for (; nextIsOneOf("-0"); ++offset) {
    if (text[offset] == '-') placeholder.alignLeft = true;
    if (text[offset] == '0') placeholder.padding = '0';
  }
  for (; nextIsOneOf("0123456789"); ++offset) {
    const auto digit = static_cast<size_t>(text[offset] - '0');
    placeholder.width = std::min(placeholder.width * 10 + digit, kMaxWidth);
  }
  if (nextIsOneOf("lh")) ++offset;
  if (!nextIsOneOf("sdiuxX")) return std::nullopt;
  placeholder.conversion = text[offset];
  placeholder.size = offset + 1;
  return placeholder;
}

std::string NumberText(uint32_t number, char conversion) {
  const bool hexadecimal = conversion == 'x' || conversion == 'X';
  const bool isUnsigned = hexadecimal || conversion == 'u';
  const int64_t value = isUnsigned ? int64_t{number} : static_cast<int32_t>(number);
  std::array<char, 12> digits{};
  char* end = std::to_chars(digits.begin(), digits.end(), value, hexadecimal ? 16 : 10).ptr;
  std::string text(digits.data(), end);
  if (conversion == 'X') {
    for (char& digit : text) {
      if (digit >= 'a') digit = static_cast<char>(digit - 'a' + 'A');
    }
  }
  return text;
}

std::string Fill(const Placeholder& placeholder, const FormatArgument& argument) {
  std::string text = argument.number ? NumberText(*argument.number, placeholder.conversion)
                                     : std::string(argument.text);
  if (text.size() >= placeholder.width) return text;
  const size_t missing = placeholder.width - text.size();
  if (placeholder.alignLeft) return text.append(missing, ' ');
  const bool keepSignInFront = placeholder.padding == '0' && text.starts_with('-');
  return text.insert(keepSignInFront ? 1 : 0, missing, placeholder.padding);
}

}  // namespace

CString FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments) {
  std::string result;
  const FormatArgument* next = arguments.begin();
  while (!format.empty()) {
    size_t taken = CharacterSize(format, 0);
    const auto placeholder = format[0] == '%' ? ParsePlaceholder(format) : std::nullopt;
    if (placeholder && next != arguments.end()) {
      result += Fill(*placeholder, *next++);
      taken = placeholder->size;
    } else if (format.starts_with("%%")) {
      result += '%';
      taken = 2;
    } else {
      result += format.substr(0, taken);
    }
    format.remove_prefix(taken);
  }
  return result;
}
