#include "qvavmod/gui/text_fit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <doctest/doctest.h>

namespace {

struct Case {
  const char* text;
  int width;
  const char* shown;
};

// Each byte is one pixel wide, but for "W", which takes three.
std::function<bool(const CString&)> FitsIn(int width) {
  return [width](const CString& text) {
    return text.GetLength() + 2 * std::ranges::count(std::string_view{text}, 'W') <= width;
  };
}

void CheckCases(std::initializer_list<Case> cases,
                CString (*shorten)(const CString&, const std::function<bool(const CString&)>&)) {
  for (const Case& expected : cases) {
    CAPTURE(std::string(expected.text));
    CAPTURE(expected.width);
    CHECK(shorten(expected.text, FitsIn(expected.width)) == CString(expected.shown));
  }
}

}  // namespace

TEST_CASE("a name is cut inside, and keeps its last extension whole") {
  CheckCases(
      {
          {"", 0, ""},
          {"a.exe", 5, "a.exe"},
          {"the quarterly figures of the whole department, final version (2).doc.exe", 30,
           "the quarterl...ion (2).doc.exe"},
          {"invoice.pdf.exe", 12, "inv...df.exe"},
          {"invoice.pdf.exe", 7, "....exe"},
          {".profile-of-the-user", 10, ".pro...ser"},
          {"name.averyveryverylongextension", 10, "...tension"},
      },
      ShortenFileName);
  CheckCases(
      {
          {"C:\\dir\\file.exe", 15, "C:\\dir\\file.exe"},
          {"C:\\Documents\\file.exe", 16, "C:\\D...\\file.exe"},
          {"C:\\Documents\\file.exe", 12, "...\\file.exe"},
          {"C:\\Documents\\report.doc.exe", 14, "...\\re...c.exe"},
          {"report.doc.exe", 12, "rep...oc.exe"},
      },
      ShortenPath);
}

// What is kept of a name, room by room, down to rooms that hold no character beside the ellipsis.
TEST_CASE("a cut name keeps a character wherever one fits beside the ellipsis, else only that") {
  CheckCases(
      {
          {"abcdef", 4, "a..."},
          {"abcdef", 3, "..."},
          {"abcdef", 2, "..."},
          {"abcdef", 0, "..."},
          // The first character is too wide where the last fits.
          {"Wxyz", 5, "...yz"},
          {"Wxyz", 4, "...z"},
          {"W", 2, "..."},
          {"invoice.pdf.exe", 5, "...xe"},
          {"invoice.pdf.exe", 4, "...e"},
          {"invoice.pdf.exe", 3, "..."},
          {"invoice.pdf.exe", 1, "..."},
      },
      ShortenFileName);
  CheckCases(
      {
          {"C:\\Documents\\file.exe", 8, "...\\...e"},
          {"C:\\Documents\\file.exe", 7, "....exe"},
          {"C:\\Documents\\file.exe", 4, "...e"},
          {"C:\\Documents\\file.exe", 2, "..."},
          {"C:\\Documents\\Wxyz", 7, "...xyz"},
          // A name that would fit alone is not taken for the whole path.
          {"C:\\dir\\ab", 5, "...ab"},
          {"C:\\dir\\ab", 3, "..."},
          {"C:\\dir\\", 2, "..."},
      },
      ShortenPath);
}

// Here 0x95 0x5C is one character, whose second byte is a backslash. The names of five characters
// are cut in rooms where whole characters leave a byte over: a cut by bytes would split one there,
// at the start, at the end of the stem, or at the end of the name.
TEST_CASE("a name is cut between whole characters (in ja_JP)") {
  CheckCases(
      {
          {"\x95\x5C\x95\x5C\x95\x5C\x95\x5C.txt", 11, "\x95\x5C...\x95\x5C.txt"},
          {"a.\x95\x5C\x95\x5C\x95\x5C", 7, "...\x95\x5C\x95\x5C"},
          {"\x95\x5C\x8E\xA6\x88\x9F\x8A\xBF\x93\xFA.txt", 8, "....txt"},
          {"\x95\x5C\x8E\xA6\x88\x9F\x8A\xBF\x93\xFA.txt", 10, "\x95\x5C....txt"},
          {"\x95\x5C\x8E\xA6\x88\x9F\x8A\xBF\x93\xFA.txt", 12, "\x95\x5C...\x93\xFA.txt"},
          {"\x95\x5C\x8E\xA6\x88\x9F\x8A\xBF\x93\xFA.txt", 13, "\x95\x5C\x8E\xA6...\x93\xFA.txt"},
          {"\x95\x5C\x8E\xA6\x88\x9F\x8A\xBF\x93\xFA", 6, "\x95\x5C..."},
          {"\x95\x5C\x8E\xA6\x88\x9F\x8A\xBF\x93\xFA", 9, "\x95\x5C\x8E\xA6...\x93\xFA"},
          {"a.\x95\x5C\x8E\xA6\x88\x9F\x8A\xBF", 8, "...\x88\x9F\x8A\xBF"},
      },
      ShortenFileName);
  CheckCases(
      {
          {"C:\\\x95\x5C\x8E\xA6\\\x95\x5C.exe", 12, "C:...\\\x95\x5C.exe"},
          {"C:\\\x95\x5C\x8E\xA6\\\x95\x5C\x95\x5C\x95\x5C\x95\x5C\x95\x5C.exe", 15,
           "...\\\x95\x5C...\x95\x5C.exe"},
      },
      ShortenPath);
}
