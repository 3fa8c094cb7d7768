/*
 * Checks the text helpers mostly at their edges: wrong placeholders, positions out of range,
 * buffers too small and double-byte characters. Each case calls the helpers directly and shares no
 * state with the others.
 */
#include <doctest/doctest.h>

#include "framework/cstring.h"
#include "framework/format.h"
#include "framework/multibyte.h"
#include "framework/path.h"
#include "framework/win32.h"
#include "tests/support/printing.h"

TEST_CASE("a format fills its placeholders and survives wrong ones") {
  const struct {
    CString got;
    const char* expected;
  } cases[] = {
      {Format("%s build %d", "6.13", 90), "6.13 build 90"},
      {Format("%ld/10, 100%%", -1), "-1/10, 100%"},
      {Format("%u %x %X", 0xFFFFFFFFU, 255, 255), "4294967295 ff FF"},
      {Format("%04d-%02d|%-3s|%03d", 2005, 3, "a", -7), "2005-03|a  |-07"},
      {Format("%s and %d", 7, "seven"), "7 and seven"},
      {Format("%s %s %s", "one"), "one %s %s"},
      {Format("no place", 1, 2), "no place"},
      {Format("%n%p%LINK% %s %", "x"), "%n%p%LINK% x %"},
      {Format("%s", "%s%d"), "%s%d"},
  };
  for (const auto& [got, expected] : cases) CHECK(got == expected);
  // An absurd width must not be obeyed, or one placeholder could ask for gigabytes.
  CHECK(Format("%99999999999d", 1).GetLength() < 100);
}

TEST_CASE("texts are searched, cut and replaced within their bounds") {
  const CString text = "a & b & c";
  CHECK(text.Replaced(" & ", " && ") == "a && b && c");
  // An empty search text matches nothing, and the text comes back as it was.
  CHECK(text.Replaced("", "x") == text);
  // The ampersands are at 2 and 6, so a search from 3 skips the first.
  CHECK(text.Find('&', 3) == 6);
  CHECK(text.Find('&', 99) == CString::kNotFound);
  CHECK(text.Mid(99).IsEmpty());
  CHECK(text.Left(-1).IsEmpty());
  CHECK(CString("RiskWare").EqualsNoCase("rISKwARE"));

  char buffer[4] = "xxx";
  CHECK_FALSE(CopyText(buffer, 0, "abc"));
  CHECK(CopyText(buffer, sizeof buffer, "abc"));
  // The four bytes include the terminator: "wxyz" would need five, so "wxy" is kept and the result
  // is false.
  CHECK_FALSE(CopyText(buffer, sizeof buffer, "wxyz"));
  CHECK(CString(buffer) == "wxy");
}

TEST_CASE("text is cut to a buffer between whole double-byte characters (in ja_JP)") {
  REQUIRE(GetACP() == 932);
  // Two characters whose second bytes are a backslash and a letter, between single-byte ones.
  const std::string_view text =
      "a\x95\x5c\x83\x41"
      "b";
  const struct {
    size_t room;
    std::string_view kept;
  } cases[] = {
      {1, "a"}, {2, "a"}, {3, "a\x95\x5c"}, {4, "a\x95\x5c"}, {5, "a\x95\x5c\x83\x41"}, {9, text},
  };
  for (const auto& row : cases) {
    CAPTURE(row.room);
    // With room for 2, the second byte would be the first half of a character, so only "a" is
    // kept.
    CHECK(CutToBytes(text, row.room) == row.kept);
    char buffer[10];
    // One byte more for the terminator; the largest row, 9, just fills the buffer of 10.
    CHECK(CopyText(buffer, row.room + 1, text) == (row.kept == text));
    CHECK(std::string_view(buffer) == row.kept);
  }
}

TEST_CASE("paths are joined and split at the last backslash") {
  CHECK(JoinPath("C:\\a", "b") == "C:\\a\\b");
  // A drive's root already ends in a backslash and gets no second one.
  CHECK(JoinPath("C:\\", "b") == "C:\\b");
  CHECK(FolderOf("C:\\a\\b.txt") == "C:\\a");
  CHECK(FolderOf("b.txt").IsEmpty());
  CHECK(FileNameOf("C:\\a\\b.txt") == "b.txt");
  CHECK(FileNameOf("b.txt") == "b.txt");
}
