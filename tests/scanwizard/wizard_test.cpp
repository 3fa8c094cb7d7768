// The wizard in the real library, over sample files that the service really acts on.
#include <doctest/doctest.h>

#include "framework/gdi.h"
#include "framework/path.h"
#include "framework/window.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"
#include "tests/support/shell_spy.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"
#include "tests/support/wizard.h"

using namespace standin;
using test::Texts;

namespace {

// What has become of a sample on disk.
CString StateOf(const test::ModuleHost& host, const CString& path) {
  // The order matters: a file still at its own path is judged by its content, and only a missing
  // one is looked for under the renamed name and then in quarantine. "deleted" is what remains
  // when all three places are empty. Quarantine is searched by file name alone, so samples of one
  // test need different names even in different folders.
  if (test::Exists(path)) return Examine(path).sample ? "untouched" : "disinfected";
  if (test::Exists(path + kRenamedSuffix)) return "renamed";
  return test::Exists(JoinPath(host.service.QuarantineFolder(), FileNameOf(path))) ? "quarantined"
                                                                                   : "deleted";
}

Texts StatesOf(const test::ModuleHost& host, const Texts& paths) {
  Texts states;
  for (const CString& path : paths) states.push_back(StateOf(host, path));
  return states;
}

// The order is virus, spyware, riskware, hidden, and the expected lists of StatesOf depend on it.
// A test that needs more samples appends them, so that these four keep their places.
Texts AddOneOfEachKind(const test::ModuleHost& host) {
  return {host.AddSample("virus.exe"), host.AddSample("spy.dll", {SampleKind::Spyware, "Spy"}),
          host.AddSample("tool.exe", {SampleKind::Riskware, "Tool"}),
          host.AddSample("veil.sys", {SampleKind::Hidden, "Veil"})};
}

// With their access keys; disabled entries are in brackets.
Texts ReadMenu(const test::Wizard& wizard, std::string_view row) {
  HMENU menu = wizard.OpenMenu(row);
  Texts entries;
  // GetMenuItemCount returns a signed -1 on failure. std::cmp_less compares by value, so the loop
  // then ends at once, where a plain comparison with the unsigned place would run on.
  for (UINT place = 0; std::cmp_less(place, GetMenuItemCount(menu)); ++place) {
    char text[64] = "";
    GetMenuStringA(menu, place, text, sizeof text, MF_BYPOSITION);
    // A separator has no text and stays an empty entry, never "()", whatever its state.
    const bool greyed = *text != 0 && (GetMenuState(menu, place, MF_BYPOSITION) & MF_GRAYED) != 0;
    entries.push_back(greyed ? Format("(%s)", text) : CString(text));
  }
  // The texts have been copied by now, so the entries outlive the menu.
  test::Wizard::CloseMenu();
  return entries;
}

// Rows count from 0, and a focused value of -1 means that no row has the focus, as in the list
// view's own messages.
struct RowStates {
  std::vector<int> selected{};
  int focused = -1;
  bool operator==(const RowStates&) const = default;
};

RowStates RowStatesOf(HWND list) {
  RowStates states{.focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED)};
  // The search starts after the row it is given, so -1 begins at row 0 and each hit leads to the
  // next. The selected rows therefore come out in ascending order, which the comparison of the
  // vectors needs.
  for (int row = -1; (row = ListView_GetNextItem(list, row, LVNI_SELECTED)) != -1;) {
    states.selected.push_back(row);
  }
  return states;
}

Texts HeadersOf(HWND list) {
  Texts headers;
  char text[64] = "";
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT;
  column.pszText = text;
  column.cchTextMax = sizeof text;
  // The list view returns FALSE past the last column, which ends the loop. Every call writes into
  // the same buffer, so its text is copied before the next one.
  for (int index = 0; ListView_GetColumn(list, index, &column) != FALSE; ++index) {
    headers.emplace_back(text);
  }
  return headers;
}

