// QVMPropertiesDialog: the service's reports about objects. Each is the answer to an action that is
// waited for, or else a new detection.

#include <utility>

#include "qvavmod/core/plugin.h"
#include "qvavmod/core/report_items.h"
#include "qvavmod/scanwizard/item_results.h"
#include "qvavmod/scanwizard/scan_page.h"

namespace {

bool TellsOfNoChange(const DetectedItem& answer) {
  return IsFailedSpyware(answer) || !(HasResult(answer) || IsQuarantined(answer));
}

}  // namespace

QvmaStatus QVMPropertiesDialog::OnInfectionMsg(const InfectionReport& report, bool inScanMessage) {
  DetectedItem item = ItemOfInfection(report, inScanMessage);
  if (RouteAnswer(report.taskId, item)) return QVMA_OK;
  CQAVStatisticsODSPage* page = FindScanPage(report.taskId, false);
  if (page == nullptr) return QVMA_E_FAILED;
  if (report.reportKind == InfectionReport::kSkippedKind) {
    page->OnSkippedObject(&report);
    return QVMA_OK;
  }

  const bool isDrive = IsDriveItem(item) || IsDriveLikeItem(item);
  FileDetection(*page, std::move(item));
  if (!page->IsClosing() && !page->IsPageDestroyed() && report.taskId != kRealTimeTask) {
    page->OnInfectionReport(report, isDrive);
  }
  return QVMA_OK;
}

QvmaStatus QVMPropertiesDialog::OnSpywareItemMsg(const SpywareItemReport& report) {
  DetectedItem item = ItemOfSpyware(report);
  if (RouteAnswer(report.taskId, item)) return QVMA_OK;
  CQAVStatisticsODSPage* page = FindScanPage(report.taskId, false);
  if (page == nullptr) return QVMA_E_FAILED;

  if (!item.done && !item.statusReported) {
    if (IsRiskware(item.raw)) {
      page->SetRiskwarePending(true);
    } else {
      page->SetSpywarePending(true);
    }
  }
  FileDetection(*page, std::move(item));
  if (!page->IsClosing()) page->OnSpywareItem(report);
  return QVMA_OK;
}

QvmaStatus QVMPropertiesDialog::OnItemActionStatusMsg(const ItemActionStatusRecord& record) {
  if (heldHandlers.HoldWhileInDoubt(record.taskId,
                                    [this, record] { OnItemActionStatusMsg(record); })) {
    return QVMA_OK;
  }
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, false);
  if (page == nullptr) return QVMA_E_FAILED;
  const std::optional<ActionQueue::Match> match = actionQueue.MatchStatus(record.taskId);
  if (!match && !page->IsActionTaskRunning()) {
    page->OnSkippedObject(nullptr);
    return QVMA_OK;
  }
  DetectedItem* item = match ? page->GetItems().Find(match->itemId) : nullptr;
  if (item == nullptr) return QVMA_E_FAILED;
  if (match->superseded) {
    // The action chosen since still goes out; the restart that this one needs is still due.
    item->restartRequired |= record.code == ActionError::kRestartNeeded;
    return QVMA_OK;
  }
  ApplyActionStatus(*item, record.code);
  // It says nothing of the object, so the alert has no result to show yet.
  if (page->GetTaskId() == kRealTimeTask && record.code == 0)
    return alertRouting.RouteActivity(record.taskId);
  const DetectedItem answer = *item;
  RouteItemResult(page->GetTaskId(), &answer);
  return QVMA_OK;
}

QvmaStatus QVMPropertiesDialog::OnItemActionResultMsg(const ItemActionResultRecord& record) {
  const bool ofItemAction = record.options == ScanOption::kItemAction;
  DetectedItem answer = ItemOfActionResult(record);
  if (ofItemAction && RouteAnswer(record.taskId, answer)) return QVMA_OK;
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, false);
  if (page == nullptr) return QVMA_E_FAILED;
  if (ofItemAction) RouteItemResult(page->GetTaskId(), &answer);
  if (!page->IsActionTaskRunning()) page->OnSkippedObject(&record.report);
  return QVMA_OK;
}

bool QVMPropertiesDialog::RouteAnswer(uint32_t taskId, DetectedItem& report) {
  if (actionQueue.StaysInDoubt(taskId, report) &&
      heldHandlers.HoldWhileInDoubt(
          taskId, [this, taskId, report]() mutable { RouteAnswer(taskId, report); })) {
    return true;
  }
  const std::optional<ActionQueue::Match> match =
      actionQueue.MatchReport(taskId, report, GetTickCount());
  if (!match) return false;
  report.id = match->itemId;
  report.actionTaskId = taskId;
  CQAVStatisticsODSPage* page = GetPageOf(*match->request);
  // The report has shown whose task this is. What was held back came before it.
  heldHandlers.RunAll();
  if (page == nullptr) return true;
  // That nothing was done to a file that the user has not acted on leaves it to the user.
  if (!match->requested && page->GetTaskId() == kRealTimeTask &&
      !actionQueue.IsAwaited(match->itemId) && TellsOfNoChange(report)) {
    return true;
  }
  if (!match->superseded || !TellsOfNoChange(report)) {
    RouteItemResult(page->GetTaskId(), &report);
  } else if (DetectedItem* item = page->GetItems().Find(match->itemId)) {
    // As for a status: only the restart is kept from an action that was chosen anew since.
    item->restartRequired |= report.restartRequired;
  }
  return true;
}

void QVMPropertiesDialog::RouteItemResult(uint32_t pageTaskId, const DetectedItem* answer) {
  if (pageTaskId == kRealTimeTask) {
    alertRouting.RouteResult(answer);
  } else if (CQAVStatisticsODSPage* page = GetPageOfTask(pageTaskId)) {
    page->UpdateItemResult(answer);
  }
}

void QVMPropertiesDialog::FileDetection(CQAVStatisticsODSPage& page, DetectedItem item) {
  if (page.GetTaskId() == kRealTimeTask) {
    FileRealTimeDetection(page, std::move(item));
  } else {
    page.AddDetection(std::move(item));
  }
}

void QVMPropertiesDialog::FileRealTimeDetection(CQAVStatisticsODSPage& page, DetectedItem item) {
  if (IsTrackingCookie(item)) return;
  DetectedItemList& items = page.GetItems();
  if (page.IsItemsBusy()) {
    if (!realTimeIndex.IsRepeated(item, items)) realTimeIndex.Add(items.AddTail(std::move(item)));
    return;
  }
  // Items are left by an alert that could not be shown, and those that an alert left waiting for
  // their answers. A request that is still out for one of them has now lost its item, as when a
  // run removes the item that it showed.
  items.RemoveIf([this](const DetectedItem& item) {
    if (item.done) actionQueue.ForgetItem(item.id);
    return item.done;
  });
  realTimeIndex.Rebuild(items);
  if (!realTimeIndex.IsRepeated(item, items)) realTimeIndex.Add(items.AddHead(std::move(item)));
  ShowDetectionAlert(&page);
}
