// CQAVStatisticsODSPage: the window and its end.
#include "qvavmod/scanwizard/scan_page.h"

#include <algorithm>
#include <utility>

#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/system/fonts.h"
#include "qvavmod/system/help.h"

namespace {

constexpr int kTitleTenthsOfPoint = 130;
constexpr UINT kStopPatienceMs = 10'000;
constexpr UINT kLinkNotification = UINT_MAX;

// Null for a step that has no help.
const char* HelpTopicOf(WizardStep step) {
  switch (step) {
    case STEP_SCAN: return help_topic::kScan;
    case STEP_VIRUS_LIST:
    case STEP_VIRUS_RESULT: return help_topic::kVirusCleaning;
    case STEP_SPYWARE_LIST:
    case STEP_SPYWARE_RESULT: return help_topic::kSpywareCleaning;
    case STEP_SUSPECTED_LIST:
    case STEP_SUSPECTED_RESULT: return help_topic::kSuspectedItems;
    case STEP_FINISH: return help_topic::kScanFinished;
    default: return nullptr;
  }
}

// Decides which message ReleaseResults sends. Spyware-type items count whichever task found them,
// others only when the finding task is not the real-time one.
bool IsKeptByService(const DetectedItem& item) {
  return IsSpywareType(item) || item.raw.Get(RawBlock::Word::FindingTask) != kRealTimeTask;
}

int CountOfKind(const DetectedItemList& items, ItemKind kind, bool includeDone) {
  return std::ranges::count_if(items, [=](const DetectedItem& item) {
    return (includeDone || !item.done) && KindOf(item) == kind;
  });
}

}  // namespace

CQAVStatisticsODSPage::CQAVStatisticsODSPage(HINSTANCE /*module*/)
    : CDialog(IDD_SCAN),
      titleFont(CreatePointFont(kTitleTenthsOfPoint, "", FW_BOLD, GetCharsetForUILanguage())) {
  // Ties the page to the thread that makes it; the setters check against this.
  owner.Claim();
}

// The window must go here, while the members and this class's message map still exist, because
// OnDestroy runs during the call and uses them.
CQAVStatisticsODSPage::~CQAVStatisticsODSPage() { ClosePage(); }

const CRuntimeClass& CQAVStatisticsODSPage::GetRuntimeClass() {
  static constexpr CRuntimeClass kClass{"CQAVStatisticsODSPage",
                                        []() -> std::unique_ptr<CCmdTarget> {
                                          return std::make_unique<CQAVStatisticsODSPage>(nullptr);
                                        }};
  return kClass;
}

bool CQAVStatisticsODSPage::ShowPage() {
  if (!Exists() && !Create()) return false;
  ShowWindow(SW_SHOWNORMAL);
  Enable();
  ForceToForeground();
  return true;
}

bool CQAVStatisticsODSPage::BringToFront() {
  if (Exists()) {
    // Restoring only from the minimized state keeps a maximized window maximized.
    if (IsIconic(GetSafeHwnd()) != FALSE) ShowWindow(SW_RESTORE);
    BringWindowToTop(GetSafeHwnd());
    SetForegroundWindow(GetSafeHwnd());
  }
  return true;
}

void CQAVStatisticsODSPage::ClosePage() { DestroyWindow(); }

void CQAVStatisticsODSPage::OnCancelButton() {
  // Also taken on a second press after a stop request, since `closing` then says the page no
  // longer owns the task. The page is handed back, and nothing of it is used afterwards.
  if (!OwnsRunningTask()) {
    HandBack();
    return;
  }
  const bool delivered = StopTask();
  StopPhase();
  // A stop that was not delivered brings no end of the scan, so the user must be able to close.
  if (delivered && !scanDone) {
    // Closing stays blocked until the scan ends or the stop timer runs out after 10 seconds.
    EnableCloseCommand(false);
    if (const Window cancel = GetDlgItem(IDCANCEL); cancel.IsVisible()) cancel.Enable(false);
    if (Exists()) SetTimer(GetSafeHwnd(), kStopTimer, kStopPatienceMs, nullptr);
  }
}

// The service took the stop, but the end of its task has not come, and perhaps never will.
void CQAVStatisticsODSPage::OnStopOverdue() {
  // A window timer repeats until it is killed, and one warning is enough.
  KillTimer(GetSafeHwnd(), kStopTimer);
  // A new scan may have cleared `closing` in the meantime. If it is still set, the next press of
  // Cancel hands the page back instead of sending another stop.
  if (closing && !scanDone) AllowClosing();
}

void CQAVStatisticsODSPage::AllowClosing() const {
  EnableCloseCommand(true);
  GetDlgItem(IDCANCEL).Enable();
}

QvmaStatus CQAVStatisticsODSPage::OnCloseRequest() {
  OnCancelButton();
  return QVMA_OK;
}