// Tabs on until the list has the keyboard focus.
RowStates StatesOnTabbingTo(const test::Wizard& wizard) {
  REQUIRE(test::Activate(wizard.page));
  // Eight presses are the limit, so a list that Tab cannot reach fails the REQUIRE below instead
  // of looping forever. After each press the focus must have left its control, or the next round
  // would read the old focus and press once too often.
  for (int press = 0; press < 8 && test::FocusOf(wizard.page) != wizard.list; ++press) {
    const HWND left = test::FocusOf(wizard.page);
    test::PressKey(VK_TAB);
    REQUIRE(test::WaitUntil([&] { return test::FocusOf(wizard.page) != left; }));
  }
  REQUIRE(test::FocusOf(wizard.page) == wizard.list);
  return RowStatesOf(wizard.list);
}

// Clicks on the words of a cell.
void ClickCellText(const test::Wizard& wizard, std::string_view name, int column) {
  // The point is 20 pixels in from the left edge, where the words are, and halfway down the row. A
  // link may answer only to its words, so the middle of a wide cell could miss it.
  const CRect cell = test::CellRect(wizard.list, wizard.RowOf(name), column);
  REQUIRE(test::Activate(wizard.page));
  test::ClickMouse(wizard.list, {cell.left + 20, test::CentreOf(cell).y});
}

}  // namespace

// Lets doctest print both parts of a RowStates when a check fails. It has to stand before the
// first check that compares two of them.
template <>
struct doctest::StringMaker<RowStates> {
  static String convert(const RowStates& states) {
    return "{selected " + toString(states.selected) + ", focused " + toString(states.focused) + "}";
  }
};

TEST_CASE("wizard: item by item, the files on disk are what the rows say") {
  test::ModuleHost host;
  const Texts paths = {host.AddSample("a.exe"),
                       host.AddSample("b.exe"),
                       host.AddSample("c.exe"),
                       host.AddSample("d.exe"),
                       host.AddSample("e.exe"),
                       host.AddSample("f.exe", {.trouble = Trouble::Fails}),
                       host.AddSample("s1.dll", {SampleKind::Spyware, "Spy1"}),
                       host.AddSample("s2.dll", {SampleKind::Spyware, "Spy2"}),
                       host.AddSample("s3.dll", {SampleKind::Spyware, "Spy3", Trouble::Fails}),
                       host.AddSample("r1.exe", {SampleKind::Riskware, "Tool1"}),
                       host.AddSample("r2.exe", {SampleKind::Riskware, "Tool2"}),
                       host.AddSample("h1.sys", {SampleKind::Hidden}),
                       host.AddSample("h2.sys", {SampleKind::Hidden})};
  const test::Wizard wizard = test::RunFullCheck(host);

  // a.exe is never touched below, so its result comes from the preset action, as do those of Spy1
  // and Tool2. The other rows get theirs by button, by a selection of several rows or by the
  // menu's command.
  wizard.StartItemByItem();
  wizard.Choose("b.exe", IDC_SCAN_DELETE);
  wizard.Select({"c.exe", "f.exe"});
  test::Click(wizard.page, IDC_SCAN_QUARANTINE);
  wizard.Choose("d.exe", IDC_SCAN_NONE);
  wizard.Select({"e.exe"});
  Window(wizard.page).Send(WM_COMMAND, ID_ITEM_RENAME);
  wizard.Apply();
  CHECK(wizard.Rows() == Texts{"a.exe: Disinfected", "b.exe: Deleted", "c.exe: Quarantined",
                               "d.exe: None", "e.exe: Renamed", "f.exe: Failed..."});
  // Only f.exe counts: d.exe was left alone by choice, which is no failure.
  CHECK(wizard.InfoLine().StartsWith("Actions that failed: 1."));
  // The virus phase asks for no report even though an action failed in it. The request is expected
  // only after the spyware phase.
  CHECK(host.service.Count(MSG_SCAN_REPORT_REQUEST) == 0);

  wizard.Next();
  wizard.Choose("Spy2", IDC_SCAN_DELETE);
  wizard.Apply();
  CHECK(wizard.Rows() == Texts{"Spy1: Quarantined", "Spy2: Deleted", "Spy3: Failed..."});
  test::WaitForMessage(host.service, MSG_SCAN_REPORT_REQUEST);

  wizard.Next();
  // The buttons keep their identifiers but change their meaning with the step. For riskware and
  // suspected items IDC_SCAN_RENAME excludes, and for suspected items IDC_SCAN_DISINFECT renames,
  // as the rows show.
  wizard.Choose("Tool1", IDC_SCAN_RENAME);
  wizard.Apply();
  CHECK(wizard.Rows() == Texts{"Tool1: Excluded", "Tool2: None"});
  CHECK(host.policy.GetRows(policy::kExcludedSpyware) ==
        std::vector<Texts>{{"Tool1", "file", "Tool1", "riskware"}});

  wizard.Next();
  wizard.Choose("h1.sys", IDC_SCAN_DISINFECT);
  wizard.Choose("h2.sys", IDC_SCAN_RENAME);
  wizard.Apply();
  // An exclusion is a row in the policy and leaves the file as it is, so h2.sys is listed here and
  // still "untouched" on disk.
  CHECK(host.policy.GetRows(policy::kExcludedObjects) == std::vector<Texts>{{paths.back()}});
  wizard.Next();
  // The six are d.exe, f.exe, Spy3, Tool1, Tool2 and h2.sys: left alone, failed or excluded. They
  // are the same six that are "untouched" on disk at the end.
  CHECK(wizard.CounterLine().StartsWith("Items that were not cleaned: 6."));
  wizard.Back();
  CHECK(wizard.Rows() == Texts{"h1.sys: Renamed", "h2.sys: Excluded"});
  CHECK(wizard.InfoLine().StartsWith("Items left as they were: 1."));

  CHECK(StatesOf(host, paths) == Texts{"disinfected", "deleted", "quarantined", "untouched",
                                       "renamed", "untouched", "quarantined", "deleted",
                                       "untouched", "untouched", "untouched", "renamed",
                                       "untouched"});
}

