// ANSI text as a value. Positions and lengths count bytes; searching and changing case go by whole
// characters, so they are right in double-byte code pages too.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <utility>

class CString {
 public:
  static constexpr int kNotFound = -1;

  CString() = default;
  CString(const char* text) : text(text != nullptr ? text : "") {}
  CString(std::string text) : text(std::move(text)) {}
  explicit CString(std::string_view text) : text(text) {}

  [[nodiscard]] const char* GetString() const { return text.c_str(); }
  [[nodiscard]] int GetLength() const { return static_cast<int>(text.size()); }
  [[nodiscard]] bool IsEmpty() const { return text.empty(); }
  operator std::string_view() const { return text; }
  char operator[](int position) const { return text[static_cast<size_t>(position)]; }

  // `start` must be the start of a character. An empty `part` is never found.
  [[nodiscard]] int Find(std::string_view part, int start = 0) const;
  [[nodiscard]] int Find(char character, int start = 0) const;
  [[nodiscard]] int ReverseFind(char character) const;
  [[nodiscard]] bool Contains(std::string_view part) const { return Find(part) != kNotFound; }
  [[nodiscard]] bool Contains(char character) const { return Find(character) != kNotFound; }
  [[nodiscard]] bool StartsWith(std::string_view part) const { return text.starts_with(part); }
  [[nodiscard]] bool EndsWith(char character) const;
  [[nodiscard]] bool EqualsNoCase(std::string_view other) const;

  // Positions and counts outside the text are brought into it.
  [[nodiscard]] CString Left(int count) const { return Mid(0, count); }
  [[nodiscard]] CString Mid(int start) const { return Mid(start, GetLength()); }
  [[nodiscard]] CString Mid(int start, int count) const;

  [[nodiscard]] CString Replaced(std::string_view part, std::string_view replacement) const;
  [[nodiscard]] CString ToLower() const;
  [[nodiscard]] CString WithFirstUpper() const;

  void Empty() { text.clear(); }
  CString& operator+=(std::string_view more);
  CString& operator+=(char character);

  friend CString operator+(CString left, std::string_view right) {
    left += right;
    return left;
  }
  friend bool operator==(const CString&, const CString&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): it mistakes the 0 in the generated comparison.
  friend std::strong_ordering operator<=>(const CString&, const CString&) = default;

 private:
  std::string text;
};

template <>
struct std::hash<CString> : std::hash<std::string_view> {};
