#include "qvavmod/core/alert_routing.h"

#include <algorithm>
#include <utility>

#include "framework/dialog.h"
#include "qvavmod/dialogs/malware_alert.h"
#include "qvavmod/scanwizard/scan_page.h"

AlertRouting::AlertRouting(ActionQueue& actions,
                           const std::shared_ptr<CQAVStatisticsODSPage>& task0Page)
    : actions(actions), task0Page(task0Page) {}

const DetectedItem* AlertRouting::FindNextItem() {
  return task0Page ? task0Page->GetItems().GetHead() : nullptr;
}

// One step, so that a detection either is seen here or finds that it must raise a new alert.
std::optional<DetectedItem> AlertRouting::EndRun(ItemId shown, int result, bool mayGoOn) {
  const bool failed = result == 0 || result == CDialog::kNoAnswer;
  if (task0Page) {
    DetectedItemList& items = task0Page->GetItems();
    // Only this one: an item that was reported as handled is still to be shown.
    if (const DetectedItem* item = items.Find(shown); item != nullptr && item->done) {
      actions.ForgetItem(shown);
      items.RemoveIf([shown](const DetectedItem& each) { return each.id == shown; });
    }
    const DetectedItem* next = FindNextItem();
    if (!failed && mayGoOn && next != nullptr) return *next;

    task0Page->OnAlertEnded(/*actionTaskOver=*/true);
  }
  DeleteDialog();
  return std::nullopt;
}

void AlertRouting::MarkItemDone(ItemId id) {
  // A request for it that is still held must not go out once the user has let it go.
  actions.DropHeld(kRealTimeTask, id);
  if (DetectedItem* item = FindItem(id)) item->done = true;
}

void AlertRouting::NoteRequest(ItemId id, uint32_t action) {
  requestItem = id;
  DetectedItem* item = FindItem(id);
  if (item == nullptr) return;
  item->requestedAction = action;
  // What the scanner has tried by itself says nothing about this action.
  item->result = RESULT_NONE;
  item->statusReported = false;
}

void AlertRouting::RouteResult(const DetectedItem* answer) {
  if (answer == nullptr) {
    if (alertDialog) alertDialog->OnActionResult(requestItem, nullptr);
    return;
  }
  DetectedItem* item = FindItem(answer->id != kNoItem ? answer->id : requestItem);
  if (item == nullptr || (answer->id == kNoItem && answer->objectName != item->objectName)) return;
  TakeOverAnswer(*item, *answer);
  if (alertDialog) alertDialog->OnActionResult(item->id, item);
}

QvmaStatus AlertRouting::RouteActivity(uint32_t taskId) {
  const std::optional<ActionQueue::Match> match = actions.MatchStatus(taskId);
  if (!alertDialog || !match) return QVMA_E_FAILED;
  return alertDialog->OnActionTaskActivity(match->itemId);
}

DetectedItem* AlertRouting::FindItem(ItemId id) const {
  return task0Page ? task0Page->GetItems().Find(id) : nullptr;
}
