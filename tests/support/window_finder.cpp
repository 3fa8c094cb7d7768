#include "tests/support/window_finder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>

#include "tests/support/controls.h"
#include "tests/support/wait.h"

namespace test {
namespace {

BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> WindowsBelow(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<HWND> WindowsOf(DWORD processId) {
  std::vector<HWND> windows;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
  std::erase_if(windows, [processId](HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner != processId;
  });
  return windows;
}

}  // namespace

std::vector<HWND> VisibleWindows(DWORD processId) {
  std::vector<HWND> windows = WindowsOf(processId);
  std::erase_if(windows, [](HWND window) { return !IsWindowVisible(window); });
  return windows;
}

HWND FindWindowTitled(std::string_view part, DWORD processId) {
  for (const HWND window : VisibleWindows(processId)) {
    if (TextOf(window).Contains(part)) return window;
  }
  return nullptr;
}

HWND WaitForWindowTitled(std::string_view part, DWORD processId) {
  HWND window = nullptr;
  if (!WaitUntil([&] { return (window = FindWindowTitled(part, processId)) != nullptr; })) {
    FAIL("no window has the title ", std::string(part));
  }
  return window;
}

HWND FindWindowHolding(int controlId, DWORD processId) {
  for (const HWND window : VisibleWindows(processId)) {
    for (const HWND control : WindowsBelow(window)) {
      const HWND parent = GetParent(control);
      if (GetDlgCtrlID(control) == controlId && IsWindowVisible(parent)) return parent;
    }
  }
  return nullptr;
}

HWND WaitForWindowHolding(int controlId, DWORD processId) {
  HWND window = nullptr;
  if (!WaitUntil([&] { return (window = FindWindowHolding(controlId, processId)) != nullptr; })) {
    FAIL("no window holds the control ", controlId);
  }
  return window;
}

// It is the one window with the command buttons.
HWND FindSheet(DWORD processId) {
  constexpr int kHardDisksButton = 11;
  constexpr int kFlyerButton = 22;
  for (const HWND window : WindowsOf(processId)) {
    if (GetDlgItem(window, kHardDisksButton) && GetDlgItem(window, kFlyerButton)) return window;
  }
  return nullptr;
}

HWND FindControl(HWND window, int controlId) {
  if (window == nullptr) return nullptr;
  std::vector<HWND> controls = WindowsBelow(window);
  std::erase_if(controls, [controlId](HWND control) { return GetDlgCtrlID(control) != controlId; });
  if (controls.empty()) return nullptr;
  const auto visible = std::ranges::find_if(controls, IsWindowVisible);
  return visible != controls.end() ? *visible : controls.front();
}

bool WaitUntilDestroyed(HWND window) {
  return WaitUntil([window] { return !IsWindow(window); });
}

}  // namespace test