DetectedItemList& CQAVStatisticsODSPage::GetItems() {
  owner.Check();
  return allItems;
}

void CQAVStatisticsODSPage::SetTaskId(uint32_t id) {
  owner.Check();
  taskId = id;
}

void CQAVStatisticsODSPage::SetReportPath(const CString& path) {
  owner.Check();
  reportPath = path;
}

void CQAVStatisticsODSPage::SetSpywarePending(bool pending) {
  owner.Check();
  spywarePending = pending;
}

void CQAVStatisticsODSPage::SetRiskwarePending(bool pending) {
  owner.Check();
  riskwarePending = pending;
}

void CQAVStatisticsODSPage::ClearPendingMarks() {
  owner.Check();
  spywarePending = false;
  riskwarePending = false;
}

void CQAVStatisticsODSPage::SetItemsBusy(bool busy) {
  owner.Check();
  itemsBusy = busy;
}

void CQAVStatisticsODSPage::SetActionTaskRunning(bool running) {
  owner.Check();
  actionTaskRunning = running;
  // Cleared for false as well as true, so afterwards the page counts as owning a running task,
  // unless `closing` is set, until something sets `scanDone` again.
  scanDone = false;
}

void CQAVStatisticsODSPage::OnScanRequestFailed() {
  owner.Check();
  // With this set, Cancel closes the page instead of trying to stop a task that never started.
  scanDone = true;
}

void CQAVStatisticsODSPage::DeferRestartPrompt() {
  owner.Check();
  restartPromptPending = true;
}

void CQAVStatisticsODSPage::OnAlertEnded(bool actionTaskOver) {
  owner.Check();
  if (actionTaskOver) SetActionTaskRunning(false);
  itemsBusy = false;
  // Comes last: the marks must be clear before the end is handled, and that handling may close the
  // page.
  OnScanStatus(nullptr, false);
}

void CQAVStatisticsODSPage::WithdrawActionRequest(const ActionMarks& before) {
  owner.Check();
  // Written directly, because SetActionTaskRunning would clear `scanDone` instead of restoring it.
  actionTaskRunning = before.actionTaskRunning;
  scanDone = before.scanDone;
}

int CQAVStatisticsODSPage::CountItems(bool includeDone) const {
  // Spyware and riskware are left out. Three virus items, one of them done, and two open suspected
  // ones give 4 without the done items and 5 with them.
  return CountOfKind(allItems, ItemKind::Virus, includeDone) + CountSuspectedItems(includeDone);
}

int CQAVStatisticsODSPage::CountSuspectedItems(bool includeDone) const {
  return CountOfKind(allItems, ItemKind::Suspected, includeDone);
}

int CQAVStatisticsODSPage::CountRiskwareItems(bool includeDone) const {
  return CountOfKind(allItems, ItemKind::Riskware, includeDone);
}

const MessageMap& CQAVStatisticsODSPage::GetMessageMap() const {
  using Page = CQAVStatisticsODSPage;
  // The buttons and the entries of the item menu share their handlers, so a new action needs both
  // ids here.
  static constexpr MessageEntry kEntries[] = {
      on::Message<&Page::OnDestroy>(WM_DESTROY),
      on::Message<&Page::OnClose>(WM_CLOSE),
      on::Message<&Page::OnHelpInfo>(WM_HELP),
      on::Message<&Page::OnContextMenu>(WM_CONTEXTMENU),
      on::Timer<&Page::OnTimer>(),
      on::DrawItem<&Page::OnDrawItem>(),
      on::SetCursor<&Page::OnSetCursor>(),
      on::CtlColor<&Page::OnCtlColor>(),
      on::Message<&Page::OnSysColorChange>(WM_SYSCOLORCHANGE),
      on::Notify<&Page::OnLinkNotify>(kLinkNotification, IDC_SCAN_LINK_NOTIFY),
      on::Command<&Page::OnCancelButton>(IDCANCEL),
      on::Command<&Page::OnHelp>(IDHELP),
      on::Command<&Page::OnShowReport>(IDC_SCAN_SHOW_REPORT),
      on::Command<&Page::OnBack>(IDC_SCAN_BACK),
      on::Command<&Page::OnNext>(IDC_SCAN_NEXT),
      on::Command<&Page::OnDeleteButton>(IDC_SCAN_DELETE),
      on::Command<&Page::OnDeleteButton>(ID_ITEM_DELETE),
      on::Command<&Page::OnDisinfectButton>(IDC_SCAN_DISINFECT),
      on::Command<&Page::OnDisinfectButton>(ID_ITEM_DISINFECT),
      on::Command<&Page::OnQuarantineButton>(IDC_SCAN_QUARANTINE),
      on::Command<&Page::OnQuarantineButton>(ID_ITEM_QUARANTINE),
      on::Command<&Page::OnRenameButton>(IDC_SCAN_RENAME),
      on::Command<&Page::OnRenameButton>(ID_ITEM_RENAME),
      on::Command<&Page::OnNoneButton>(IDC_SCAN_NONE),
      on::Command<&Page::OnNoneButton>(ID_ITEM_NONE),
      on::Command<&Page::ShowItemDetails>(ID_ITEM_DETAILS),
      on::Notify<&Page::OnListClick, NMITEMACTIVATE>(NM_CLICK, IDC_SCAN_LIST),
      on::Notify<&Page::OnListRightClick>(NM_RCLICK, IDC_SCAN_LIST),
  };
  // The qualified call reaches the base class's map. An unqualified one would be this override
  // again, entered while its own static is being set up.
  static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
  return map;
}