TEST_CASE("wizard: the automatic way, and back from its end through every step") {
  test::ModuleHost host;
  const Texts paths = AddOneOfEachKind(host);
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartAutomatically();
  wizard.WaitForFinish();
  CHECK(StatesOf(host, paths) == Texts{"disinfected", "quarantined", "untouched", "untouched"});
  CHECK(wizard.CounterLine().StartsWith("Items that were not cleaned: 2."));
  CHECK_FALSE(test::IsEnabled(wizard.page, IDC_SCAN_NEXT));

  const std::pair<const char*, const char*> steps[] = {{"5. Suspicious items", "veil.sys: None"},
                                                       {"4. Riskware", "Tool: None"},
                                                       {"3. Spyware", "Spy: Quarantined"},
                                                       {"2. Viruses", "virus.exe: Disinfected"}};
  for (const auto& [title, row] : steps) {
    // Back enters a kind by its result step and then its list step, and only the latter shows the
    // buttons for choosing. Both show the same row. Four kinds make eight presses, and the ninth,
    // after the loop, reaches the scan step.
    for (const bool choosing : {false, true}) {
      wizard.Back();
      CHECK(wizard.Title() == title);
      CHECK(wizard.Rows() == Texts{row});
      CHECK(test::IsShown(wizard.page, IDC_SCAN_NONE) == choosing);
    }
  }
  wizard.Back();
  CHECK(wizard.Title() == "1. Scan");
  CHECK_FALSE(test::IsShown(wizard.page, IDC_SCAN_LIST));

  // Nothing that has a result is sent again.
  wizard.Next();
  wizard.Choose("virus.exe", IDC_SCAN_DELETE);
  wizard.Apply();
  CHECK(wizard.Rows() == Texts{"virus.exe: Disinfected"});
  // Choosing Delete for an item that has a result adds no request, and its row keeps the old
  // result.
  CHECK(host.service.Requests().size() == 3);
}

