#include "tests/support/input.h"

#include "tests/support/wait.h"

namespace test {
namespace {

void SendKey(BYTE key, DWORD flags) {
  // Without this flag the cursor keys are those of the number pad.
  if (key >= VK_PRIOR && key <= VK_DELETE) flags |= KEYEVENTF_EXTENDEDKEY;
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)), flags, 0);
}

}  // namespace

POINT CentreOf(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The system makes a window the foreground one before its thread has taken the activation, and
// keys that come in between find no window to go to.
bool Activate(HWND window) {
  const HWND top = GetAncestor(window, GA_ROOT);
  const DWORD thread = GetWindowThreadProcessId(top, nullptr);
  return WaitUntil([top, thread] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetForegroundWindow() == top) {
      return GetGUIThreadInfo(thread, &info) != FALSE && info.hwndActive == top;
    }
    SetForegroundWindow(top);
    return false;
  });
}

void MoveMouse(HWND window, POINT point) {
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}

void ClickMouse(HWND window, POINT point, MouseButton button) {
  const bool left = button == MouseButton::Left;
  MoveMouse(window, point);
  mouse_event(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  mouse_event(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
}

void ClickMouse(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  ClickMouse(window, CentreOf(client));
}

void PressKey(BYTE key, BYTE modifier) {
  if (modifier != 0) SendKey(modifier, 0);
  SendKey(key, 0);
  SendKey(key, KEYEVENTF_KEYUP);
  if (modifier != 0) SendKey(modifier, KEYEVENTF_KEYUP);
}

void TypeText(std::string_view text) {
  constexpr BYTE kNeedsShift = 1;
  for (const char character : text) {
    const SHORT key = VkKeyScanA(character);
    PressKey(LOBYTE(key), (HIBYTE(key) & kNeedsShift) != 0 ? VK_SHIFT : 0);
  }
}

}  // namespace test
