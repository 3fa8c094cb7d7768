/*
 * Runs the updates page inside its property sheet and compares what the controls show with what
 * the policy holds and with the log of reads and writes. Input goes in as clicks, typed keys and
 * policy changes, and Settle or a wait stands between an action and its check where the effect
 * arrives later. The cases cover how the page follows policy, when edits are saved, kept or
 * dropped, the locks, the choice of an information site, and the way of the focus through the
 * sheet.
 */
#include <algorithm>
#include <ctime>
#include <string>

#include <doctest/doctest.h>

#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "tests/support/controls.h"
#include "tests/support/english_texts.h"
#include "tests/support/input.h"
#include "tests/support/linked_plugin.h"
#include "tests/support/shell_spy.h"
#include "tests/support/updates_sheet.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using namespace standin::policy;
using standin::PolicyValue;
using Texts = std::vector<CString>;

constexpr UINT kEndAllDialogs = WM_USER + 1001;
// The tab control of the sheet, which the keyboard reaches after its buttons.
constexpr int kSheetTabs = 0x3020;
constexpr int kUpdateControls[] = {IDC_UPDATES_REMIND, IDC_UPDATES_DAYS, IDC_UPDATES_DAYS_LABEL,
                                   IDC_UPDATES_UPDATE_NOW};

struct Page : test::UpdatesSheet {
  [[nodiscard]] CString Days() const { return test::TextOf(sheet, IDC_UPDATES_DAYS); }
  [[nodiscard]] bool Reminds() const { return test::IsChecked(sheet, IDC_UPDATES_REMIND); }
  // The sheet enables Apply while a page has unsaved changes, so the button tells the modified
  // state.
  [[nodiscard]] bool IsModified() const { return test::IsEnabled(sheet, kApply); }

  // The predicate is one of the test helpers, so the same count serves for enabled and for visible
  // controls.
  [[nodiscard]] int CountControls(bool (*has)(HWND, int)) const {
    return std::ranges::count_if(kUpdateControls, [&](int id) { return has(sheet, id); });
  }

  void Press(int button) {
    test::Click(sheet, button);
    Settle();
  }

  // The click is posted, not sent, so this call can go on to wait for the dialog that the click
  // opens.
  [[nodiscard]] HWND OpenSiteChoice() const {
    test::PostClick(sheet, IDC_UPDATES_MORE_INFORMATION);
    return test::WaitForWindowHolding(IDC_SITE_LIST);
  }
};

// The row keeps the version before the revision, but the list shows name, revision and version, so
// the column checks have these two swapped.
std::vector<PolicyValue> Engine(const char* name, const char* version, const char* revision) {
  return {PolicyValue::Int(1), PolicyValue::Text(name), PolicyValue::Int(2),
          PolicyValue::Text(version), PolicyValue::Text(revision)};
}

}  // namespace

TEST_CASE_FIXTURE(Page, "the page follows policy without counting as modified") {
  test::UseEnglishTexts();
  Open();
  CHECK(test::ColumnTexts(EngineList(), 0).size() == 3);
  CHECK((GetWindowLongA(EngineList(), GWL_STYLE) & WS_HSCROLL) == 0);
  CHECK(test::TextOf(sheet, IDC_UPDATES_AGE) == LoadText(Text::DatabasesCurrent));
  CHECK(Days() == "7");
  CHECK(Reminds());

  // B has no version and must be left out of the list.
  policy.Set(kEngines, PolicyValue::Table(5, {Engine("A", "1.0", "10"), Engine("B", "", "20"),
                                              Engine("C", "3.0", "30")}));
  policy.Set(kDatabaseDate, "2005-03-01");
  policy.Set(kDatabaseSerial, 2);
  // The page shows 600 as 497, its maximum, and must not write the corrected number back.
  policy.Set(kReminderInterval, 600);
  // Set last, because the wait below takes its arrival on the page as the sign that the earlier
  // changes are in too.
  policy.Set(kReminderOn, 0);
  REQUIRE(test::WaitUntil([&] { return !Reminds(); }));
  CHECK(test::ColumnTexts(EngineList(), 0) == Texts{"A", "C"});
  CHECK(test::ColumnTexts(EngineList(), 1) == Texts{"10", "30"});
  CHECK(test::ColumnTexts(EngineList(), 2) == Texts{"1.0", "3.0"});
  CHECK(test::TextOf(sheet, IDC_UPDATES_AGE) == LoadText(Text::DatabasesVeryOld));
  CHECK(Days() == "497");
  CHECK_FALSE(test::IsEnabled(sheet, IDC_UPDATES_DAYS));

  // What can no longer be read stays as it was.
  policy.Set(kDatabaseDate, "soon");
  policy.Remove(kReminderInterval);
  policy.Notify({kRoot});
  Settle();
  CHECK(test::TextOf(sheet, IDC_UPDATES_DATE) == "2005-03-01");
  CHECK(Days() == "497");
  CHECK_FALSE(IsModified());
  CHECK(policy.Writes() == Texts{});
}

