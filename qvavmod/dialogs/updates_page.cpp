// CQAVUpdatesPage: the page itself, its engines, the age of the databases, and its controls.
#include "qvavmod/dialogs/updates_page.h"

#include <algorithm>
#include <utility>

#include "framework/library.h"
#include "framework/scope_guard.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/policy_values.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"

namespace {

enum EngineColumn { kNameColumn, kDatabaseColumn, kVersionColumn };

struct ColumnLayout {
  EngineColumn column;
  Text title;
  int percent;
};

constexpr ColumnLayout kEngineColumns[] = {
    {kNameColumn, Text::ColumnEngineName, 35},
    {kDatabaseColumn, Text::ColumnEngineDatabase, 35},
    {kVersionColumn, Text::ColumnEngineVersion, 30},
};

bool InsertEngineColumns(CListViewWnd& list, int listWidth) {
  // What the border takes comes off the last column, or the list would need a scroll bar.
  int room = list.GetWindow().GetClientRect().Width();
  for (const auto& [column, title, percent] : kEngineColumns) {
    const int width = std::min(listWidth * percent / 100, room);
    if (!list.InsertColumn(column, LoadText(title), width)) return false;
    room -= width;
  }
  return true;
}

// A disabled control that kept the focus would leave the keyboard dead.
void PassFocusOn(const Window& control) {
  if (control.Exists() && GetFocus() == control.GetSafeHwnd()) {
    control.GetTopLevel().Send(WM_NEXTDLGCTL);
  }
}

}  // namespace

CQAVUpdatesPage::CQAVUpdatesPage(HINSTANCE module)
    : CPropertyPage(module, IDD_UPDATES), pageTitle(LoadText(Text::UpdatesTitle)) {
  instance = this;
}

// The timers and the list have gone with the window.
CQAVUpdatesPage::~CQAVUpdatesPage() {
  if (instance == this) instance = nullptr;
}

const CRuntimeClass& CQAVUpdatesPage::GetRuntimeClass() const {
  static constexpr CRuntimeClass kClass{"CQAVUpdatesPage", CreateObject};
  return kClass;
}

std::unique_ptr<CCmdTarget> CQAVUpdatesPage::CreateObject() {
  return std::make_unique<CQAVUpdatesPage>(nullptr);
}

std::array<WorkerThread*, 3> CQAVUpdatesPage::GetThreads() {
  return {&updateThread, &resultThread, &reminderThread};
}

QVMPropertiesDialog& CQAVUpdatesPage::GetPlugin() {
  return *CQvavmodApp::GetInstance().GetPlugin();
}

const MessageMap& CQAVUpdatesPage::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Command<&CQAVUpdatesPage::OnMoreInformation>(IDC_UPDATES_MORE_INFORMATION),
      on::Command<&CQAVUpdatesPage::OnUpdateNow>(IDC_UPDATES_UPDATE_NOW),
      on::Command<&CQAVUpdatesPage::OnDaysChanged>(IDC_UPDATES_DAYS, EN_CHANGE),
      on::Command<&CQAVUpdatesPage::OnReminderCheck>(IDC_UPDATES_REMIND),
      on::Message<&CQAVUpdatesPage::OnDestroy>(WM_DESTROY),
  };
  static const MessageMap map{&CPropertyPage::GetMessageMap(), kEntries};
  return map;
}

bool CQAVUpdatesPage::OnInitDialog() {
  CreateEngineList();
  FollowReminderSwitch();
  UpdateControls();
  return CPropertyPage::OnInitDialog();
}

bool CQAVUpdatesPage::OnDestroy() {
  KillReminderTimers();
  if (engineList) engineList->Destroy();
  engineList.reset();
  return false;
}

void CQAVUpdatesPage::CreateEngineList() {
  const Window placeholder = GetDlgItem(IDC_UPDATES_ENGINE_LIST);
  if (!placeholder.Exists()) return;
  placeholder.Show(false);
  const CRect rect = placeholder.GetRect();
  auto list = std::make_unique<CListViewWnd>();
  if (!list->Create(GetSafeHwnd(), GetOwnModule(), rect.left, rect.top, rect.right, rect.bottom) ||
      !InsertEngineColumns(*list, rect.Width())) {
    list->Destroy();
    return;
  }
  // No tab stop, as it would take the focus without showing it. It stands where the placeholder
  // does among the controls, or it would join the last group and the arrow keys would lead there.
  list->GetWindow().PutBehindInTabOrder(placeholder);
  engineList = std::move(list);
  FillEngineList();
}

