/*
 * Finds the module's windows by a control that they hold and works them as a user would. The Wait
 * functions poll until the expected text is there, and their callers act on the window returned.
 * Presses are posted, not sent, so the test's thread goes on while the module handles them, even
 * if that opens another box.
 */
#include "tests/support/alerts.h"

#include <doctest/doctest.h>

#include "tests/support/wait.h"

namespace test {
namespace {

constexpr UINT_PTR kWaitTimer = 1;

// Empty for a window that has gone meanwhile.
CString PeekText(HWND window, int controlId) {
  HWND control = window != nullptr ? GetDlgItem(window, controlId) : nullptr;
  return control != nullptr ? TextOf(control) : CString();
}

void Press(HWND window, int buttonId) {
  REQUIRE(IsShown(window, buttonId));
  REQUIRE(IsEnabled(window, buttonId));
  PostMessageA(window, WM_COMMAND, buttonId, reinterpret_cast<LPARAM>(Control(window, buttonId)));
}

}  // namespace

HWND FindAlert() { return FindWindowHolding(IDC_ALERT_DETAILS); }

HWND WaitForAlert(std::string_view threat) {
  HWND alert = nullptr;
  const bool shown = WaitUntil([&] {
    // Looked up anew on each try, since the window may exist before its text is set, or be
    // replaced by another.
    alert = FindAlert();
    return PeekText(alert, IDC_ALERT_NAME_LINK) == CString(threat);
  });
  REQUIRE_MESSAGE(shown, "no alert for ", CString(threat));
  return alert;
}

void ChooseAction(HWND alert, int radioId) {
  REQUIRE(IsShown(alert, radioId));
  REQUIRE(IsEnabled(alert, radioId));
  // Only moves the mark within the group; the choice takes effect with OK.
  CheckRadioButton(alert, IDC_ALERT_ACTION_1, IDC_ALERT_ACTION_4, radioId);
  Press(alert, IDOK);
}

void DeliverTicks(HWND alert, int count) {
  // Without this the system would add ticks of its own to those counted here.
  KillTimer(alert, kWaitTimer);
  for (int tick = 0; tick < count; ++tick) PostMessageA(alert, WM_TIMER, kWaitTimer, 0);
}

HWND FindBox() { return FindWindowHolding(IDC_MESSAGE_SECOND_BUTTON); }

HWND WaitForBox(std::string_view part) {
  HWND box = nullptr;
  const bool shown = WaitUntil([&] {
    box = FindBox();
    return PeekText(box, IDC_MESSAGE_TEXT).Contains(part);
  });
  REQUIRE_MESSAGE(shown, "no box says ", CString(part), ", but ", PeekText(box, IDC_MESSAGE_TEXT));
  return box;
}

void DismissBox(HWND box) {
  Press(box, IDC_MESSAGE_SECOND_BUTTON);
  REQUIRE(WaitUntilDestroyed(box));
}

void ConfirmBox(HWND box) {
  Press(box, IDC_MESSAGE_FIRST_BUTTON);
  REQUIRE(WaitUntilDestroyed(box));
}

void LeaveAlert(HWND alert) {
  // Closing asks first, so the alert goes only after its box has been confirmed.
  PostMessageA(alert, WM_CLOSE, 0, 0);
  ConfirmBox(WaitForBox("leave it"));
  REQUIRE(WaitUntilDestroyed(alert));
}

HWND WaitForRestartPrompt() { return WaitForWindowHolding(IDC_RESTART_LATER); }

}  // namespace test
