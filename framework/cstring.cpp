#include "framework/cstring.h"

#include <algorithm>

#include "framework/multibyte.h"
#include "framework/win32.h"

namespace {

bool IsAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char byte) { return static_cast<signed char>(byte) >= 0; });
}

char LowerAscii(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

int CString::Find(std::string_view part, int start) const {
  if (part.empty()) return kNotFound;
  size_t boundary = static_cast<size_t>(std::max(start, 0));
  for (size_t found = text.find(part, boundary); found != std::string::npos;
       found = text.find(part, boundary)) {
    while (boundary < found) boundary += CharacterSize(text, boundary);
    if (boundary == found) return static_cast<int>(found);
  }
  return kNotFound;
}

int CString::Find(char character, int start) const { return Find({&character, 1}, start); }

int CString::ReverseFind(char character) const {
  int last = kNotFound;
  for (size_t offset = 0; offset < text.size(); offset += CharacterSize(text, offset)) {
    if (text[offset] == character) last = static_cast<int>(offset);
  }
  return last;
}

bool CString::EndsWith(char character) const {
  return !IsEmpty() && ReverseFind(character) == GetLength() - 1;
}

bool CString::EqualsNoCase(std::string_view other) const {
  if (text.size() != other.size()) return false;
  if (IsAscii(text)) return std::ranges::equal(text, other, {}, LowerAscii, LowerAscii);
  return ToLower() == CString(other).ToLower();
}

CString CString::Mid(int start, int count) const {
  return text.substr(static_cast<size_t>(std::clamp(start, 0, GetLength())),
                     static_cast<size_t>(std::max(count, 0)));
}

CString CString::Replaced(std::string_view part, std::string_view replacement) const {
  CString result;
  int rest = 0;
  for (int found = Find(part); found != kNotFound; found = Find(part, rest)) {
    result += Mid(rest, found - rest);
    result += replacement;
    rest = found + static_cast<int>(part.size());
  }
  return std::move(result) + Mid(rest);
}

CString CString::ToLower() const {
  std::string lower = text;
  if (IsAscii(lower)) {
    std::ranges::transform(lower, lower.begin(), LowerAscii);
  } else {
    CharLowerBuffA(lower.data(), lower.size());
  }
  return lower;
}

CString CString::WithFirstUpper() const {
  std::string result = text;
  if (!result.empty()) CharUpperBuffA(result.data(), CharacterSize(result, 0));
  return result;
}

CString& CString::operator+=(std::string_view more) {
  text += more;
  return *this;
}

CString& CString::operator+=(char character) {
  text += character;
  return *this;
}