bool CQAVUpdatesPage::FillEngineList() {
  if (!engineList) return true;
  engineList->DeleteAllItems();
  const size_t engineCount = engines.engineNames.size();
  int row = 0;
  for (size_t index = 0; index < engineCount; ++index) {
    if (engines.engineColumn3Texts[index].IsEmpty()) continue;
    if (!engineList->InsertItem(row, engines.engineNames[index])) continue;
    engineList->SetItemText(row, kDatabaseColumn, engines.engineColumn4Texts[index]);
    engineList->SetItemText(row, kVersionColumn, engines.engineColumn3Texts[index]);
    ++row;
  }
  return true;
}

bool CQAVUpdatesPage::RefreshDatabaseDate() {
  if (!databaseDate) return false;
  FormatDatabaseDate(*databaseDate, dateText);
  SetLabelText(GetDlgItem(IDC_UPDATES_DATE), dateText);
  const Text age = DescribeDatabaseAge(GetAgeInDays(*databaseDate, time(nullptr)));
  SetLabelText(GetDlgItem(IDC_UPDATES_AGE), *databaseDate != 0 ? LoadText(age) : CString());
  return true;
}

void CQAVUpdatesPage::UpdateControls() {
  if (!Exists()) return;
  ShowReminderSettings();
  RefreshDatabaseDate();
}

bool CQAVUpdatesPage::OnPolicyChanged(const char* oid) {
  if (!Exists()) return false;
  const bool switchChanged = ChangeTouches(oid, Policy::kReminderEnabled);
  const bool lockChanged = ChangeTouches(oid, Policy::kUpdatesAllowed);
  if (switchChanged) reminderFlagDirty = false;
  if (lockChanged && !IsUpdateRunning()) awaitingOutcome = false;
  if (switchChanged || lockChanged) FollowReminderSwitch();
  // The age too: the sheet may have been hidden for weeks.
  UpdateControls();
  return true;
}

void CQAVUpdatesPage::ShowReminderSettings() {
  // An edit that can no longer be saved is not left on show.
  if (!AreControlsAllowed()) {
    reminderFlagDirty = intervalDirty = false;
    SetModified(false);
  }
  if (!reminderFlagDirty) GetDlgItem(IDC_UPDATES_REMIND).SetChecked(reminderEnabled);
  if (!intervalDirty) ShowDays(DaysOfInterval(reminderInterval));
  EnableControls();
}

void CQAVUpdatesPage::ShowDays(int days) {
  const Window edit = GetDlgItem(IDC_UPDATES_DAYS);
  const CString text = Format("%ld", days);
  if (edit.GetText() == text) return;
  showingDays = true;
  const ScopeGuard done([this] { showingDays = false; });
  edit.SetText(text);
}

void CQAVUpdatesPage::EnableControls() const {
  const bool allowed = AreControlsAllowed();
  const std::pair<int, bool> controls[] = {
      {IDC_UPDATES_REMIND, allowed},
      {IDC_UPDATES_DAYS_LABEL, allowed},
      {IDC_UPDATES_DAYS, allowed && GetDlgItem(IDC_UPDATES_REMIND).IsChecked()},
      {IDC_UPDATES_UPDATE_NOW, allowed && !awaitingOutcome && !IsUpdateRunning()},
  };
  // The lock bit is about the policy's own value: the user's rights decide about the controls.
  const uint32_t restriction = updatesRestriction & PolicyRestriction::kHidden;
  for (const auto& [id, enabled] : controls) {
    const Window control = GetDlgItem(id);
    if (!enabled || restriction != 0) PassFocusOn(control);
    QVMPropertiesDialog::ApplyRestrictionToControl(control, restriction, !enabled);
  }
}

void CQAVUpdatesPage::EnableControl(const Window& control, bool enable) {
  if (!enable) PassFocusOn(control);
  control.Enable(enable);
}

void CQAVUpdatesPage::OnDaysChanged() {
  if (showingDays) return;
  intervalDirty = true;
  SetModified(true);
}

void CQAVUpdatesPage::OnReminderCheck() {
  EnableControl(GetDlgItem(IDC_UPDATES_DAYS),
                AreControlsAllowed() && GetDlgItem(IDC_UPDATES_REMIND).IsChecked());
  reminderFlagDirty = true;
  SetModified(true);
}

bool CQAVUpdatesPage::ClearModified() {
  siteDirty = reminderFlagDirty = intervalDirty = false;
  SetModified(false);
  return true;
}