TEST_CASE_FIXTURE(test::LinkedPlugin, "a change reads the settings that it touches, in order") {
  policy.Set(kReminderOn, 0);
  Start();
  // Each pair holds the OID that is notified and the reads that must follow. A change to a subtree
  // reads the settings beneath it, and kEngines stands twice in one list because the date is read
  // in between.
  const std::pair<CString, Texts> cases[] = {
      {kReminderInterval, {kReminderInterval}},
      {"1.3.6.1.4.1.6627.31.1.22.10.1", {kReminderOn, kReminderInterval}},
      {"1.3.6.1.4.1.6627.12.2", {kEngines, kDatabaseDate, kEngines, kLastReminder}},
      {kSite, {kSite}},
      {kUpdateServer, {kUpdateServer}},
      {kProductMode, {kUpdatesAllowed}},
      {kProductVariant, {kUpdatesAllowed}},
  };
  // The end mark, the rights that go with the lock, and what the OID mapper reads for itself.
  const Texts ignored{kInfoPath, kConsoleRights, kProductVariant, kVariantString};
  for (const auto& each : cases) {
    CAPTURE(each.first);
    policy.ClearLog();
    // kInfoPath goes last in the same notice, so once its read is in the log, the reads for the
    // OID under test are complete.
    policy.Notify({each.first, kInfoPath});
    REQUIRE(test::WaitUntil([&] { return std::ranges::count(policy.Reads(), kInfoPath) != 0; }));
    Texts reads = policy.Reads();
    // The ignored OIDs go first, since unique merges neighbours only: two reads of kUpdatesAllowed
    // with kConsoleRights between them count as one after this.
    std::erase_if(reads, [&](const CString& oid) { return std::ranges::count(ignored, oid) != 0; });
    reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
    CHECK(reads == each.second);
  }
}

TEST_CASE_FIXTURE(Page, "Apply and OK save what was changed, and it survives a restart") {
  Open();
  EnterDays("12abc");
  CHECK(IsModified());
  Press(kApply);
  // Saving the days also restarts the reminder's clock, and the new start is written before the
  // new interval.
  CHECK(policy.Writes() == Texts{kLastReminder, kReminderInterval});
  CHECK(policy.GetInt(kReminderInterval) == 12);
  CHECK(time(nullptr) - policy.GetInt(kLastReminder).value_or(0) < 3600);
  CHECK(Days() == "12");
  CHECK_FALSE(IsModified());
  CHECK(IsWindowVisible(sheet));

  policy.ClearLog();
  Press(IDOK);
  // OK without a change since Apply writes nothing, not even a new start of the clock.
  CHECK(policy.Writes() == Texts{});
  CHECK_FALSE(IsWindowVisible(sheet));

  Show();
  EnterDays("9999");
  test::Click(sheet, IDC_UPDATES_REMIND);
  CHECK_FALSE(test::IsEnabled(sheet, IDC_UPDATES_DAYS));
  // Stop follows without a Settle, so a save that is still under way has to be completed by the
  // shut-down. The days must be saved as well, although the cleared check box has disabled their
  // field.
  test::Click(sheet, IDOK);
  Stop();
  Open();
  CHECK(Days() == "497");
  CHECK_FALSE(Reminds());
}

TEST_CASE_FIXTURE(Page, "edited days survive a policy or session change, but not Cancel") {
  Open();
  EnterDays("21");
  // The page takes note of the 3 but leaves the edited 21 in the field. The 3 shows up after
  // Cancel.
  policy.Set(kReminderInterval, 3);
  SendMessageA(sheet, WM_WTSSESSION_CHANGE, 0, 0);
  Settle();
  CHECK(Days() == "21");
  CHECK(IsModified());

  // Nothing here may wait for the policy manager.
  policy.Hold(standin::MSG_POLICY_GET);
  test::Click(sheet, IDC_UPDATES_REMIND);
  test::Click(sheet, IDCANCEL);
  ShowSheet();
  CHECK(Days() == "3");
  CHECK(Reminds());
  CHECK_FALSE(IsModified());

  EnterDays("30");
  // The answers that now arrive late must not replace the 30 typed in the meantime.
  policy.Release();
  Settle();
  CHECK(Days() == "30");
  CHECK(policy.Writes() == Texts{});
}

