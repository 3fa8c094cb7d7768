// What the alert shows and offers, and its links.

#include <algorithm>

#include "framework/path.h"
#include "tests/dialogs/alert_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/shell_spy.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;
using Texts = std::vector<CString>;

// From the top, the selected one marked. Tab order and places must agree.
Texts ChoicesOf(HWND alert) {
  Texts choices;
  // Starting from 0, even the first choice has to lie below the alert's top edge to pass the check
  // in the loop.
  int top = 0;
  for (HWND child = GetWindow(alert, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    if (id < IDC_ALERT_ACTION_1 || id > IDC_ALERT_ACTION_4 || !test::IsShown(alert, id)) continue;
    // The exchange stores this choice's top and hands back the previous one, so each choice must
    // lie strictly lower than the one before it in window order. Two choices in the same place
    // fail too.
    CHECK(std::exchange(top, test::RectOf(alert, id).top) < test::RectOf(alert, id).top);
    // The number comes from the control's id and not from its place: a selected third action that
    // reads "Quarantine (recommended)" becomes "*3 Quarantine!" even when it stands first.
    choices.push_back(Format("%s%d %s", test::IsChecked(alert, id) ? "*" : "",
                             id - IDC_ALERT_ACTION_1 + 1,
                             test::TextOf(child).Replaced(" (recommended)", "!")));
  }
  return choices;
}

// Sent and not posted, so the alert has handled the click by the time this returns.
void ClickLink(HWND alert, int id) { SendMessageA(alert, WM_COMMAND, id, 0); }

// The growth is signed: opening the details gives a positive number, closing them a negative one.
int ToggleDetails(HWND alert) {
  const int before = test::ScreenRectOf(alert).Height();
  SendMessageA(alert, WM_COMMAND, IDC_ALERT_DETAILS, 0);
  return test::ScreenRectOf(alert).Height() - before;
}

// Must keep the signature of GetDeviceCaps, whose place it takes. Only the horizontal resolution
// is changed; other indexes get the device's own values.
int WINAPI LargeFonts(HDC dc, int index) {
  return index == LOGPIXELSX ? 120 : GetDeviceCaps(dc, index);
}

}  // namespace

TEST_CASE("a virus alert offers what the item and the installation allow") {
  const struct {
    uint32_t actionFlags, itemFlags;
    bool quarantine;
    // The recommended choice comes first and selected, the others follow in the order of their
    // numbers. A preset that cannot be had gives way to disinfecting, or to deleting where
    // disinfecting is not offered either: a quarantine preset without a quarantine yields "*1
    // Disinfect!".
    Texts choices;
  } rows[] = {
      {action_flag::kMayDoAll | action_flag::kPresetQuarantine,
       0,
       true,
       {"*3 Quarantine!", "1 Disinfect", "2 Delete", "4 Do nothing"}},
      {action_flag::kMayDoAll | action_flag::kPresetDelete,
       0,
       true,
       {"*2 Delete!", "1 Disinfect", "3 Quarantine", "4 Do nothing"}},
      {action_flag::kMayDoAll | action_flag::kPresetDelete,
       0,
       false,
       {"*2 Delete!", "1 Disinfect", "4 Do nothing"}},
      {action_flag::kMayQuarantine | action_flag::kMayDisinfect | action_flag::kPresetDelete,
       0,
       true,
       {"*1 Disinfect!", "2 Delete", "3 Quarantine", "4 Do nothing"}},
      {action_flag::kMayDoAll | action_flag::kPresetQuarantine,
       0,
       false,
       {"*1 Disinfect!", "2 Delete", "4 Do nothing"}},
      {action_flag::kMayDoAll | action_flag::kPresetQuarantine,
       0x20,
       true,
       {"*3 Quarantine!", "2 Delete", "4 Do nothing"}},
      {action_flag::kMayQuarantine | action_flag::kMayDelete | action_flag::kPresetDisinfect,
       0,
       true,
       {"*2 Delete!", "3 Quarantine", "4 Do nothing"}},
      {action_flag::kMayRename, 0, true, {"*2 Delete!", "4 Do nothing"}},
      {action_flag::kMayQuarantine, 0, false, {}},
  };
  // One host serves all the rows, so each row has to end its alert before the next is raised.
  ScriptedAlerts host;
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    host.installation.SetQuarantine(row.quarantine);
    Infection virus = ScriptedAlerts::Virus("A");
    virus.actionFlags = row.actionFlags;
    virus.itemFlags = row.itemFlags;
    HWND alert = host.Raise(virus);
    CHECK(ChoicesOf(alert) == row.choices);
    if (row.choices.empty()) {
      CHECK(test::TextOf(alert, IDC_ALERT_SCORE_LABEL).Contains("cannot be disinfected"));
      // Nothing could be done, so nothing is asked.
      test::PostClick(alert, IDOK);
      CHECK(test::WaitUntilDestroyed(alert));
    } else {
      test::LeaveAlert(alert);
    }
  }
  // Holds for all rows together: leaving an item, or closing an alert without choices, sends the
  // service nothing.
  CHECK(host.service.Requests().empty());
}