TEST_CASE("wizard: Stop ends the automatic way, which then overrules no choice") {
  test::ModuleHost host;
  Texts paths = AddOneOfEachKind(host);
  paths.push_back(host.AddSample("z-slow.exe", {.trouble = Trouble::Slow}));
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartAutomatically();
  // Stop is pressed only once the request for the slow sample is out, so that it meets a phase
  // that is really running.
  REQUIRE(host.WaitForRequest(2).ItemPaths() == Texts{paths.back()});
  test::Click(wizard.page, IDCANCEL);
  REQUIRE(test::WaitUntil([&] { return wizard.InfoLine().StartsWith("Actions that failed: 1."); }));
  CHECK(wizard.Rows() == Texts{"virus.exe: None", "z-slow.exe: Failed..."});
  CHECK(host.service.Requests().size() == 2);

  // From here on the slow sample no longer holds anything up. The choices that follow are made by
  // hand, and each None has to survive the step after it.
  host.service.SetSlowActionTime(0);
  wizard.Back();
  wizard.Choose("virus.exe", IDC_SCAN_NONE);
  wizard.Apply();
  wizard.Next();
  wizard.Choose("Spy", IDC_SCAN_NONE);
  wizard.Apply();
  wizard.Next();
  CHECK(wizard.Title() == "4. Riskware");
  // z-slow.exe ends up disinfected although its row says that the action failed, while virus.exe
  // and spy.dll keep to the None chosen for them.
  CHECK(StatesOf(host, paths) ==
        Texts{"untouched", "untouched", "untouched", "untouched", "disinfected"});
}

TEST_CASE("wizard: a restart is asked for once the last items have had their turn") {
  test::ModuleHost host;
  host.AddSample("virus.exe", {.trouble = Trouble::NeedsRestart});
  host.AddSample("veil.sys", {SampleKind::Hidden});
  const test::Wizard wizard = test::RunFullCheck(host);
  // doctest runs the whole case again for each SUBCASE, so both ways start from a new host and a
  // new scan.
  SUBCASE("item by item") {
    wizard.StartItemByItem();
    wizard.Apply();
    wizard.Next();
    // The virus already needs a restart here, but the suspected items are still to come. The
    // wizard must be the only window until the second Apply has dealt with them.
    CHECK(test::VisibleWindows().size() == 1);
    wizard.Apply();
  }
  SUBCASE("in the automatic way, which has no phase for them") { wizard.StartAutomatically(); }
  test::WaitForWindowHolding(IDC_RESTART_LATER);
}

TEST_CASE("wizard: a refused exclusion fails, and the preset action stays unsent") {
  test::ModuleHost host;
  host.policy.Restrict(policy::kExcludedObjects, kPolicyLocked);
  const test::Wizard wizard = test::PlayFullCheck(host, {AsSuspected({.path = "C:\\veil.sys"})});
  wizard.StartItemByItem();
  wizard.Choose("veil.sys", IDC_SCAN_RENAME);
  wizard.Apply();
  CHECK(wizard.Rows() == Texts{"veil.sys: Failed..."});
  CHECK(wizard.InfoLine().StartsWith("Actions that failed: 1."));
  // The played check sends no request of its own, so an empty list proves that the failed
  // exclusion was not replaced by the preset action.
  CHECK(host.service.Requests().empty());
}

TEST_CASE("wizard: the menu and the buttons offer what the step and the user's rights allow") {
  test::ModuleHost host;
  host.policy.Set(policy::kExtraActionRights, 0);
  host.installation.SetQuarantine(false);
  AddOneOfEachKind(host);
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  CHECK(ReadMenu(wizard, "virus.exe") ==
        Texts{"&Delete", "D&isinfect", "&Rename", "&None", "", "De&tails..."});
  CHECK(test::IsShown(wizard.page, IDC_SCAN_RENAME));
  CHECK_FALSE(test::IsShown(wizard.page, IDC_SCAN_QUARANTINE));
  wizard.Apply();
  // A result step has nothing left to choose, so its menu keeps only the details.
  CHECK(ReadMenu(wizard, "virus.exe") == Texts{"De&tails..."});

  wizard.Next();
  CHECK(ReadMenu(wizard, "Spy") ==
        Texts{"&Delete", "&Quarantine", "(&Exclude)", "&None", "", "De&tails..."});
  CHECK_FALSE(test::IsEnabled(wizard.page, IDC_SCAN_RENAME));
  // Sent straight to the page, these commands pass by the menu and the disabled button. The page
  // has to refuse them itself, and the row keeps its preset Quarantine.
  for (const WPARAM command : {ID_ITEM_RENAME, ID_ITEM_DISINFECT}) {
    Window(wizard.page).Send(WM_COMMAND, command);
    CHECK(wizard.Rows() == Texts{"Spy: Quarantine"});
  }

  // Two rounds lead from the spyware list over the riskware list to the suspected items: each
  // Apply ends in a result step, and each Next opens the following list.
  for (int step = 0; step < 2; ++step) {
    wizard.Apply();
    wizard.Next();
  }
  CHECK(ReadMenu(wizard, "veil.sys") ==
        Texts{"&Clean", "&Rename", "&Exclude", "&None", "", "De&tails..."});
}