TEST_CASE_FIXTURE(Page, "locked controls stay disabled and save nothing") {
  // doctest runs the case from the top once for each subcase, so a single lock is in force at a
  // time.
  SUBCASE("for a user who may not change settings") { policy.Set(kConsoleRights, 0); }
  SUBCASE("while updates are not allowed") { policy.Set(kUpdatesAllowed, 0); }
  Open();
  CHECK(CountControls(test::IsEnabled) == 0);
  Press(IDCANCEL);
  Show();
  // A new interval and the end of an update both reach the page while it is locked, and neither
  // may enable a control.
  policy.Set(kReminderInterval, 0);
  service.Tell(standin::UpdateResult{.code = 99});
  Settle();
  CHECK(CountControls(test::IsEnabled) == 0);
  Press(IDOK);
  CHECK(policy.Writes() == Texts{});

  policy.Set(kConsoleRights, 2);
  policy.Set(kUpdatesAllowed, 1);
  Show();
  CHECK(CountControls(test::IsEnabled) == 4);
  // A hidden permission removes the controls from view, whereas a permission of 0 merely disables
  // them.
  policy.Restrict(kUpdatesAllowed, standin::kPolicyHidden);
  Settle();
  CHECK(CountControls(test::IsShown) == 0);
}

TEST_CASE_FIXTURE(Page, "an edit that is not saved does not stay on the page") {
  Open();
  EnterDays("21");
  SUBCASE("the right has been taken away") { policy.Set(kConsoleRights, 0); }
  SUBCASE("the policy manager refuses") {
    policy.Restrict(kReminderInterval, standin::kPolicyLocked);
  }
  // Both a missing right and a refused write leave the stored 7 in place, and the field must
  // return to it instead of showing 21 as if it had been saved.
  Press(kApply);
  CHECK(policy.GetInt(kReminderInterval) == 7);
  CHECK(Days() == "7");
}

TEST_CASE_FIXTURE(Page, "More Information asks for a site once, and OK saves it") {
  // More sites than the list takes, and one longer than an entry may be: 16 of the 20 are offered,
  // and the 2000 characters are cut to 1023.
  Texts sites(20, "other");
  sites[0] = std::string(2000, 'a');
  sites[1] = "asia";
  policy.Restrict(kSite, 0, sites);
  Open();
  const test::ShellSpy shell(Library());

  HWND choice = OpenSiteChoice();
  CHECK(SendDlgItemMessageA(choice, IDC_SITE_LIST, CB_GETCOUNT, 0, 0) == 16);
  CHECK(SendDlgItemMessageA(choice, IDC_SITE_LIST, CB_GETLBTEXTLEN, 0, 0) == 1023);
  test::PostClick(choice, IDCANCEL);
  // The old dialog must be gone before the next is awaited, or the search could find it again.
  REQUIRE(test::WaitUntilDestroyed(choice));

  choice = OpenSiteChoice();
  SendDlgItemMessageA(choice, IDC_SITE_LIST, CB_SETCURSEL, 1, 0);
  // The policy now holds a single other site, but the choice must come from the list the user saw,
  // where entry 1 is asia.
  policy.Restrict(kSite, 0, {"europe"});
  Settle();
  test::PostClick(choice, IDC_SITE_OK);
  REQUIRE(test::WaitUntil([&] { return !shell.Requests().empty(); }));
  // The site is known by now, so this click opens the same address without asking again.
  test::Click(sheet, IDC_UPDATES_MORE_INFORMATION);
  // An address set by policy takes precedence over the one made from the site.
  policy.Set(kInfoUrl, "http://info.example/");
  Settle();
  test::Click(sheet, IDC_UPDATES_MORE_INFORMATION);

  const std::vector<test::ShellRequest> opened = shell.Requests();
  REQUIRE(opened.size() == 3);
  CHECK(opened[0].target == "http://www.asia.quorvane.example/products/anti-virus/");
  CHECK(opened[0].showCommand == SW_SHOWMAXIMIZED);
  CHECK(opened[1].target == opened[0].target);
  CHECK(opened[2].target == "http://info.example/");
  Press(IDOK);
  CHECK(policy.Writes() == Texts{kSite});
  CHECK(policy.GetText(kSite) == "asia");
}

TEST_CASE_FIXTURE(Page, "a site choice that is ended from outside chooses nothing") {
  Open();
  const test::ShellSpy shell(Library());
  const HWND choice = OpenSiteChoice();
  SUBCASE("by shut-down") { Stop(); }
  SUBCASE("with all dialogs of the sheet") {
    SendMessageA(sheet, kEndAllDialogs, 0, 0);
    REQUIRE(test::WaitUntil([&] { return !IsWindowVisible(sheet); }));
    Settle();
  }
  CHECK_FALSE(IsWindow(choice));
  // An end from outside must not pass for an answer, which would show here as an opened address.
  CHECK(shell.Requests().empty());
}

