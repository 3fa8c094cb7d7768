// The wizard, the alert and the restart prompt, worked with real keys.
#include <doctest/doctest.h>

#include <vector>

#include "framework/path.h"
#include "framework/window.h"
#include "tests/support/alerts.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"
#include "tests/support/shell_spy.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/wizard.h"

namespace {

// Polls, because a pressed key takes effect only when the window's thread gets to it. While no
// control has the focus the id is 0, which just prolongs the wait. A failure ends the test, since
// the keys that follow would go to the wrong control.
void ExpectFocus(HWND window, int controlId) {
  CAPTURE(controlId);
  REQUIRE(test::WaitUntil([&] { return GetDlgCtrlID(test::FocusOf(window)) == controlId; }));
}

// The first of `stops` has the focus, and gets it again after the last.
void ExpectTabStops(HWND window, const std::vector<int>& stops) {
  // Real keys go to whichever window is in the foreground, so it has to be this one before the
  // first Tab.
  REQUIRE(test::Activate(window));
  // Each stop is checked before Tab is pressed, so four stops take four presses and five checks,
  // and the last press has to wrap round. This leaves the focus on the first stop, from which the
  // tests go on counting. The list must not be empty, for front() needs an element.
  for (const int id : stops) {
    ExpectFocus(window, id);
    test::PressKey(VK_TAB);
  }
  ExpectFocus(window, stops.front());
}

// The dotted mark of the focus is drawn in the window-text colour, which no link is.
int CountMarks(HWND window, int controlId) {
  return test::PictureOf(test::Control(window, controlId)).Count(GetSysColor(COLOR_WINDOWTEXT));
}

// Moves the focus on to the link, by Tab or by Shift+Tab, and checks that its mark shows.
void TabToLink(HWND window, int linkId, BYTE modifier = 0) {
  // Taken before the key, as only the growth of the count tells the mark from other pixels that
  // may have the same colour.
  const int unmarked = CountMarks(window, linkId);
  test::PressKey(VK_TAB, modifier);
  ExpectFocus(window, linkId);
  // The link draws its mark when it next paints, which may come after the focus.
  CHECK(test::WaitUntil([&] { return CountMarks(window, linkId) > unmarked; }));
}

// The targets opened so far, once there are `count` of them.
std::vector<CString> WaitForOpened(const test::ShellSpy& shell, size_t count) {
  // Waits for at least `count` but returns all there are, so a target that was opened once too
  // often by then makes the caller's comparison fail.
  REQUIRE(test::WaitUntil([&] { return shell.Requests().size() >= count; }));
  std::vector<CString> targets;
  for (const test::ShellRequest& request : shell.Requests()) targets.push_back(request.target);
  return targets;
}

}  // namespace

