/*
 * Checks the environment that the tests run in: which drives it has and of what type, and how
 * dialog units turn into pixels.
 */
#include <doctest/doctest.h>

#include "framework/win32.h"

TEST_CASE("the prefix has one fixed drive, a diskette and none of the host's files") {
  constexpr auto bit = [](char drive) { return DWORD{1} << (drive - 'A'); };
  // With A as bit 0, C as bit 2 and W as bit 22, the mask is 0x400005.
  CHECK(GetLogicalDrives() == (bit('A') | bit('C') | bit('W')));
  CHECK(GetDriveTypeA("A:\\") == DRIVE_REMOVABLE);
  CHECK(GetDriveTypeA("C:\\") == DRIVE_FIXED);
  CHECK(GetDriveTypeA("W:\\") == DRIVE_REMOTE);
}

TEST_CASE("dialogs have the base units that they have on Windows") {
  const struct alignas(DWORD) {
    DLGTEMPLATE header{WS_POPUP | DS_SETFONT, 0, 0, 0, 0, 40, 80};
    WORD menu = 0, windowClass = 0, title = 0, points = 8;
    wchar_t face[13] = L"MS Shell Dlg";
  } layout;
  const HWND dialog = CreateDialogIndirectA(nullptr, &layout.header, nullptr, nullptr);
  // Horizontal units are quarters and vertical ones eighths of the base units, so 4 by 8 gives the
  // base units themselves.
  RECT units{0, 0, 4, 8};
  REQUIRE(MapDialogRect(dialog, &units));
  CHECK(units.right == 6);
  CHECK(units.bottom == 13);
  DestroyWindow(dialog);
}
