// Reads and works controls by their messages, whichever thread owns them. A control is named by a
// window above it and its id; one that is missing fails the test. For the test's own thread.
#pragma once

#include <vector>

#include "framework/cstring.h"
#include "framework/geometry.h"
#include "framework/win32.h"
#include "tests/support/printing.h"

namespace test {

[[nodiscard]] HWND Control(HWND window, int controlId);

[[nodiscard]] CString TextOf(HWND window);
[[nodiscard]] CString TextOf(HWND window, int controlId);
[[nodiscard]] bool IsShown(HWND window, int controlId);
[[nodiscard]] bool IsEnabled(HWND window, int controlId);
[[nodiscard]] bool IsChecked(HWND window, int controlId);
// Whether the control's text takes no more than one line of it, in the control's font.
[[nodiscard]] bool FitsOneLine(HWND window, int controlId);

[[nodiscard]] CRect ScreenRectOf(HWND window);

// In the client coordinates of `window`.
[[nodiscard]] CRect RectOf(HWND window, int controlId);

// The control that has the keyboard focus in the thread of `window`.
[[nodiscard]] HWND FocusOf(HWND window);

// Both fail the test when the button is hidden or disabled. `Click` returns once the click has been
// handled; a button that opens a modal box needs `PostClick`, which does not wait.
void Click(HWND window, int buttonId);
void PostClick(HWND window, int buttonId);

// List views of this process.
[[nodiscard]] int RowCount(HWND list);
[[nodiscard]] CString CellText(HWND list, int row, int column);
[[nodiscard]] std::vector<CString> ColumnTexts(HWND list, int column);

// In the list's client coordinates.
[[nodiscard]] CRect CellRect(HWND list, int row, int column);

}  // namespace test