TEST_CASE("the wizard can be walked with the keyboard alone") {
  test::ModuleHost host;
  const CString virus = host.AddSample("a.exe");
  const test::Wizard wizard = test::RunFullCheck(host);
  ExpectTabStops(wizard.page, {IDC_SCAN_NEXT, IDCANCEL, IDHELP, IDC_SCAN_CHOICE_AUTOMATIC});
  // Alt+D is the access key of the second choice. It moves the focus to a radio button, so the
  // Enter after it works the default button, which leads on to the step with the list.
  test::PressKey('D', VK_MENU);
  ExpectFocus(wizard.page, IDC_SCAN_CHOICE_ITEM_BY_ITEM);
  test::PressKey(VK_RETURN);

  ExpectTabStops(wizard.page,
                 {IDC_SCAN_LIST, IDC_SCAN_DELETE, IDC_SCAN_DISINFECT, IDC_SCAN_QUARANTINE,
                  IDC_SCAN_NONE, IDC_SCAN_BACK, IDC_SCAN_NEXT, IDCANCEL, IDHELP});
  test::PressKey(VK_F1);
  CHECK(host.WaitForLaunch(standin::kHelpViewer) == "user IDHELP_DIA_SCW_VIRUSCLEAN");
  // Whatever the help viewer did to the foreground, the next keys have to reach the wizard.
  REQUIRE(test::Activate(wizard.page));

  // The item menu is the only way to the details.
  test::PressKey(VK_F10, VK_SHIFT);
  // The arrow key must not be sent before the menu is up, or it would move the selection in the
  // list instead.
  REQUIRE(test::WaitUntil([] { return test::user::FindMenu() != nullptr; }));
  // With no entry selected yet, Up goes to the last one, and Enter then opens the details.
  test::PressKey(VK_UP);
  test::PressKey(VK_RETURN);
  HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_REASON);
  ExpectTabStops(details,
                 {IDCLOSE, IDHELP, IDC_PROPERTIES_INFECTION_LINK, IDC_PROPERTIES_PATH_LINK});
  test::PressKey(VK_ESCAPE);
  // The wizard can be expected to have the focus again only when the details are gone.
  REQUIRE(test::WaitUntilDestroyed(details));

  // The focus is back where it was before the menu. By the order checked above one Tab leads from
  // the list to Delete, which Space then presses.
  ExpectFocus(wizard.page, IDC_SCAN_LIST);
  test::PressKey(VK_TAB);
  test::PressKey(VK_SPACE);
  REQUIRE(test::WaitUntil([&] { return wizard.Rows() == test::Texts{"a.exe: Delete"}; }));
  test::PressKey('N', VK_MENU);
  REQUIRE(test::WaitUntil([&] { return wizard.InfoLine().StartsWith("All items"); }));
  // The row and the info line tell only what the wizard shows, so the file itself is looked for
  // too.
  CHECK_FALSE(test::Exists(virus));

  ExpectFocus(wizard.page, IDC_SCAN_NEXT);
  test::PressKey(VK_RETURN);
  wizard.WaitForFinish();
  ExpectTabStops(wizard.page, {IDCANCEL, IDHELP, IDC_SCAN_SHOW_REPORT, IDC_SCAN_BACK});
  test::PressKey(VK_ESCAPE);
  CHECK(test::WaitUntilDestroyed(wizard.page));
}

TEST_CASE("the alert and the restart prompt can be answered with the keyboard alone") {
  test::ModuleHost host;
  host.Start();
  // This kind of trouble makes the deletion end in a restart prompt, which the second half of the
  // test needs.
  host.service.ReportRealTime(host.AddSample(
      "a.exe", {.name = "Sample.Resident.C", .trouble = standin::Trouble::NeedsRestart}));
  HWND alert = test::WaitForAlert("Sample.Resident.C");
  ExpectTabStops(alert,
                 {IDOK, IDC_ALERT_DESCRIPTION, IDC_ALERT_ACTION_1, IDHELP, IDC_ALERT_DETAILS});
  test::PressKey(VK_F1);
  CHECK(host.WaitForLaunch(standin::kHelpViewer) == "user IDHELP_DIA_RTS_VIRDTC");
  REQUIRE(test::Activate(alert));
  // The round trip left the focus on OK. Two Tabs pass the description and reach the first action,
  // and Down moves the choice on to the second.
  test::PressKey(VK_TAB);
  test::PressKey(VK_TAB);
  test::PressKey(VK_DOWN);
  ExpectFocus(alert, IDC_ALERT_ACTION_2);
  test::PressKey(VK_RETURN);

  HWND prompt = test::WaitForRestartPrompt();
  ExpectTabStops(prompt, {IDC_RESTART_NOW, IDOK});
  // Escape is no answer.
  test::PressKey(VK_ESCAPE);
  // This works only if the prompt has outlived the Escape, so it also proves that the key closed
  // nothing.
  test::PressKey('L', VK_MENU);
  ExpectFocus(prompt, IDC_RESTART_LATER);
  CHECK(test::IsChecked(prompt, IDC_RESTART_LATER));
  test::PressKey(VK_RETURN);
  CHECK(test::WaitUntilDestroyed(prompt));
}

