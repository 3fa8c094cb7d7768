#include "qvavmod/gui/text_fit.h"

#include <doctest/doctest.h>

namespace {

struct Case {
  const char* text;
  int width;
  const char* shown;
};

// Each byte is one pixel wide.
std::function<bool(const CString&)> FitsIn(int width) {
  return [width](const CString& text) { return text.GetLength() <= width; };
}

void CheckCases(std::initializer_list<Case> cases,
                CString (*shorten)(const CString&, const std::function<bool(const CString&)>&)) {
  for (const Case& expected : cases) {
    CAPTURE(CString(expected.text));
    CAPTURE(expected.width);
    CHECK(shorten(expected.text, FitsIn(expected.width)) == expected.shown);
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
          {"abcdef", 1, "...f"},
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

// Here 0x95 0x5C is one character, whose second byte is a backslash.
TEST_CASE("a name is cut between whole characters (in ja_JP)") {
  CheckCases(
      {
          {"\x95\x5C\x95\x5C\x95\x5C\x95\x5C.txt", 11, "\x95\x5C...\x95\x5C.txt"},
          {"a.\x95\x5C\x95\x5C\x95\x5C", 7, "...\x95\x5C\x95\x5C"},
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
