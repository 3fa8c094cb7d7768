#include "tests/support/input.h"

#include <atomic>
#include <vector>

#include "tests/support/wait.h"

namespace test {
namespace {

// Wine answers the cursor's position from its own record while the cursor has moved this recently.
constexpr DWORD kCursorRecordMs = 100;

std::atomic<UINT_PTR> lastAsked = 0;
std::atomic<UINT_PTR> lastSeen = 0;
std::atomic<UINT_PTR> lastCaughtUp = 0;

// Callers of other threads are seen in any order.
void RaiseTo(std::atomic<UINT_PTR>& last, UINT_PTR id) {
  UINT_PTR earlier = last;
  while (earlier < id && !last.compare_exchange_weak(earlier, id)) {
  }
}

// A round trip to the display brings every event that it had sent before, and the thread then
// handles them: those of the focus reset the keyboard's state to the display's, on which none of
// the keys sent here is down.
void CALLBACK CatchUp(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  LASTINPUTINFO input{};
  input.cbSize = sizeof input;
  if (GetLastInputInfo(&input) != FALSE && GetTickCount() - input.dwTime > kCursorRecordMs) {
    POINT cursor{};
    GetCursorPos(&cursor);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    RaiseTo(lastCaughtUp, id);
  }
  RaiseTo(lastSeen, id);
}

INPUT KeyInput(BYTE key, DWORD flags) {
  // Without this flag the cursor keys are those of the number pad.
  if (key >= VK_PRIOR && key <= VK_DELETE) flags |= KEYEVENTF_EXTENDEDKEY;
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  return input;
}

}  // namespace

POINT CentreOf(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The system makes a window the foreground one before its thread has taken the activation, and
// keys that come in between find no window to go to. The display tells the thread of the new focus
// later still, and a modifier that is held when the thread hears of it is let go.
bool Activate(HWND window) {
  const HWND top = GetAncestor(window, GA_ROOT);
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(top, &process);
  const bool active = WaitUntil([top, thread] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetForegroundWindow() == top) {
      return GetGUIThreadInfo(thread, &info) != FALSE && info.hwndActive == top;
    }
    SetForegroundWindow(top);
    return false;
  });
  // The catching up runs on the window's thread, which only a window of this process lets it; the
  // stand-in console does it when asked (ConsoleProcess::CatchUpWithDisplay).
  return active && (process != GetCurrentProcessId() || CatchUpWithDisplay(top));
}

// A window that is shown again takes the focus only once its thread has heard from the display that
// it is on the screen, so the second round trip brings the focus events.
bool CatchUpWithDisplay(HWND window) {
  constexpr int kRoundTrips = 2;
  for (int trip = 0; trip < kRoundTrips; ++trip) {
    UINT_PTR asked = 0;
    const bool ended = WaitUntil([window, &asked] {
      if (!IsWindow(window) || (asked != 0 && lastCaughtUp >= asked)) return true;
      // Asked again until the cursor has been still for long enough.
      if (asked == 0 || lastSeen >= asked) {
        asked = ++lastAsked;
        PostMessageA(window, WM_TIMER, asked, reinterpret_cast<LPARAM>(CatchUp));
      }
      return false;
    });
    if (!ended || asked == 0 || lastCaughtUp < asked) return false;
  }
  return true;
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

// In one call, so that nothing the system does between the calls comes between the keys.
void PressKey(BYTE key, BYTE modifier) {
  std::vector<INPUT> inputs;
  if (modifier != 0) inputs.push_back(KeyInput(modifier, 0));
  inputs.push_back(KeyInput(key, 0));
  inputs.push_back(KeyInput(key, KEYEVENTF_KEYUP));
  if (modifier != 0) inputs.push_back(KeyInput(modifier, KEYEVENTF_KEYUP));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeText(std::string_view text) {
  constexpr BYTE kNeedsShift = 1;
  for (const char character : text) {
    const SHORT key = VkKeyScanA(character);
    PressKey(LOBYTE(key), (HIBYTE(key) & kNeedsShift) != 0 ? VK_SHIFT : 0);
  }
}

}  // namespace test