TEST_CASE("the links of the alert's details are reached by Tab, and Enter or Space opens them") {
  test::ModuleHost host;
  host.Start();
  const CString sample = host.AddSample("Keys\\a.exe", {.name = "Sample.Keys.A"});
  host.service.ReportRealTime(sample);
  HWND alert = test::WaitForAlert("Sample.Keys.A");
  const test::ShellSpy shell(host.Library());
  REQUIRE(test::Activate(alert));
  // Details is the last stop, so going back from OK wraps round to it.
  test::PressKey(VK_TAB, VK_SHIFT);
  ExpectFocus(alert, IDC_ALERT_DETAILS);
  test::PressKey(VK_SPACE);
  REQUIRE(test::WaitUntil([&] { return test::TextOf(alert, IDC_ALERT_DETAILS) == "Details <<"; }));
  // The opened details put the two links right after OK. The walk starts at Details, which still
  // has the focus from being pressed.
  ExpectTabStops(alert, {IDC_ALERT_DETAILS, IDOK, IDC_ALERT_NAME_LINK, IDC_ALERT_PATH_LINK,
                         IDC_ALERT_DESCRIPTION, IDC_ALERT_ACTION_1, IDHELP});

  test::PressKey(VK_TAB);
  ExpectFocus(alert, IDOK);
  // Counted while OK has the focus, to compare with once the focus has left the link again.
  const int nameUnmarked = CountMarks(alert, IDC_ALERT_NAME_LINK);
  TabToLink(alert, IDC_ALERT_NAME_LINK);
  test::PressKey(VK_RETURN);
  test::PressKey(VK_SPACE);
  const CString description = "https://www.quorvane.example/threats/search?name=Sample.Keys.A";
  // Enter and Space have each opened the link, hence the same target twice.
  CHECK(WaitForOpened(shell, 2) == std::vector<CString>{description, description});

  // The opened target may have changed the foreground. The focus inside the alert is still on the
  // name link, so one Tab leads to the path link.
  REQUIRE(test::Activate(alert));
  TabToLink(alert, IDC_ALERT_PATH_LINK);
  // The mark has to go with the focus: the count falls back to exactly what it was before the link
  // was reached.
  CHECK(test::WaitUntil([&] { return CountMarks(alert, IDC_ALERT_NAME_LINK) == nameUnmarked; }));
  test::PressKey(VK_RETURN);
  test::PressKey(VK_SPACE);
  // The path link opens the folder that holds the sample, not the sample. The spy keeps the
  // earlier two requests, so the wait is for four.
  const CString folder = FolderOf(sample) + "\\";
  CHECK(WaitForOpened(shell, 4) == std::vector<CString>{description, description, folder, folder});

  // Enter on a link pressed no OK: the alert waits, and nothing has been asked of the service.
  CHECK(IsWindow(alert));
  CHECK(test::IsEnabled(alert, IDOK));
  CHECK(host.service.Requests().empty());
}

TEST_CASE("the details of a failed action link to the sample page, which Tab and Enter open") {
  test::ModuleHost host;
  host.AddSample("a.exe", {.name = "Sample.Stubborn", .trouble = standin::Trouble::Fails});
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  wizard.Apply();
  REQUIRE(wizard.Rows() == test::Texts{"a.exe: Failed..."});
  Window(wizard.page).Post(WM_COMMAND, ID_ITEM_DETAILS);
  HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_REASON);
  const test::ShellSpy shell(host.Library());
  // The reason is a link for this sample and so comes as a fifth stop, after the four that the
  // details in the wizard's walk have.
  ExpectTabStops(details, {IDCLOSE, IDHELP, IDC_PROPERTIES_INFECTION_LINK, IDC_PROPERTIES_PATH_LINK,
                           IDC_PROPERTIES_REASON});

  // From Close, Shift+Tab wraps back to this last stop.
  TabToLink(details, IDC_PROPERTIES_REASON, VK_SHIFT);
  test::PressKey(VK_RETURN);
  CHECK(WaitForOpened(shell, 1) ==
        std::vector<CString>{"https://support.quorvane.example/enu/home/virusproblem/sample/"});
  // The Enter must have gone to the link and not to the Close button.
  CHECK(IsWindow(details));
  REQUIRE(test::Activate(details));
  test::PressKey(VK_ESCAPE);
  CHECK(test::WaitUntilDestroyed(details));
}
