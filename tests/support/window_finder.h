// Finds windows as a user would: only visible ones count, whichever thread owns them. The waiting
// functions fail the test when nothing comes, so they belong on the test's own thread.
#pragma once

#include <string_view>
#include <vector>

#include "framework/win32.h"

namespace test {

// Front to back.
[[nodiscard]] std::vector<HWND> VisibleWindows(DWORD processId = GetCurrentProcessId());

// The frontmost window whose title contains `part`, or null.
[[nodiscard]] HWND FindWindowTitled(std::string_view part, DWORD processId = GetCurrentProcessId());
HWND WaitForWindowTitled(std::string_view part, DWORD processId = GetCurrentProcessId());

// The frontmost visible dialog or page that is the parent of a control with this id, or null. The
// control itself may be hidden.
[[nodiscard]] HWND FindWindowHolding(int controlId, DWORD processId = GetCurrentProcessId());
HWND WaitForWindowHolding(int controlId, DWORD processId = GetCurrentProcessId());

// The module's property sheet, even while it is hidden; or null.
[[nodiscard]] HWND FindSheet(DWORD processId = GetCurrentProcessId());

// The control at any depth below `window`, a visible one before a hidden one; or null.
[[nodiscard]] HWND FindControl(HWND window, int controlId);

[[nodiscard]] bool WaitUntilDestroyed(HWND window);

}  // namespace test