TEST_CASE("a spyware alert offers by type, and the exclusion by policy") {
  const CString exclude = "3 Exclude from scanning";
  const struct {
    Spyware report;
    int rights;
    Texts choices;
  } rows[] = {
      {{}, 2, {"*1 Quarantine!", "2 Delete", exclude, "4 Do nothing"}},
      {{.type = "RiskWare"}, 1, {"1 Quarantine", "2 Delete", exclude, "*4 Do nothing"}},
      {{.flags = spyware_flag::kNoAction}, 0, {exclude, "*4 Do nothing"}},
  };
  ScriptedAlerts host;
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    host.policy.Set(policy::kExtraActionRights, row.rights);
    HWND alert = host.Raise(row.report);
    CHECK(ChoicesOf(alert) == row.choices);
    // Without rights the exclusion is still listed, as the row with 0 expects, but it is disabled.
    // ChoicesOf looks only at what is shown, so this needs its own check.
    CHECK(test::IsEnabled(alert, IDC_ALERT_ACTION_3) == (row.rights != 0));
    test::LeaveAlert(alert);
  }
}

TEST_CASE("each run of the alert has the details, links and help of its own item") {
  ScriptedAlerts host;
  // A score of 0 is a score and is shown as "0/10"; the virus run further down hides the field
  // instead.
  HWND alert = host.Raise(Spyware{.type = "dialer", .score = 0});
  CHECK(test::TextOf(alert, IDC_ALERT_HEADER) == "Spyware detected");
  CHECK(test::TextOf(alert, IDC_ALERT_SCORE) == "0/10");
  CHECK(test::TextOf(alert, IDC_ALERT_FILE) == "Free Cursor Pack, Weather Desk");
  CHECK(test::TextOf(alert, IDC_ALERT_TYPE) == "toolbar.dll");
  ClickLink(alert, IDHELP);
  CHECK(host.WaitForLaunch(kHelpViewer).Contains("RTS_SPYDTC"));
  CHECK(ToggleDetails(alert) == 166);

  Infection virus = ScriptedAlerts::Virus("Worm&x=#1*");
  virus.path = host.AddSample("Sub\\A.exe");
  // The spyware alert is still open, so this item and the next wait behind it and get their runs
  // as each alert is left.
  host.service.Tell(virus);
  // A program stands where the folder of this one should be.
  Infection inProgram = ScriptedAlerts::Virus("B");
  inProgram.path = virus.path + "\\inner.exe";
  host.service.Tell(inProgram);
  test::LeaveAlert(alert);

  alert = test::WaitForAlert(virus.name);
  // The same control showed the file's name in the spyware run, so this also proves that nothing
  // of the earlier item stays behind.
  CHECK(test::TextOf(alert, IDC_ALERT_TYPE) == "Worm");
  CHECK(test::TextOf(alert, IDC_ALERT_FILE) == "a.exe");
  CHECK(!test::IsShown(alert, IDC_ALERT_SCORE));
  ClickLink(alert, IDHELP);
  CHECK(host.WaitForLaunch(kHelpViewer, 2).Contains("RTS_VIRDTC"));
  {
    // The alert is already open, so only what it asks from here on sees 120. The patch ends with
    // this block, before the links are tried.
    const test::ImportPatch dpi("GetDeviceCaps", LargeFonts, host.Library());
    CHECK(ToggleDetails(alert) == 204);
    CHECK(ToggleDetails(alert) == -204);
  }

  const test::ShellSpy shell(host.Library());
  ClickLink(alert, IDC_ALERT_NAME_LINK);
  ClickLink(alert, IDC_ALERT_PATH_LINK);
  test::LeaveAlert(alert);
  // This click must open nothing: the parent of the path is itself an executable, and opening it
  // would start it. The count of two requests below depends on that.
  ClickLink(test::WaitForAlert("B"), IDC_ALERT_PATH_LINK);
  const auto opened = shell.Requests();
  REQUIRE(opened.size() == 2);
  // The characters &, = and # would break up the address, so they arrive as %26, %3D and %23, and
  // the trailing * is dropped.
  CHECK(std::string_view(opened[0].target).ends_with("Worm%26x%3D%231"));
  CHECK(opened[1].target == FolderOf(virus.path) + "\\");
}

