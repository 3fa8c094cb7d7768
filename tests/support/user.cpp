/*
 * Plays the user by posting messages to the windows of the process. Post is the centre: behind
 * each input it puts a numbered timer message, whose callback notes the number once the window's
 * thread gets to it. IsInputTaken compares that number with the last one posted, and
 * AwaitInputTaken polls it. Press, Close and Dismiss check what the window allows and then go
 * through Post, and CloseEverything repeats them until no window is visible.
 */
#include "tests/support/user.h"

#include <algorithm>
#include <atomic>

#include "framework/window.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test::user {
namespace {

constexpr char kMenuClass[] = "#32768";

HWND lastWindow = nullptr;
UINT_PTR lastInput = 0;
std::atomic<UINT_PTR> takenInput = 0;

void CALLBACK NoteInputTaken(HWND /*window*/, UINT /*message*/, UINT_PTR input, DWORD /*time*/) {
  // Windows of different threads take their input in any order.
  UINT_PTR earlier = takenInput;
  // Only ever raises the number: if 7 is noted before 5, the 5 changes nothing. A failed exchange
  // reloads `earlier`, so the comparison is made anew.
  while (earlier < input && !takenInput.compare_exchange_weak(earlier, input)) {
  }
}

bool TakesInput(HWND window) {
  return IsWindowVisible(window) && IsWindowEnabled(window) &&
         IsWindowEnabled(GetAncestor(window, GA_ROOT));
}

}  // namespace

HWND FindShown(int controlId) {
  for (const HWND window : VisibleWindows()) {
    const HWND control = FindControl(window, controlId);
    if (IsWindowVisible(control)) return control;
  }
  return nullptr;
}

HWND FindMenu() {
  const HWND menu = FindWindowA(kMenuClass, nullptr);
  return IsWindowVisible(menu) ? menu : nullptr;
}

HWND FindFolderBrowser() {
  for (const HWND window : VisibleWindows()) {
    if (FindWindowExA(window, nullptr, WC_TREEVIEWA, nullptr) != nullptr) return window;
  }
  return nullptr;
}

// A window that its input destroyed never runs the callback, so its end counts as taken.
bool IsInputTaken() { return takenInput == lastInput || !IsWindow(lastWindow); }

bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr || !PostMessageA(window, message, wParam, lParam)) return false;
  // Any message loop calls the procedure of a timer message, which follows the input in line.
  lastWindow = window;
  PostMessageA(window, WM_TIMER, ++lastInput, reinterpret_cast<LPARAM>(NoteInputTaken));
  return true;
}

bool AwaitInputTaken() {
  const DWORD start = GetTickCount();
  while (!IsInputTaken()) {
    // The unsigned difference stays right when the tick count wraps to zero.
    if (GetTickCount() - start > kPatienceMs) return false;
    Sleep(1);
  }
  return true;
}

bool SettleMailboxes(HWND sheet) {
  // A tick makes a mailbox run what it holds.
  constexpr UINT_PTR kMailboxTimer = 1;
  if (!AwaitInputTaken()) return false;
  std::vector<HWND> mailboxes;
  for (HWND each = nullptr; (each = FindWindowExA(HWND_MESSAGE, each, WC_STATICA, nullptr));) {
    mailboxes.push_back(each);
  }
  const DWORD uiThread = GetWindowThreadProcessId(sheet, nullptr);
  std::partition(mailboxes.begin(), mailboxes.end(),
                 [=](HWND each) { return GetWindowThreadProcessId(each, nullptr) == uiThread; });
  for (const HWND mailbox : mailboxes) {
    // A mailbox that has gone since the search makes Post fail and is passed over; only one that
    // does not respond in time ends the work.
    if (Post(mailbox, WM_TIMER, kMailboxTimer) && !AwaitInputTaken()) return false;
  }
  return true;
}

bool Press(HWND button) {
  if (!TakesInput(button)) return false;
  // BM_CLICK lets the radio button move the check mark itself. For other buttons the parent gets
  // the command directly; BN_CLICKED is 0, so the identifier alone fills wParam.
  if ((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
    return Post(button, BM_CLICK);
  }
  return Post(GetParent(button), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
              reinterpret_cast<LPARAM>(button));
}

bool Close(HWND window) {
  if (!TakesInput(window)) return false;
  const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  // UINT_MAX means that the menu has no close item, which does not count as greyed.
  const bool greyed = state != UINT_MAX && (state & MF_GRAYED) != 0;
  return !greyed && Post(window, WM_SYSCOMMAND, SC_CLOSE);
}

// The module's windows number their timers from 1, and ignore a tick of one that does not run.
void LetTimePass() {
  constexpr UINT_PTR kMostTimers = 3;
  constexpr int kTicks = 35;
  for (const HWND window : VisibleWindows()) {
    for (int tick = 0; tick < kTicks; ++tick) {
      for (UINT_PTR timer = 1; timer <= kMostTimers; ++timer)
        PostMessageA(window, WM_TIMER, timer, 0);
    }
    // The message does nothing itself, but Post puts its mark behind the 105 ticks, so waiting for
    // input covers them too.
    Post(window, WM_NULL);
  }
}

bool Dismiss(HWND window) {
  if (Window(window).GetClass() == kMenuClass) return Post(window, WM_KEYDOWN, VK_ESCAPE);
  // Choosing to restart later comes before OK, so that OK never confirms a restart.
  if (Press(GetDlgItem(window, IDC_RESTART_LATER))) return Press(GetDlgItem(window, IDOK));
  if (GetDlgItem(window, IDC_MESSAGE_SECOND_BUTTON) == nullptr) return Close(window);
  return Press(GetDlgItem(window, IDC_MESSAGE_FIRST_BUTTON)) ||
         Press(GetDlgItem(window, IDC_MESSAGE_SECOND_BUTTON));
}

std::vector<CString> CloseEverything() {
  std::vector<HWND> windows;
  static_cast<void>(WaitUntil([&windows] {
    windows = VisibleWindows();
    // The wait box has no button that works, but it has a close box.
    if (IsInputTaken() && std::ranges::none_of(windows, Dismiss) &&
        std::ranges::none_of(windows, Close)) {
      LetTimePass();
    }
    return windows.empty();
  }));
  std::vector<CString> titles;
  for (const HWND window : windows) titles.push_back(TextOf(window));
  return titles;
}

}  // namespace test::user
