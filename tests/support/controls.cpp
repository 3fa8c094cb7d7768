/*
 * Looks a control up under its window, then asks it or the system for its state. The functions
 * that take an id share one lookup, which ends the test when nothing is found, so they never work
 * on a null window. Clicks also check that a user could press the button.
 */
#include "tests/support/controls.h"

#include <doctest/doctest.h>

#include <array>

#include "framework/gdi.h"
#include "framework/window.h"
#include "tests/support/window_finder.h"

namespace test {
namespace {

using TextBuffer = std::array<char, 8192>;

// A message reaches a hidden button as well as a shown one, so what a user could not press is
// refused before anything is sent.
HWND UsableButton(HWND window, int buttonId) {
  const HWND button = Control(window, buttonId);
  if (!IsWindowVisible(button)) FAIL("the button ", buttonId, " is hidden");
  if (!IsWindowEnabled(button)) FAIL("the button ", buttonId, " is disabled");
  return button;
}

}  // namespace

HWND Control(HWND window, int controlId) {
  const HWND control = FindControl(window, controlId);
  if (control == nullptr) FAIL("there is no control ", controlId);
  return control;
}

CString TextOf(HWND window) {
  TextBuffer text{};
  // GetWindowTextA would not fetch the text of a control in another process; the message does.
  SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

CString TextOf(HWND window, int controlId) { return TextOf(Control(window, controlId)); }

bool FitsOneLine(HWND window, int controlId) {
  const ::Window control(Control(window, controlId));
  const CClientDC dc(nullptr);
  const ScopedSelection font(dc, control.GetFont());
  return MeasureText(dc, control.GetText()).cx <= control.GetClientRect().Width();
}

bool IsShown(HWND window, int controlId) { return IsWindowVisible(Control(window, controlId)); }

bool IsEnabled(HWND window, int controlId) { return IsWindowEnabled(Control(window, controlId)); }

bool IsChecked(HWND window, int controlId) {
  return SendMessageA(Control(window, controlId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

CRect ScreenRectOf(HWND window) {
  CRect rect;
  GetWindowRect(window, &rect);
  return rect;
}

CRect RectOf(HWND window, int controlId) {
  // With the client area at (100, 50) on the screen, a control at (110, 70) comes out at (10, 20).
  POINT origin{};
  ClientToScreen(window, &origin);
  return ScreenRectOf(Control(window, controlId)).Offset(-origin.x, -origin.y);
}

HWND FocusOf(HWND window) {
  // The call fails unless the size is set. The focus is then left null.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

void Click(HWND window, int buttonId) {
  SendMessageA(UsableButton(window, buttonId), BM_CLICK, 0, 0);
}

void PostClick(HWND window, int buttonId) {
  PostMessageA(UsableButton(window, buttonId), BM_CLICK, 0, 0);
}

int RowCount(HWND list) { return ListView_GetItemCount(list); }

CString CellText(HWND list, int row, int column) {
  TextBuffer text{};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = text.size();
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  // The list may point pszText at text of its own instead of filling the buffer, so the pointer is
  // read back.
  return item.pszText;
}

std::vector<CString> ColumnTexts(HWND list, int column) {
  std::vector<CString> texts;
  for (int row = 0, rows = RowCount(list); row < rows; ++row) {
    texts.push_back(CellText(list, row, column));
  }
  return texts;
}

CRect CellRect(HWND list, int row, int column) {
  // The message takes its request in the rectangle itself: the kind of bounds in left, the column
  // in top.
  CRect rect(LVIR_BOUNDS, column, 0, 0);
  SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  // The bounds of the first column are those of the whole row.
  if (column == 0) rect.right = rect.left + ListView_GetColumnWidth(list, 0);
  return rect;
}

}  // namespace test
