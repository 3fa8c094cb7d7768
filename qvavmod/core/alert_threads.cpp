// QVMPropertiesDialog: the threads of the malware alert and the restart prompt, and the UI thread's
// side of both: it starts them, and posts to them what they are to know. Where the alert's answers
// go is in alert_routing.cpp.

#include <utility>

#include "framework/diagnostics.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/dialogs/malware_alert.h"
#include "qvavmod/dialogs/restart_prompt.h"
#include "qvavmod/scanwizard/scan_page.h"

namespace {

constexpr uint32_t kRestartLater = 0;
constexpr uint32_t kRestartNow = QVAV_RESTART_NOW;

}  // namespace

// The result is true whether or not an alert comes up; SetItemsBusy is what tells the page. For a
// page of another task, or while an alert exists, nothing is changed.
bool QVMPropertiesDialog::ShowDetectionAlert(CQAVStatisticsODSPage* page) {
  if (page == nullptr || page->GetTaskId() != kRealTimeTask || GetAlertDialog() != nullptr) {
    return true;
  }
  bool started = false;
  RunGuarded([&] {
    const DetectedItem* first = alertRouting.FindNextItem();
    if (first == nullptr) return;
    const auto alert = std::make_shared<CQAVMalwareAlertDialog>(*this);
    alert->SetItemCount(page->GetItems().GetCount());
    alert->SetItemList(&page->GetItems());
    ShowWindow(SW_HIDE);
    // The thread gets its own share of the dialog and a copy of the item, because first points
    // into the page's list, which may change while the thread runs.
    started = alertThread.Start([this, alert, list = &page->GetItems(), item = *first] {
      AlertThreadProc(*alert, list, item);
    });
    if (started) SetAlertDialog(alert);
  });
  // Without an alert the items stay, and the next detection tries again.
  page->SetItemsBusy(started);
  return true;
}

void QVMPropertiesDialog::AlertThreadProc(CQAVMalwareAlertDialog& alert, DetectedItemList* list,
                                          DetectedItem first) {
  // The policies are read here, where waiting for them holds up no window.
  RunGuarded([&] {
    alert.SetActionContext({.taskId = kRealTimeTask,
                            .origin = ActionOrigin::Alert,
                            .itemList = list,
                            .plugin = this,
                            .alertSetting1 = GetAlertSetting1(),
                            .alertSetting2 = GetAlertSetting2()});
  });
  // The loop is entered even when BeginRuns fails. The result then stays kNoAnswer, which the
  // routing counts as a failure, so the page is still told, the dialog let go and Enable called.
  const bool begun = alert.BeginRuns();
  for (std::optional<DetectedItem> item = std::move(first); item;) {
    int result = CDialog::kNoAnswer;
    if (begun) RunGuarded([&] { result = alert.ShowItem(*item); });
    // The item is emptied before the call, so that the loop ends, and does not show the same item
    // again, if the call brings no next one.
    const ItemId shown = std::exchange(item, std::nullopt)->id;
    uiMailbox.Call([&] { item = EndAlertRun(shown, result); });
  }
  SendScanResultsClosed(kRealTimeTask);
  alert.EndRuns();
}

std::optional<DetectedItem> QVMPropertiesDialog::EndAlertRun(ItemId shown, int result) {
  std::optional<DetectedItem> next = alertRouting.EndRun(shown, result, !shuttingDown);
  if (!next) Enable();
  return next;
}

void QVMPropertiesDialog::MarkAlertItemDone(ItemId id) {
  uiMailbox.Call([&] { alertRouting.MarkItemDone(id); });
}

void QVMPropertiesDialog::CloseAlertWaitBox() {
  uiMailbox.Post([this] {
    // The dialog is looked up when the job runs, not when it is posted, since the alert may have
    // ended in between.
    if (CQAVMalwareAlertDialog* alert = GetAlertDialog()) alert->RequestWaitBoxClose();
  });
}

void QVMPropertiesDialog::OnRestartPromptMsg() {
  if (currentPage == nullptr && !currentPageClosed) return;
  // Only a running action task of a page other than the real-time one puts the prompt off. The
  // real-time page, an idle page and a page that has been closed get it at once.
  if (currentPage != nullptr && currentPage->IsActionTaskRunning() &&
      currentPage->GetTaskId() != kRealTimeTask) {
    currentPage->DeferRestartPrompt();
  } else {
    StartQuestionThread();
  }
}

bool QVMPropertiesDialog::StartQuestionThread() {
  if (shuttingDown) return false;
  // Counted before the start, because the thread takes its own count off at the end and could
  // otherwise do so first. A failed start takes it back here.
  ++restartPromptCount;
  const bool started =
      questionThread.Start([this, sheet = Window(GetSafeHwnd())] { QuestionThreadProc(sheet); });
  if (!started) --restartPromptCount;
  return started;
}

void QVMPropertiesDialog::QuestionThreadProc(const Window& sheet) {
  // A prompt that could not be shown leaves this false and is answered as a restart later.
  bool restartNow = false;
  RunGuarded([&] {
    CQAVRestartDialog prompt(*this, sheet);
    prompt.DoModal();
    restartNow = prompt.restartNow;
  });
  --restartPromptCount;
  uiMailbox.Post([this, restartNow] {
    if (CQAVMalwareAlertDialog* alert = GetAlertDialog()) alert->OnRestartAnswered(restartNow);
  });
  SendRestartAnswer(restartNow ? kRestartNow : kRestartLater);
}
