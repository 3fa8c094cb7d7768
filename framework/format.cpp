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

void AppendFilled(std::string& result, const Placeholder& placeholder,
                  const FormatArgument& argument) {
  std::string number;
  std::string_view text = argument.text;
  if (argument.number) {
    number = NumberText(*argument.number, placeholder.conversion);
    text = number;
  }
  const size_t missing = text.size() < placeholder.width ? placeholder.width - text.size() : 0;
  if (missing > 0 && placeholder.alignLeft) {
    result += text;
    result.append(missing, ' ');
    return;
  }
  if (missing > 0 && placeholder.padding == '0' && text.starts_with('-')) {
    result += '-';
    text.remove_prefix(1);
  }
  result.append(missing, placeholder.padding);
  result += text;
}

}  // namespace

CString FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments) {
  constexpr size_t kLongestNumber = 11;
  size_t size = format.size();
  for (const FormatArgument& argument : arguments) {
    size += argument.number ? kLongestNumber : argument.text.size();
  }
  std::string result;
  result.reserve(size);
  const FormatArgument* next = arguments.begin();
  while (!format.empty()) {
    // The text up to the next percent sign that starts a character goes as it is.
    size_t plain = 0;
    while (plain < format.size() && format[plain] != '%') plain += CharacterSize(format, plain);
    result += format.substr(0, plain);
    format.remove_prefix(plain);
    if (format.empty()) break;

    const auto placeholder = ParsePlaceholder(format);
    if (placeholder && next != arguments.end()) {
      AppendFilled(result, *placeholder, *next++);
      format.remove_prefix(placeholder->size);
    } else {
      // "%%" is one percent sign, and any other stays as it is.
      result += '%';
      format.remove_prefix(format.starts_with("%%") ? 2 : 1);
    }
  }
  return result;
}
