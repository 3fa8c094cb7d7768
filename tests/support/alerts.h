// Finds and works the malware alert, its boxes and the restart prompt of the real DLL. For the
// test's own thread; what does not come fails the test.
#pragma once

#include <string_view>

#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/window_finder.h"

namespace test {

[[nodiscard]] HWND FindAlert();
// The alert that shows this threat, once it is set up.
HWND WaitForAlert(std::string_view threat);

// Selects the radio button and presses OK, without waiting for what follows.
void ChooseAction(HWND alert, int radioId);

// So many ticks of the wait timer without an answer call a virus action off.
inline constexpr int kTicksToTimeOut = 31;

// Ticks of the wait timer, which from the first of them on no longer ticks by itself. They are
// posted, as the system's are.
void DeliverTicks(HWND alert, int count);

[[nodiscard]] HWND FindBox();
// The message box whose text contains `part`.
HWND WaitForBox(std::string_view part);
// Presses the box's last button, OK or No, or else its Yes; and waits until it has gone.
void DismissBox(HWND box);
void ConfirmBox(HWND box);

// Closes the alert of an item that is not done, and confirms that.
void LeaveAlert(HWND alert);

HWND WaitForRestartPrompt();

}  // namespace test
