// QVMPropertiesDialog: the threads of the malware alert and the restart prompt, and the UI thread's
// side of both: it keeps the alert's items, and posts to the alert what becomes of them.

#include <algorithm>
#include <utility>

#include "framework/diagnostics.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/dialogs/malware_alert.h"
#include "qvavmod/dialogs/restart_prompt.h"
#include "qvavmod/scanwizard/scan_page.h"

namespace {

constexpr uint32_t kRestartLater = 0;
constexpr uint32_t kRestartNow = 1;

}  // namespace

bool QVMPropertiesDialog::ShowDetectionAlert(CQAVStatisticsODSPage* page) {
  if (page == nullptr || page->GetTaskId() != kRealTimeTask || alertDialog) return true;
  bool started = false;
  RunGuarded([&] {
    const DetectedItem* first = FindNextAlertItem();
    if (first == nullptr) return;
    const auto alert = std::make_shared<CQAVMalwareAlertDialog>(*this);
    alert->SetItemCount(page->GetItems().GetCount());
    alert->SetItemList(&page->GetItems());
    ShowWindow(SW_HIDE);
    started = alertThread.Start([this, alert, list = &page->GetItems(), item = *first] {
      AlertThreadProc(*alert, list, item);
    });
    if (started) alertDialog = alert;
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
  const bool begun = alert.BeginRuns();
  for (std::optional<DetectedItem> item = std::move(first); item;) {
    int result = CDialog::kNoAnswer;
    if (begun) RunGuarded([&] { result = alert.ShowItem(*item); });
    const ItemId shown = std::exchange(item, std::nullopt)->id;
    uiMailbox.Call([&] { item = EndAlertRun(shown, result); });
  }
  SendScanResultsClosed(kRealTimeTask);
  alert.EndRuns();
}

// One step, so that a detection either is seen here or finds that it must raise a new alert.
std::optional<DetectedItem> QVMPropertiesDialog::EndAlertRun(ItemId shown, int result) {
  const bool failed = result == 0 || result == CDialog::kNoAnswer;
  if (task0Page) {
    DetectedItemList& items = task0Page->GetItems();
    // Only this one: an item that was reported as handled is still to be shown.
    if (const DetectedItem* item = items.Find(shown); item != nullptr && item->done) {
      actionQueue.ForgetItem(shown);
      items.RemoveIf([shown](const DetectedItem& each) { return each.id == shown; });
    }
    const DetectedItem* next = FindNextAlertItem();
    if (!failed && !shuttingDown && next != nullptr) return *next;

    // The end of the task of an item that waits is still to tell it that no answer will come.
    task0Page->OnAlertEnded(/*actionTaskOver=*/!HasItemsWaiting());
  }
  DeleteAlertDialog();
  Enable();
  return std::nullopt;
}

DetectedItem* QVMPropertiesDialog::FindAlertItem(ItemId id) const {
  return task0Page ? task0Page->GetItems().Find(id) : nullptr;
}

const DetectedItem* QVMPropertiesDialog::FindNextAlertItem() {
  if (!task0Page) return nullptr;
  std::erase_if(itemsLeftWaiting, [this](ItemId id) { return FindAlertItem(id) == nullptr; });
  for (const DetectedItem& item : task0Page->GetItems()) {
    if (std::ranges::find(itemsLeftWaiting, item.id) == itemsLeftWaiting.end()) return &item;
  }
  return nullptr;
}

bool QVMPropertiesDialog::HasItemsWaiting() const {
  return std::ranges::any_of(itemsLeftWaiting, [this](ItemId id) {
    const DetectedItem* item = FindAlertItem(id);
    return item != nullptr && !item->done;
  });
}

void QVMPropertiesDialog::SettleItemsLeftWaiting() {
  for (const ItemId id : itemsLeftWaiting) {
    DetectedItem* item = FindAlertItem(id);
    if (item != nullptr && !actionQueue.IsAwaited(id)) item->done = true;
  }
}

void QVMPropertiesDialog::MarkAlertItemDone(ItemId id) {
  uiMailbox.Call([&] {
    if (DetectedItem* item = FindAlertItem(id)) item->done = true;
  });
}

void QVMPropertiesDialog::LeaveAlertItemWaiting(ItemId id) {
  uiMailbox.Call([&] {
    DetectedItem* item = FindAlertItem(id);
    // An answer that came first has been recorded already.
    if (item == nullptr || item->done) return;
    if (actionQueue.IsAwaited(id)) {
      itemsLeftWaiting.push_back(id);
    } else {
      item->done = true;
    }
  });
}

void QVMPropertiesDialog::NoteAlertRequest(ItemId id, uint32_t action) {
  alertRequestItem = id;
  DetectedItem* item = FindAlertItem(id);
  if (item == nullptr) return;
  item->requestedAction = action;
  // What the scanner has tried by itself says nothing about this action.
  item->result = RESULT_NONE;
  item->statusReported = false;
}

// An item that the alert has left is answered here, also after the alert has gone.
void QVMPropertiesDialog::RouteAlertResult(const DetectedItem* answer) {
  if (answer == nullptr) {
    SettleItemsLeftWaiting();
    // The tasks of the items that still wait have yet to end.
    if (task0Page && HasItemsWaiting()) task0Page->SetActionTaskRunning(true);
    if (alertDialog) alertDialog->OnActionResult(alertRequestItem, nullptr);
    return;
  }
  DetectedItem* item = FindAlertItem(answer->id != kNoItem ? answer->id : alertRequestItem);
  if (item == nullptr || (answer->id == kNoItem && answer->objectName != item->objectName)) return;
  TakeOverAnswer(*item, *answer);
  if (alertDialog) alertDialog->OnActionResult(item->id, item);
}

QvmaStatus QVMPropertiesDialog::RouteAlertActivity(uint32_t taskId) {
  const std::optional<ActionQueue::Match> match = actionQueue.MatchStatus(taskId);
  if (!alertDialog || !match) return QVMA_E_FAILED;
  return alertDialog->OnActionTaskActivity(match->itemId);
}

void QVMPropertiesDialog::CloseAlertWaitBox() {
  uiMailbox.Post([this] {
    if (alertDialog) alertDialog->RequestWaitBoxClose();
  });
}

void QVMPropertiesDialog::OnRestartPromptMsg() {
  if (currentPage == nullptr && !currentPageClosed) return;
  if (currentPage != nullptr && currentPage->IsActionTaskRunning() &&
      currentPage->GetTaskId() != kRealTimeTask) {
    currentPage->DeferRestartPrompt();
  } else {
    StartQuestionThread();
  }
}

bool QVMPropertiesDialog::StartQuestionThread() {
  if (shuttingDown) return false;
  ++restartPromptCount;
  const bool started =
      questionThread.Start([this, sheet = Window(GetSafeHwnd())] { QuestionThreadProc(sheet); });
  if (!started) --restartPromptCount;
  return started;
}

void QVMPropertiesDialog::QuestionThreadProc(const Window& sheet) {
  bool restartNow = false;
  RunGuarded([&] {
    CQAVRestartDialog prompt(*this, sheet);
    prompt.DoModal();
    restartNow = prompt.restartNow;
  });
  --restartPromptCount;
  if (!restartNow) {
    uiMailbox.Post([this] {
      if (alertDialog) alertDialog->OnRestartDeclined();
    });
  }
  SendRestartAnswer(restartNow ? kRestartNow : kRestartLater);
}