void CQAVStatisticsODSPage::DoDataExchange() {
  reportList.SubclassDlgItem(IDC_SCAN_LIST, *this);
  progressBar.SubclassDlgItem(IDC_SCAN_PROGRESS, *this);
}

// Sends no stop itself; OnDestroy does that if the page still owns a task.
void CQAVStatisticsODSPage::OnCancel() { ClosePage(); }

QVMPropertiesDialog& CQAVStatisticsODSPage::GetPlugin() {
  // The pointer is not tested, so the plug-in object must exist whenever a page calls this.
  return *CQvavmodApp::GetInstance().GetPlugin();
}

bool CQAVStatisticsODSPage::StopTask() {
  // Set before the request goes out, and kept even if sending fails, so the next Cancel closes the
  // page.
  closing = true;
  QVMPropertiesDialog& plugin = GetPlugin();
  // A filled task record means a scan task, which has its own stop request. Otherwise the page is
  // made the current one first, and the scan is cancelled.
  if (taskRecord.flags != 0) return !QVMA_IS_ERROR(plugin.SendStopScanTask(taskId));
  plugin.SetCurrentScanPage(this);
  return !QVMA_IS_ERROR(plugin.SendCancelScan(taskId));
}

void CQAVStatisticsODSPage::HandBack() {
  itemsBusy = false;
  // The restart question must come before the removal, after which the page may no longer be
  // there.
  AskForRestartIfDue();
  GetPlugin().RemoveScanPage(this);
}

void CQAVStatisticsODSPage::ReleaseResults() {
  // One kept item is enough for the results message. Without one, only a page with a task record
  // reports that it closed; otherwise nothing is sent.
  if (std::ranges::any_of(allItems, IsKeptByService)) {
    GetPlugin().SendScanResultsClosed(currentTaskId);
  } else if (taskRecord.flags != 0) {
    GetPlugin().SendScanPageClosed(currentTaskId);
  }
}

void CQAVStatisticsODSPage::EnableCloseCommand(bool enable) const {
  if (!Exists()) return;
  // With FALSE, GetSystemMenu gives this window's own copy of the menu, so other windows are not
  // affected.
  EnableMenuItem(GetSystemMenu(GetSafeHwnd(), FALSE), SC_CLOSE,
                 MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void CQAVStatisticsODSPage::OnClose() {
  if (!OwnsRunningTask()) {
    HandBack();
    return;
  }
  // Set before the stop, so that counters arriving from now on are no longer drawn.
  pageDestroyed = true;
  OnCancelButton();
  itemsBusy = false;
}

void CQAVStatisticsODSPage::OnDestroy() {
  // Catches a window that goes without Cancel or a close. If a stop was already asked for, this is
  // false and no second request is sent.
  if (OwnsRunningTask()) {
    pageDestroyed = true;
    StopTask();
  }
  // The order matters: the runner goes before the lists that its phase works on, and
  // ReleaseResults must look through `allItems` before it is emptied.
  DiscardRunner();
  ReleaseResults();
  allItems.RemoveAll();
  autoVirusItems.RemoveAll();
  autoSpywareItems.RemoveAll();
  // The timers go with the window.
  refresh.OnWindowGone();
  // The page object can outlive its window, and no report timer is left to end the wait.
  reportAwaited = false;
  Default();
}

void CQAVStatisticsODSPage::OnHelp() {
  if (const char* topic = HelpTopicOf(wizardStep)) LaunchGUIHelp(kUserHelp, topic);
}

LRESULT CQAVStatisticsODSPage::OnHelpInfo() {
  OnHelp();
  // F1 counts as handled even at a step without a help topic.
  return TRUE;
}

bool CQAVStatisticsODSPage::OnTimer(UINT_PTR timerId) {
  switch (timerId) {
    case RefreshThrottle::kTimerId: refresh.OnTimer(GetSafeHwnd()); return true;
    case kReportTimer: OnReportReady(); return true;
    case kStopTimer: OnStopOverdue(); return true;
    default: return false;
  }
}