TEST_CASE("an exclusion is written to policy, and one that fails leaves the choice open") {
  ScriptedAlerts host;
  host.policy.Set(policy::kExtraActionRights, 2);
  HWND alert = host.Raise(Spyware{.exclusionKey = "key", .exclusionNote = "note"});
  // Reading and writing are both refused, so the exclusion fails whichever of them is asked first.
  host.policy.AnswerWith(MSG_POLICY_SET, {QVMA_E_FAILED});
  host.policy.AnswerWith(MSG_POLICY_GET, {QVMA_E_FAILED});
  test::ChooseAction(alert, IDC_ALERT_ACTION_3);
  test::DismissBox(test::WaitForBox("could not be excluded"));
  // The box can be gone before the alert takes input again, and the second attempt needs its OK
  // button.
  REQUIRE(test::WaitUntil([&] { return test::IsEnabled(alert, IDOK); }));

  host.policy.AnswerAsUsual();
  test::ChooseAction(alert, IDC_ALERT_ACTION_3);
  test::DismissBox(test::WaitForBox("has been excluded"));
  host.WaitForEnd();
  // Exactly one row: the failed attempt has left nothing behind.
  CHECK(host.policy.GetRows(policy::kExcludedSpyware) ==
        std::vector<Texts>{{"key", "note", "SampleBar", "adware"}});
  CHECK(host.service.Requests().empty());
}

TEST_CASE("a long file name is cut inside, so that its extensions stay to be seen") {
  const CString name = "the quarterly figures of the whole department, final version (2).doc.exe";
  const CString path =
      R"(C:\Documents and Settings\Somebody\Local Settings\Temporary Files\)" + name;
  ScriptedAlerts host;
  Infection virus = ScriptedAlerts::Virus("Sample.Long");
  virus.path = path;
  HWND alert = host.Raise(virus);
  ToggleDetails(alert);
  const CString file = test::TextOf(alert, IDC_ALERT_FILE);
  CHECK(file.StartsWith("the quarterly"));
  CHECK(file.Contains("..."));
  // A cut at the end would leave ".doc" or less in sight and hide that the file is a program.
  CHECK(std::string_view(file).ends_with(").doc.exe"));
  CHECK(test::FitsOneLine(alert, IDC_ALERT_FILE));
  test::LeaveAlert(alert);

  // The long name serves as folder and as file here, and a spyware alert shows the file in the
  // type field.
  alert = host.Raise(Spyware{.path = path + "\\" + name, .category = "SampleLong"});
  ToggleDetails(alert);
  CHECK(std::string_view(test::TextOf(alert, IDC_ALERT_TYPE)).ends_with(").doc.exe"));
  CHECK(test::FitsOneLine(alert, IDC_ALERT_TYPE));
}
