#include "qvavmod/gui/access_keys.h"

#include <cctype>
#include <optional>
#include <string>

#include "framework/multibyte.h"

namespace {

constexpr char kMarker = '&';

// Only ASCII: the second byte of a character may look like a letter.
bool CanBeKey(std::string_view text, size_t offset) {
  const auto byte = static_cast<unsigned char>(text[offset]);
  return CharacterSize(text, offset) == 1 && byte < 0x80 && std::isalnum(byte) != 0;
}

char KeyOf(char character) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
}

// The offset of the key's character, if the text has one.
std::optional<size_t> FindKey(std::string_view text) {
  for (size_t offset = 0; offset < text.size(); offset += CharacterSize(text, offset)) {
    if (text[offset] != kMarker || offset + 1 == text.size()) continue;
    if (text[offset + 1] != kMarker) return offset + 1;
    ++offset;
  }
  return std::nullopt;
}

}  // namespace

void AddAccessKeys(std::span<CString> texts) {
  std::string taken;
  for (const CString& text : texts) {
    const std::optional<size_t> key = FindKey(text);
    if (key) taken += KeyOf(text[static_cast<int>(*key)]);
  }
  for (CString& text : texts) {
    const std::string_view view = text;
    if (FindKey(view)) continue;
    for (size_t offset = 0; offset < view.size(); offset += CharacterSize(view, offset)) {
      if (!CanBeKey(view, offset) || taken.find(KeyOf(view[offset])) != std::string::npos) continue;
      taken += KeyOf(view[offset]);
      text = CString(view.substr(0, offset)) + std::string(1, kMarker) + view.substr(offset);
      break;
    }
  }
}

CString WithoutAccessKey(const CString& text) {
  const std::string_view view = text;
  CString label;
  for (size_t offset = 0; offset < view.size(); offset += CharacterSize(view, offset)) {
    if (view[offset] == kMarker) {
      if (offset + 1 == view.size() || view[offset + 1] != kMarker) continue;
      ++offset;
    }
    label += view.substr(offset, CharacterSize(view, offset));
  }
  return label;
}
