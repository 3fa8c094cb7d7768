// A user who does only what the windows allow, and is surprised by nothing: where a window is
// missing or a control is disabled, the answer is false and the test goes on. Input is posted, so
// nothing here waits for its effect. For the test's own thread.
#pragma once

#include <vector>

#include "framework/cstring.h"
#include "framework/win32.h"

namespace test::user {

// The control of the frontmost window that shows it; or null.
[[nodiscard]] HWND FindShown(int controlId);
[[nodiscard]] HWND FindMenu();
[[nodiscard]] HWND FindFolderBrowser();

// False until the window that got the last input has taken it in.
[[nodiscard]] bool IsInputTaken();
// Waits for it, with short sleeps, since thousands of these waits make up a long run. False when
// the time ran out.
[[nodiscard]] bool AwaitInputTaken();
// False for a null window.
bool Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// A push button or a radio button. False when it is null, hidden, disabled or under a modal box.
bool Press(HWND button);
// False when the window's close box would do nothing.
bool Close(HWND window);
// Takes one step towards closing a window of any kind. False when it offers none.
bool Dismiss(HWND window);

// Each mailbox of the module runs what it holds: the UI thread's first, the sheet's, since it
// feeds the others. False when one takes no input.
bool SettleMailboxes(HWND sheet);

// Gives the visible windows the timer ticks that end their longest wait.
void LetTimePass();

// Closes every visible window of the process. It confirms what must be confirmed, lets time pass
// where it has to, and never restarts the computer. Gives the titles of those that would not go.
[[nodiscard]] std::vector<CString> CloseEverything();

}  // namespace test::user
