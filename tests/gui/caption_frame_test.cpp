/*
 * Checks the painting of a caption frame by taking pictures of it, or of the dialog around it, and
 * looking for known colours. Most tests compare a look before a change with one after it, since a
 * frame lies beneath other controls and must not disturb them when it repaints. Others measure
 * where the top line falls, with a caption, with a filled client area or beside a list. The themed
 * dialog supplies the frame, a label and a radio button.
 */
#include "qvavmod/gui/caption_frame.h"

#include <doctest/doctest.h>

#include "framework/library.h"
#include "qvavmod/gui/list_view_wnd.h"
#include "qvavmod/gui/theme.h"
#include "tests/gui/themed_dialog.h"
#include "tests/support/system_colours.h"

namespace {

constexpr COLORREF kLine = RGB(90, 110, 210);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Searches downwards in a column 20 pixels from the right edge, clear of the captions used here,
// which start at the left. Without a line the result is the height of the picture.
int FindTopLine(const test::Picture& look) {
  int y = 0;
  while (y < look.Bounds().bottom && look.At({look.Bounds().right - 20, y}) != kLine) ++y;
  return y;
}

void TurnOffVisualStyles(const Window& control) {
  const LibraryHandle library = LoadSystemLibrary("uxtheme.dll");
  // Passing a single space for both names turns visual styles off for this one control, and the
  // rest of the dialog keeps them.
  FindFunction<HRESULT WINAPI(HWND, LPCWSTR, LPCWSTR)>(library.Get(), "SetWindowTheme")(
      control.GetSafeHwnd(), L" ", L" ");
}

}  // namespace

TEST_CASE("a frame in system colours takes new ones") {
  test::ThemedDialog dialog;
  // The style is given as system colour indices, not values, so the frame can look them up again
  // after the change below.
  dialog.frame.SetStyle(14, kDialogFontFace, 90, COLOR_BTNTEXT, COLOR_BTNFACE);
  constexpr COLORREF kRed = RGB(200, 0, 0);
  const test::SystemColours contrast({{COLOR_BTNTEXT, kRed}});
  REQUIRE(contrast.Made());
  dialog.frame.Invalidate();
  CHECK(test::PictureOf(dialog.frame.GetSafeHwnd()).Count(kRed) > 100);
}

TEST_CASE("a themed frame has a gradient body, and a top line that only a caption breaks") {
  test::ThemedDialog dialog;
  const auto look = [&] { return test::PictureOf(dialog.frame.GetSafeHwnd()); };
  const test::Picture plain = look();
  const int top = FindTopLine(plain);
  // A strip one pixel high on the top line, from x = 20 to 60, where the caption set below will
  // stand.
  const CRect underCaption(20, top, 60, top + 1);
  CHECK(top > 0);
  CHECK(plain.Count(kLine, underCaption) == underCaption.Width());
  CHECK(plain.At({0, plain.Bounds().bottom - 1}) == kWhite);
  // Red falls from at least 254 under the line to at most 217 at the bottom, which shows that the
  // body is a gradient.
  CHECK(GetRValue(plain.At({30, top + 1})) >= 254);
  CHECK(GetRValue(plain.At({30, plain.Bounds().bottom - 2})) <= 217);

  dialog.frame.SetCaptionOffset(20);
  dialog.frame.SetCaption("Details of it");
  CHECK(look().Count(kLine, underCaption) < underCaption.Width() / 2);
  dialog.frame.SetCaption("");
  // An empty caption must close the gap in the line completely, leaving no trace of the old text.
  CHECK(look() == plain);

  dialog.frame.SetFillClient(true);
  CHECK(FindTopLine(look()) == 0);
}

TEST_CASE("a frame takes over the text of its window") {
  // A button under the pointer would change its look between the two pictures.
  SetCursorPos(1, 1);
  CDialog dialog(IDD_RESTART);
  REQUIRE(dialog.Create());
  CCaptionFrame frame;
  REQUIRE(frame.SubclassDlgItem(IDC_RESTART_FRAME, dialog));
  frame.SetText("Details");
  frame.SetStyle(14, kDialogFontFace, 90, COLOR_BTNTEXT, COLOR_BTNFACE);
  // The text has moved into the caption and is no longer the window's own. Setting the same
  // caption explicitly must then change nothing in the picture.
  CHECK(frame.GetText() == "");
  dialog.Show();
  const test::Picture captioned = test::PictureOf(frame.GetSafeHwnd());
  frame.SetCaption("Details");
  CHECK(test::PictureOf(frame.GetSafeHwnd()) == captioned);
}