TEST_CASE("wizard: a refused action is explained, and the other rows take it") {
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(
      host,
      {{.path = "C:\\a.exe"}, {.path = "C:\\b.exe", .actionFlags = action_flag::kMayDisinfect}});
  wizard.StartItemByItem();
  wizard.Select({"a.exe", "b.exe"});
  // Posted, so that the test can go on to look for the message box instead of waiting for the
  // click to be dealt with.
  test::PostClick(wizard.page, IDC_SCAN_QUARANTINE);
  HWND box = test::WaitForWindowHolding(IDC_MESSAGE_TEXT);
  CHECK(test::TextOf(box, IDC_MESSAGE_TEXT).StartsWith("This item cannot be quarantined."));
  // b.exe may only be disinfected, so it keeps that action, while a.exe takes the new one with the
  // box still open.
  CHECK(wizard.Rows() == Texts{"a.exe: Quarantine", "b.exe: Disinfect"});
}

TEST_CASE("wizard: two pages act at once") {
  test::ModuleHost host;
  const Texts paths = {host.AddSample("one\\a.exe", {.trouble = Trouble::Slow}),
                       host.AddSample("one\\b.exe"),
                       host.AddSample("two\\c.exe", {.trouble = Trouble::Slow}),
                       host.AddSample("two\\d.exe", {.trouble = Trouble::Fails})};
  host.Start();
  host.ScanPath(FolderOf(paths.front()));
  // Bound before the second scan, while there is only one page to find. The second wizard is given
  // this page to tell the two apart.
  const test::Wizard first;
  host.ScanPath(FolderOf(paths.back()));
  const test::Wizard second(first.page);

  first.StartItemByItem();
  first.Choose("a.exe", IDC_SCAN_DELETE);
  first.Next();
  second.StartItemByItem();
  second.Next();
  // Both pages must have their requests out before the slow actions are let go. Otherwise the
  // first could finish before the second begins, and nothing would run at once.
  host.WaitForRequest(4);
  host.service.SetSlowActionTime(0);
  first.WaitForPhase();
  second.WaitForPhase();
  CHECK(first.Rows() == Texts{"a.exe: Deleted", "b.exe: Disinfected"});
  CHECK(second.Rows() == Texts{"c.exe: Disinfected", "d.exe: Failed..."});
  CHECK(StatesOf(host, paths) == Texts{"deleted", "disinfected", "disinfected", "untouched"});
}

TEST_CASE("wizard: a page that goes during a phase sends no more") {
  test::ModuleHost host;
  const Texts paths = {host.AddSample("a.exe", {.trouble = Trouble::Slow}), host.AddSample("b.exe"),
                       host.AddSample("spy.dll", {SampleKind::Spyware})};
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  wizard.Next();
  host.WaitForRequest(2);
  SUBCASE("by its close box") { Window(wizard.page).Post(WM_CLOSE); }
  SUBCASE("with the module") { host.Stop(); }
  CHECK(test::WaitUntilDestroyed(wizard.page));
  // The page can be gone while the service is still at work, so the disk is read only when the
  // service is idle. b.exe being untouched then shows that nothing followed the request under way.
  CHECK(test::WaitUntil([&] { return host.service.IsIdle(); }));
  CHECK(StatesOf(host, paths) == Texts{"untouched", "untouched", "untouched"});
}