TEST_CASE_FIXTURE(Page, "the sheet by keyboard, and its help") {
  Open();
  REQUIRE(test::Activate(sheet));
  const auto reaches = [&](int id) {
    return test::WaitUntil([&] { return test::FocusOf(sheet) == test::Control(sheet, id); });
  };
  test::PressKey('D', VK_MENU);
  REQUIRE(reaches(IDC_UPDATES_DAYS));
  // Alt+D selects the text of the field as it moves the focus there, so 15 replaces the 7. Without
  // the selection the saved value would not be 15.
  test::TypeText("15");
  test::PressKey(VK_F1);
  CHECK(WaitForLaunch(standin::kHelpViewer) == "user IDHELP_DIA_UPDREM");
  REQUIRE(test::Activate(sheet));
  test::PressKey(VK_RETURN);
  CHECK(test::WaitUntil([&] { return policy.GetInt(kReminderInterval) == 15; }));

  // The button that is disabled under the focus passes it on. The focus is read before the tool has
  // started, which may take the activation away.
  Show();
  REQUIRE(WaitUntilEnabled(IDC_UPDATES_UPDATE_NOW));
  launches.Hold(standin::kDownloadTool);
  test::Click(sheet, IDC_UPDATES_UPDATE_NOW);
  CHECK(test::FocusOf(sheet) != nullptr);
  CHECK(IsWindowEnabled(test::FocusOf(sheet)));
  WaitForLaunch(standin::kDownloadTool);

  test::Click(sheet, IDHELP);
  // The number counts the launches of the help viewer since the test began, and the F1 above was
  // the first.
  WaitForLaunch(standin::kHelpViewer, 2);
  REQUIRE(test::Activate(sheet));
  REQUIRE(reaches(IDHELP));
  test::PressKey(VK_F1);
  WaitForLaunch(standin::kHelpViewer, 3);
  REQUIRE(test::Activate(sheet));
  test::PressKey(VK_ESCAPE);
  CHECK(test::WaitUntil([&] { return !IsWindowVisible(sheet); }));
}

TEST_CASE_FIXTURE(Page,
                  "the page opens with the focus where it shows, and the keys pass the engines") {
  Open();
  REQUIRE(test::Activate(sheet));
  const LONG style = GetWindowLongA(EngineList(), GWL_STYLE);
  constexpr LONG kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT;
  CHECK((style & kListStyle) == kListStyle);
  // Without a tab stop the Tab key passes the list, and without WS_GROUP the list does not start a
  // group of its own.
  CHECK((style & (WS_TABSTOP | WS_GROUP)) == 0);

  HWND focus = test::FocusOf(sheet);
  CHECK(focus == test::Control(sheet, IDC_UPDATES_REMIND));
  // The button must have been told of the focus itself, and the next check makes sure that its
  // focus rectangle is not hidden. A correct focus handle alone would prove neither.
  CHECK((SendMessageA(focus, BM_GETSTATE, 0, 0) & BST_FOCUS) != 0);
  CHECK((SendMessageA(focus, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0);

  // Waits until the focus has left the control remembered in focus, then remembers the new one and
  // returns its id. A key that moves nothing therefore fails the test.
  const auto press = [&](BYTE key, BYTE modifier = 0) {
    test::PressKey(key, modifier);
    REQUIRE(test::WaitUntil([&] { return test::FocusOf(sheet) != focus; }));
    focus = test::FocusOf(sheet);
    return GetDlgCtrlID(focus);
  };
  // Around the sheet once: the page's controls, OK, Cancel, Help (Apply is off) and the tab.
  std::vector<int> order;
  do {
    // The starting control is entered when the round is complete, so it comes last. The limit of
    // 20 ends the loop if the focus never gets back there.
    order.push_back(press(VK_TAB));
  } while (focus != test::Control(sheet, IDC_UPDATES_REMIND) && order.size() < 20);
  CHECK(order == std::vector<int>{IDC_UPDATES_DAYS, IDC_UPDATES_UPDATE_NOW,
                                  IDC_UPDATES_MORE_INFORMATION, IDOK, IDCANCEL, IDHELP, kSheetTabs,
                                  IDC_UPDATES_REMIND});
  CHECK(press(VK_TAB, VK_SHIFT) == kSheetTabs);

  // An arrow key moves within the last group, which the list must not join.
  SendMessageA(sheet, WM_NEXTDLGCTL,
               reinterpret_cast<WPARAM>(test::Control(sheet, IDC_UPDATES_MORE_INFORMATION)), TRUE);
  // The message moved the focus without press, so the remembered control has to be set by hand.
  focus = test::Control(sheet, IDC_UPDATES_MORE_INFORMATION);
  REQUIRE(test::FocusOf(sheet) == focus);
  // Sent without press, because the focus may rightly stay where it is. Had the arrow key led into
  // the list, Shift+Tab would not be expected to end on Update Now.
  test::PressKey(VK_DOWN);
  CHECK(press(VK_TAB, VK_SHIFT) == IDC_UPDATES_UPDATE_NOW);
}