TEST_CASE("what lies on a frame survives every repaint, with and without visual styles") {
  test::ThemedDialog dialog;
  const Window radio = dialog.GetDlgItem(IDC_RESTART_LATER);
  SUBCASE("with") { REQUIRE(IsControlThemed(radio)); }
  SUBCASE("without") {
    TurnOffVisualStyles(radio);
    REQUIRE_FALSE(IsControlThemed(radio));
  }
  SetLabelText(dialog.label, "A first text, and a long one");
  const test::Picture before = dialog.FreshLook();
  const CRect place = radio.GetRect();
  // The gradient changes only from top to bottom, so two points in one row, just inside and just
  // outside the radio button, must match; otherwise its edge would show.
  CHECK(before.At({place.right - 1, place.top + 5}) == before.At({place.right + 1, place.top + 5}));

  const auto checkUnchanged = [&] { CHECK(dialog.Look() == before); };
  SetLabelText(dialog.label, "Second");
  // Proves that a changed text shows up in the comparison, without which the checks for equality
  // would mean little.
  CHECK(dialog.Look() != before);
  SetLabelText(dialog.label, "A first text, and a long one");
  checkUnchanged();
  radio.SetChecked(true);
  radio.SetChecked(false);
  checkUnchanged();
  // This frame has no caption, so a new offset may cause a repaint but must not change the look.
  dialog.frame.SetCaptionOffset(10);
  checkUnchanged();
  dialog.frame.Send(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL));
  checkUnchanged();
  // The bare messages reach the frame without any real change of focus or state, so the dialog
  // must look as before.
  for (const UINT message : {WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE}) {
    dialog.frame.Send(message);
    checkUnchanged();
  }
}

TEST_CASE("a frame paints the background only of a child that lies wholly inside it") {
  test::ThemedDialog dialog;
  const test::Picture look = dialog.Look();
  constexpr COLORREF kUntouched = RGB(1, 2, 3);
  // Lets the frame paint a single pixel over a marker colour, which survives if the frame declines
  // to paint.
  const auto paintedCorner = [&] {
    const CBitmap bitmap = CreateScreenBitmap(1, 1);
    const BitmapDC dc(bitmap.Get());
    SetPixel(dc, 0, 0, kUntouched);
    dialog.frame.DrawChildBackground(dc, dialog.label);
    return GetPixel(dc, 0, 0);
  };
  CHECK(paintedCorner() == look.At(dialog.label.GetRect().TopLeft()));
  // Moved 100 pixels to the right, the label is no longer wholly inside the frame.
  dialog.label.MoveBy(100, 0);
  CHECK(paintedCorner() == kUntouched);
}

TEST_CASE("a frame leaves an excluded window's place alone") {
  test::ThemedDialog dialog;
  const CRect place = dialog.label.GetRect();
  dialog.frame.SetExcludedWindow(dialog.label);
  CHECK(dialog.Look().Count(kWhite, place) == place.Width() * place.Height());
  // An empty window ends the exclusion, and the frame covers the whole place again.
  dialog.frame.SetExcludedWindow({});
  CHECK(dialog.Look().Count(kWhite, place) == 0);
}

TEST_CASE("a frame puts its top line at the first row of a list") {
  test::ThemedDialog dialog;
  const CRect frame = dialog.frame.GetRect();
  CListViewWnd list;
  REQUIRE(list.Create(dialog.GetSafeHwnd(), GetOwnModule(), frame.left + 20, frame.top + 10,
                      frame.left + 90, frame.top + 70));
  list.InsertColumn(0, "Name", 40);
  list.InsertItem(0, "One");
  // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field before it fills in the
  // result.
  CRect row(LVIR_BOUNDS, 0, 0, 0);
  REQUIRE(list.GetWindow().Send(LVM_GETITEMRECT, 0, &row) != FALSE);

  dialog.frame.AlignCaptionToWindow(list.GetWindow(), 2);
  // The row's top is relative to the list's client area, so the list's offset of 10 in the frame
  // and its border are added. The frame's line is then expected 2 pixels below that.
  const int rowTop = 10 + GetSystemMetrics(SM_CYBORDER) + row.top;
  const test::Picture look = test::PictureOf(dialog.frame.GetSafeHwnd());
  CHECK(FindTopLine(look) == rowTop + 2);
  // A second line lies 2 pixels above the end of a second row: with rows 14 high, the lines are at
  // rowTop + 2 and rowTop + 26.
  CHECK(look.At({look.Bounds().right - 20, rowTop + 2 * row.Height() - 2}) == kLine);
}
