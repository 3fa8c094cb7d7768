#include "framework/multibyte.h"

#include <array>

#include "framework/win32.h"

namespace {

using ByteSet = std::array<bool, 256>;

ByteSet ReadLeadBytes() {
  ByteSet leadBytes{};
  for (size_t byte = 0; byte < leadBytes.size(); ++byte) {
    leadBytes[byte] = IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE;
  }
  return leadBytes;
}

}  // namespace

bool IsLeadByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  if (value < 0x80) return false;
  static const ByteSet leadBytes = ReadLeadBytes();
  return leadBytes[value];
}

size_t CharacterSize(std::string_view text, size_t offset) {
  return offset + 1 < text.size() && IsLeadByte(text[offset]) ? 2 : 1;
}

std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = 0;
  while (end + CharacterSize(text, end) <= maxBytes) end += CharacterSize(text, end);
  return text.substr(0, end);
}

bool CopyText(char* buffer, size_t size, std::string_view text) {
  if (buffer == nullptr || size == 0) return false;
  const std::string_view part = CutToBytes(text, size - 1);
  buffer[part.copy(buffer, part.size())] = '\0';
  return part.size() == text.size();
}

std::wstring ToWide(std::string_view text) {
  std::wstring wide(text.size(), L'\0');
  const int size = static_cast<int>(text.size());
  wide.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), size, wide.data(), size)));
  return wide;
}