TEST_CASE("wizard: a failure links to its details, and the page may go under them") {
  test::ModuleHost host;
  host.AddSample("a.exe");
  host.AddSample("b.exe", {.name = "Sample.Stubborn", .trouble = Trouble::Fails});
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  wizard.Apply();
  const CRect cell = test::CellRect(wizard.list, wizard.RowOf("b.exe"), 2);
  REQUIRE(test::Activate(wizard.page));
  test::ClickMouse(wizard.list, {cell.left + 30, test::CentreOf(cell).y});
  HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_REASON);
  CHECK(test::TextOf(details, IDC_PROPERTIES_FILE) == "b.exe");
  CHECK(test::TextOf(details, IDC_PROPERTIES_INFECTION_LINK) == "Sample.Stubborn");

  SUBCASE("when told to close") { Window(wizard.page).Post(WM_CLOSE); }
  SUBCASE("with the module") { host.Stop(); }
  CHECK(test::WaitUntilDestroyed(wizard.page));
  // The details window must not outlive its page, whichever way the page goes, and the service is
  // still told that the results were closed.
  CHECK(test::WaitUntilDestroyed(details));
  CHECK(test::WaitForMessage(host.service, MSG_SCAN_RESULTS_CLOSED).id != 0);
}

TEST_CASE("wizard: Enter after Next leaves the phase of the list way running") {
  test::ModuleHost host;
  const Texts paths = {host.AddSample("a.exe", {.trouble = Trouble::Slow}),
                       host.AddSample("b.exe")};
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  REQUIRE(test::Activate(wizard.page));
  test::PressKey(VK_RETURN);
  host.WaitForRequest();
  // The second Enter is meant for the list, so the focus has to be there before the key is
  // pressed.
  REQUIRE(test::WaitUntil([&] { return test::FocusOf(wizard.page) == wizard.list; }));
  test::PressKey(VK_RETURN);
  // Keys are taken in order: once the list has moved to its end, the Enter has been taken too.
  test::PressKey(VK_END);
  REQUIRE(test::WaitUntil([&] { return RowStatesOf(wizard.list).focused == 1; }));

  host.service.SetSlowActionTime(0);
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"a.exe: Disinfected", "b.exe: Disinfected"});
  CHECK(StatesOf(host, paths) == Texts{"disinfected", "disinfected"});
}

TEST_CASE("wizard: a result step starts at its first row, however it was reached") {
  test::ModuleHost host;
  host.AddSample("a.exe", {.trouble = Trouble::Slow});
  host.AddSample("b.exe");
  host.AddSample("spy.dll", {SampleKind::Spyware, "Spy"});
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  // b.exe is the second row, so the selection stands at 1 before each way to the result step. A
  // result step that kept it would fail the last check, which expects row 0 both selected and
  // focused.
  wizard.Select({"b.exe"});
  SUBCASE("at the end of its phase") {
    host.service.SetSlowActionTime(0);
    wizard.Apply();
  }
  SUBCASE("by Stop") {
    wizard.Next();
    host.WaitForRequest();
    test::Click(wizard.page, IDCANCEL);
    wizard.WaitForPhase();
  }
  SUBCASE("by Back from the next step") {
    host.service.SetSlowActionTime(0);
    wizard.Apply();
    wizard.Next();
    wizard.Back();
  }
  SUBCASE("by Next again after Back") {
    // The second Apply finds both items with results already, so the result step is reached
    // without new work.
    host.service.SetSlowActionTime(0);
    wizard.Apply();
    wizard.Back();
    wizard.Select({"b.exe"});
    wizard.Apply();
  }
  SUBCASE("after a row that the phase no longer walks was taken while it ran") {
    // With None chosen, b.exe is no longer part of the phase, which then cannot move the selection
    // off that row by walking over it.
    wizard.Choose("b.exe", IDC_SCAN_NONE);
    wizard.Next();
    host.WaitForRequest();
    wizard.Select({"b.exe"});
    host.service.SetSlowActionTime(0);
    wizard.WaitForPhase();
  }
  // With a single row, the first one would be right by necessity, so both rows must be there.
  REQUIRE(test::RowCount(wizard.list) == 2);
  CHECK(RowStatesOf(wizard.list) == RowStates{{0}, 0});
}

