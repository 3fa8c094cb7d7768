/*
 * Plays a user who takes the module through one road of windows. The constructor clears what
 * earlier roads left and plans the road as a list of small steps. A step tries one action and
 * answers whether it could be done, so it is repeated until the window it needs is there. Along
 * the way the visible windows are read, and the outcomes they claim are compared with the files
 * and the policy and kept as truths or untruths.
 */
#include "tests/support/flows.h"

#include <algorithm>

#include "framework/format.h"
#include "framework/path.h"
#include "framework/window.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/bus_log.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

#include <shlobj.h>

namespace test {
namespace {

using standin::SampleKind;

// ReadPage and ReadBox look for these words in the windows, and HasBeen compares them letter by
// letter, so a word must be changed in both places.
constexpr const char* kOutcomes[] = {"disinfected", "deleted", "quarantined", "renamed",
                                     "excluded"};
constexpr char kOldDatabaseDate[] = "2005-03-01";

void EmptyFolder(const CString& folder) {
  WIN32_FIND_DATAA found{};
  const FindHandle search(FindFirstFileA(JoinPath(folder, "*").GetString(), &found));
  // The search also yields folders, such as "..", but DeleteFileA leaves folders alone.
  for (bool more = static_cast<bool>(search); more; more = FindNextFileA(search.Get(), &found)) {
    DeleteFileA(JoinPath(folder, found.cFileName).GetString());
  }
}

// The control `id` of the window that shows the control `markId`.
HWND FindBeside(int markId, int id) { return GetDlgItem(GetParent(user::FindShown(markId)), id); }

CString ShownText(HWND window, int controlId) {
  const HWND control = GetDlgItem(window, controlId);
  // A hidden control keeps its text, which no user sees, so it counts as empty. So does one that
  // does not exist.
  return IsWindowVisible(control) ? TextOf(control) : CString();
}

// It shows itself a moment before it disables its button.
bool IsWaitBox(HWND window) { return ShownText(window, IDC_MESSAGE_TEXT).Contains("Please wait"); }

bool SelectFirstRow() {
  const HWND list = user::FindShown(IDC_SCAN_LIST);
  LVITEMA state{};
  state.state = state.stateMask = LVIS_SELECTED;
  // An empty list has no row 0 to select. The answer is then false, and the step is tried again.
  return list != nullptr && Window(list).Send(LVM_SETITEMSTATE, 0, &state) != 0;
}

bool OpenItemMenu() {
  const HWND list = user::FindShown(IDC_SCAN_LIST);
  if (list == nullptr || RowCount(list) == 0) return false;
  const POINT point = CentreOf(CellRect(list, 0, 1));
  MoveMouse(list, point);
  // Posted rather than sent, since a menu runs a message loop of its own and would hold up a
  // sender until it closes.
  return user::Post(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y)) &&
         user::Post(list, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

bool ChooseFolder(const CString& folder) {
  const HWND browser = user::FindFolderBrowser();
  if (browser == nullptr) return false;
  Window(browser).Send(BFFM_SETSELECTIONA, TRUE, folder.GetString());
  // Wine's browser does not always find the folder at the first try.
  const HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
  char name[MAX_PATH] = "";
  TVITEMA selected{};
  selected.mask = TVIF_TEXT;
  selected.hItem = TreeView_GetSelection(tree);
  selected.pszText = name;
  selected.cchTextMax = sizeof name;
  Window(tree).Send(TVM_GETITEMA, 0, &selected);
  // OK is pressed only when the selected node bears the folder's name. Otherwise the answer is
  // false, and the next try sends the selection again.
  return FileNameOf(folder) == name && user::Press(GetDlgItem(browser, IDOK));
}

bool HasRow(const standin::PolicyManager& policy, const char* table, const CString& first) {
  return std::ranges::any_of(policy.GetRows(table),
                             [&](const auto& row) { return row.front() == first; });
}

}  // namespace

CString NameOf(Road road) {
  constexpr std::array kNames = {"scan", "folder scan", "wizard", "alert", "restart", "update"};
  static_assert(kNames.size() == kRoads.size());
  return kNames.at(static_cast<size_t>(road));
}

bool WaitUntilQuiet(ModuleHost& host) {
  // Nothing tells when the module's threads have no more to do, so the bus must stay still a while.
  constexpr DWORD kStillMs = 30;
  const BusLog log;
  size_t seen = 0;
  // Any one of these ends the calm: work in the service, a message not yet seen, or a window.
  const auto stirs = [&] {
    return !host.service.IsIdle() || log.Messages().size() > seen || !VisibleWindows().empty();
  };
  // WaitUntil answers true when something stirs, and then the count is taken afresh. The loop ends
  // once kStillMs have passed without a stir, and an open window makes the answer false.
  do {
    seen = log.Messages().size();
    // WM_NULL does nothing, but once it is taken, the sheet's thread has got through what was
    // posted before it.
    user::Post(host.Sheet(), WM_NULL);
    if (!WaitUntil(user::IsInputTaken) || !VisibleWindows().empty()) return false;
  } while (WaitUntil(stirs, kStillMs));
  return true;
}

void StartAfresh(ModuleHost& host) {
  host.Stop();
  // An update that was broken off may have left the old date that PlanUpdate sets, so the age is
  // put back while the module is stopped.
  host.policy.SetDatabaseAge(0);
  host.Start();
  // The first check of the definitions' age follows the start.
  static_cast<void>(WaitUntilQuiet(host));
}

Flow::Flow(ModuleHost& host, Road road) : host(host) {
  // A file left in either folder could be mistaken by HasBeen for the outcome of this road.
  EmptyFolder(host.samplesFolder);
  EmptyFolder(host.service.QuarantineFolder());
  // HasBeen looks for exclusions in these two tables, so a row from an earlier road would make a
  // false claim look true.
  host.policy.Set(standin::policy::kExcludedObjects, standin::PolicyValue::Table(1));
  host.policy.Set(standin::policy::kExcludedSpyware, standin::PolicyValue::Table(4));
  switch (road) {
    case Road::Scan: PlanScan(); break;
    case Road::FolderScan: PlanFolderScan(); break;
    case Road::Wizard: PlanWizard(); break;
    case Road::Alert: PlanAlert(); break;
    case Road::Restart: PlanRestart(); break;
    case Road::Update: PlanUpdate(); break;
  }
  // Every road ends with this step, so a flow is at its end only after its last window has gone.
  steps.emplace_back([] { return VisibleWindows().empty(); });
}

bool Flow::Step() {
  // The next action waits until the earlier input has been taken, so that it meets the windows as
  // that input left them.
  if (IsAtEnd() || !user::IsInputTaken()) return false;
  ReadWindows();
  // After a false answer `taken` stays where it is and the same step runs again at the next call.
  // A step must therefore bear being repeated after doing part of its work.
  if (!steps[taken]()) return false;
  ++taken;
  return true;
}

bool Flow::Run() {
  while (!IsAtEnd()) {
    if (!WaitUntil([this] { return Step(); })) return false;
  }
  return true;
}

// Reaching the end is not enough: a road whose windows claimed too little has not shown what it
// should.
bool Flow::IsComplete() const { return IsAtEnd() && truths.size() >= expectedTruths; }

void Flow::PlanScan() {
  AddItem("first.exe", SampleKind::Virus);
  AddItem("second.exe", SampleKind::Virus);
  AddMenuStep(standin::kMenuHardDisks);
  AddPresses({IDC_SCAN_CHOICE_AUTOMATIC, IDC_SCAN_NEXT});
  AddPageEnd();
  expectedTruths = 1;
}

void Flow::PlanFolderScan() {
  AddItem("first.exe", SampleKind::Virus);
  AddMenuStep(standin::kMenuFreeTarget);
  // The browser shows itself before it has made its own first selection.
  steps.emplace_back([] { return user::Post(user::FindFolderBrowser(), WM_NULL); });
  steps.emplace_back([this] { return ChooseFolder(host.samplesFolder); });
  AddPresses({IDC_SCAN_CHOICE_AUTOMATIC, IDC_SCAN_NEXT});
  AddPageEnd();
  expectedTruths = 1;
}

void Flow::PlanWizard() {
  AddItem("virus.exe", SampleKind::Virus);
  AddItem("stubborn.exe", SampleKind::Virus, standin::Trouble::Fails);
  AddItem("spy.dll", SampleKind::Spyware);
  AddItem("tool.exe", SampleKind::Riskware);
  AddItem("veil.sys", SampleKind::Hidden);
  AddMenuStep(standin::kMenuFullCheck);
  AddPresses({IDC_SCAN_CHOICE_ITEM_BY_ITEM, IDC_SCAN_NEXT});
  steps.emplace_back(OpenItemMenu);
  steps.emplace_back([] { return user::Post(user::FindMenu(), WM_KEYDOWN, VK_ESCAPE); });
  steps.emplace_back([] {
    // The menu must be gone before the command is posted. The row is selected here because the
    // details are those of a selected item.
    return user::FindMenu() == nullptr && SelectFirstRow() &&
           user::Post(GetParent(user::FindShown(IDC_SCAN_LIST)), WM_COMMAND, ID_ITEM_DETAILS);
  });
  steps.emplace_back(
      [] { return user::Close(GetParent(user::FindShown(IDC_PROPERTIES_INFECTION_LINK))); });
  AddPresses({IDC_SCAN_NEXT, IDC_SCAN_NEXT, IDC_SCAN_NEXT, IDC_SCAN_NEXT});
  // In the last two lists these buttons stand for Exclude and Rename.
  for (const int action : {IDC_SCAN_RENAME, IDC_SCAN_DISINFECT}) {
    steps.emplace_back(SelectFirstRow);
    AddPresses({action, IDC_SCAN_NEXT, IDC_SCAN_NEXT});
  }
  AddPresses({IDC_SCAN_SHOW_REPORT});
  AddPageEnd();
  // Five items are planted, one of them with Trouble::Fails, so one claim fewer than items is
  // asked for.
  expectedTruths = 4;
}

void Flow::PlanAlert() {
  AddAlert(AddItem("virus.exe", SampleKind::Virus), IDC_ALERT_ACTION_1);
  // The press reads the windows first, so the box's claim is judged before the box goes away.
  AddPresses({IDC_MESSAGE_SECOND_BUTTON});
  AddAlert(AddItem("spy.dll", SampleKind::Spyware), IDC_ALERT_ACTION_1);
  AddPresses({IDC_MESSAGE_SECOND_BUTTON});
  AddAlert(AddItem("tool.exe", SampleKind::Riskware), IDC_ALERT_ACTION_3);
  AddPresses({IDC_MESSAGE_SECOND_BUTTON});
  expectedTruths = 3;
}

void Flow::PlanRestart() {
  AddAlert(AddItem("virus.exe", SampleKind::Virus, standin::Trouble::NeedsRestart),
           IDC_ALERT_ACTION_1);
  AddPresses({IDC_RESTART_LATER});
  // Many windows have a button with the id IDOK, so the right one is found beside a control that
  // only this window is known by.
  steps.emplace_back([] { return user::Press(FindBeside(IDC_RESTART_LATER, IDOK)); });
}

void Flow::PlanUpdate() {
  // ReadBox believes in an update only when the date is no longer this one.
  host.policy.Set(standin::policy::kDatabaseDate, kOldDatabaseDate);
  steps.emplace_back(
      [this] { return host.Exports().showPropertyDialog() == 1 && IsWindowVisible(host.Sheet()); });
  AddPresses({IDC_UPDATES_UPDATE_NOW});
  AddPresses({IDC_MESSAGE_SECOND_BUTTON});
  steps.emplace_back([this] { return user::Close(host.Sheet()); });
  expectedTruths = 1;
}

CString Flow::AddItem(const char* name, SampleKind kind, standin::Trouble trouble) {
  // The sample gets the file's name as its own, so that a name shown in a window leads back to its
  // item.
  items.push_back({name, host.AddSample(name, {kind, name, trouble})});
  return items.back().path;
}

void Flow::AddMenuStep(int order) {
  steps.emplace_back([this, order] {
    // Looked up at every try, since the item may not be in the menu yet when the step is first
    // reached.
    const std::optional<standin::MenuItem> item = host.session.FindItem(order);
    return item && host.session.Select(*item) == QVMA_OK;
  });
}

void Flow::AddPresses(std::initializer_list<int> buttonIds) {
  for (const int id : buttonIds) {
    steps.emplace_back([this, id] {
      const HWND button = user::FindShown(id);
      // IsWindowEnabled answers false for a null handle too, so a button that is not shown yet is
      // simply waited for.
      if (!IsWindowEnabled(button) || IsWaitBox(GetParent(button))) return false;
      // The window may have become ready only after it was last read.
      ReadWindows();
      return user::Press(button);
    });
  }
}

void Flow::AddPageEnd() {
  steps.emplace_back([this] {
    // IDCANCEL occurs in many windows, so the button is found beside the one that shows the
    // report.
    const HWND finish = FindBeside(IDC_SCAN_SHOW_REPORT, IDCANCEL);
    // The press closes the page, so its last texts are read now or not at all.
    ReadWindows();
    return user::Press(finish);
  });
}

void Flow::AddAlert(const CString& path, int radioId) {
  steps.emplace_back([this, path] {
    // The next file is reported only after the earlier alert has gone. Otherwise the steps below
    // could press the buttons of the old one.
    return user::FindShown(IDC_ALERT_DETAILS) == nullptr && host.service.ReportRealTime(path);
  });
  for (const int id : {radioId, IDOK}) {
    steps.emplace_back([id] { return user::Press(FindBeside(IDC_ALERT_DETAILS, id)); });
  }
}

void Flow::ReadWindows() {
  for (const HWND window : VisibleWindows()) {
    // Windows are told apart by the controls they contain: a scan list makes a page, a second
    // button a message box.
    if (GetDlgItem(window, IDC_SCAN_LIST) != nullptr) ReadPage(window);
    if (GetDlgItem(window, IDC_MESSAGE_SECOND_BUTTON) != nullptr) ReadBox(window);
  }
}

void Flow::ReadPage(HWND page) {
  // A scan that was stopped need not have come upon every item.
  scanStopped |= ShownText(page, IDC_SCAN_STATUS).Contains("was stopped");
  if (!scanStopped &&
      ShownText(page, IDC_SCAN_COUNTER_LINE).StartsWith("All items have been handled")) {
    // The claim is checked against the files themselves: none of those planted may still hold a
    // sample.
    Judge("all handled", std::ranges::none_of(items, [](const Item& item) {
            return standin::Examine(item.path).sample.has_value();
          }));
  }
  for (const int id : {IDC_SCAN_STATUS, IDC_SCAN_CURRENT_OBJECT}) {
    if (ShownText(page, id).Contains("is complete. No malware was found")) {
      // True only on a road that planted nothing.
      Judge("no malware", items.empty());
    }
  }

  const HWND list = GetDlgItem(page, IDC_SCAN_LIST);
  // Rows of a hidden list are nothing the user is told, so they are not judged.
  if (!IsWindowVisible(list)) return;
  // The result stands in the last column, whose index depends on the list: with four columns it is
  // 3.
  const int lastColumn = Header_GetItemCount(ListView_GetHeader(list)) - 1;
  for (int row = 0; row < RowCount(list); ++row) {
    const auto item = std::ranges::find(items, CellText(list, row, 0), &Item::name);
    const CString result = CellText(list, row, lastColumn);
    for (const char* outcome : kOutcomes) {
      // Rows for files this flow did not plant are passed over. The whole cell must be the word,
      // so "not deleted" does not count as "deleted".
      if (item == items.end() || !result.EqualsNoCase(outcome)) continue;
      Judge(item->name + " " + outcome, HasBeen(*item, outcome));
    }
  }
}

void Flow::ReadBox(HWND box) {
  const CString text = ShownText(box, IDC_MESSAGE_TEXT);
  if (text.Contains("definitions have been updated")) {
    Judge("updated", host.policy.GetText(standin::policy::kDatabaseDate) != kOldDatabaseDate);
  }
  // The name is taken from the alert that is still open. Without an alert it is empty and matches
  // no item.
  const CString name = TextOf(FindBeside(IDC_ALERT_DETAILS, IDC_ALERT_NAME_LINK));
  const auto item = std::ranges::find(items, name, &Item::name);
  for (const char* outcome : kOutcomes) {
    if (item == items.end() || !text.Contains(Format("The item has been %s", outcome))) continue;
    Judge(name + " " + outcome, HasBeen(*item, outcome));
  }
}

void Flow::Judge(const CString& claim, bool holds) { (holds ? truths : untruths).insert(claim); }

bool Flow::HasBeen(const Item& item, const CString& outcome) const {
  // Excluding leaves the file where it is, so this is settled before the files are looked at. A
  // row in either table will do, one listing names and the other full paths.
  if (outcome == "excluded") {
    return HasRow(host.policy, standin::policy::kExcludedSpyware, item.name) ||
           HasRow(host.policy, standin::policy::kExcludedObjects, item.path);
  }
  // While the file is still at its path, the only claim that can hold is that it was disinfected,
  // and then no sample may be found in it.
  if (Exists(item.path)) return outcome == "disinfected" && !standin::Examine(item.path).sample;
  if (Exists(item.path + standin::kRenamedSuffix)) return outcome == "renamed";
  // The file is gone under both names, so the quarantine folder decides. If virus.exe lies there,
  // "quarantined" holds and "deleted" does not.
  const bool kept = Exists(JoinPath(host.service.QuarantineFolder(), FileNameOf(item.path)));
  return outcome == (kept ? "quarantined" : "deleted");
}

}  // namespace test