TEST_CASE("wizard: the suspected items' result view links each file to what its kind means") {
  test::ModuleHost host;
  host.AddSample("h1.sys", {SampleKind::Hidden});
  host.AddSample("h2.sys", {SampleKind::Hidden});
  host.AddSample("h3.sys", {SampleKind::Hidden, "Veil", Trouble::Fails});
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  wizard.Choose("h1.sys", IDC_SCAN_DISINFECT);
  wizard.Choose("h3.sys", IDC_SCAN_DISINFECT);
  wizard.Apply();
  CHECK(StatesOnTabbingTo(wizard) == RowStates{{0}, 0});

  // Coming back builds the view anew, in columns of its own.
  wizard.Select({"h3.sys"});
  wizard.Next();
  wizard.Back();
  CHECK(StatesOnTabbingTo(wizard) == RowStates{{0}, 0});
  CHECK(HeadersOf(wizard.list) == Texts{"Name", "Type", "Result"});
  CHECK(wizard.Rows() == Texts{"h1.sys: Renamed", "h2.sys: None", "h3.sys: Failed..."});
  CHECK(test::ColumnTexts(wizard.list, 1) == Texts{"hidden file", "hidden file", "hidden file"});

  // As in the list step, the file name leads to what its kind means, and the kind nowhere.
  const test::ShellSpy shell(host.Library());
  // The kind is clicked first. Clicks are handled in order, so once the file name's page has been
  // asked for, a page opened by the kind would have been counted too, and exactly one request is
  // expected.
  ClickCellText(wizard, "h1.sys", 1);
  ClickCellText(wizard, "h1.sys", 0);
  REQUIRE(test::WaitUntil([&] { return !shell.Requests().empty(); }));
  CHECK(shell.Requests().size() == 1);
  CHECK(shell.Requests().front().target ==
        "https://www.quorvane.example/threats/hidden-file?name=h1.sys&lang=ENG");

  // A failure leads to its details.
  ClickCellText(wizard, "h3.sys", 2);
  HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_REASON);
  CHECK(test::TextOf(details, IDC_PROPERTIES_FILE) == "h3.sys");
  Window(details).Post(WM_COMMAND, IDCLOSE);
  CHECK(test::WaitUntilDestroyed(details));
}

TEST_CASE("wizard: a file name too long for its cell is cut inside, and its extensions show") {
  const CString name = "the quarterly figures of the whole department, final version (2).doc.exe";
  const CString threat = "Sample.Virus.With.A.Name.Far.Too.Long.To.Fit";
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(
      host, {{.path = "C:\\Files\\" + name, .name = threat}, AsSuspected({.path = "C:\\" + name})});
  // Links are drawn underlined, so their text is found in the picture only when it is compared in
  // the same font.
  const CFont linkFont = CopyFontUnderlined(Window(wizard.list).GetFont());
  // Both the threat's name and the suspected file's name are links.
  const auto cellShows = [&](int column, std::string_view text, bool link) {
    const CRect cell = test::CellRect(wizard.list, 0, column);
    return test::ShowsText(test::PictureOf(wizard.list), cell,
                           link ? linkFont.Get() : Window(wizard.list).GetFont(), text);
  };
  // The beginning, the dots and the end must all be visible. A cut at the end would hide the final
  // .exe and leave at best the .doc before it.
  const auto checkNameCell = [&](bool link) {
    CHECK(cellShows(0, "the q", link));
    CHECK(cellShows(0, "...", link));
    CHECK(cellShows(0, ").doc.exe", link));
  };

  wizard.StartItemByItem();
  checkNameCell(false);
  // A threat's name loses its end, as any other text does.
  CHECK(cellShows(1, "Sample.Virus", true));
  CHECK_FALSE(cellShows(1, "To.Fit", true));

  // None settles the only virus without a request, and Apply and Next then lead to the suspected
  // item of the same file name, which is drawn as a link there.
  wizard.Choose(name, IDC_SCAN_NONE);
  wizard.Apply();
  wizard.Next();
  REQUIRE(wizard.Title().Contains("Suspicious"));
  checkNameCell(true);
}
