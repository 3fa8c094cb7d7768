// QVMPropertiesDialog: the service's messages about the start, the course and the end of its tasks.

#include "qvavmod/core/plugin.h"
#include "qvavmod/scanwizard/scan_page.h"

QvmaStatus QVMPropertiesDialog::OnScanStartedMsg(const ScanStartRecord& record) {
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, true);
  if (page == nullptr) return QVMA_E_FAILED;
  page->ClearPendingMarks();
  return page->OnScanStarted(record, GetScanLabelPolicy() == 0);
}

QvmaStatus QVMPropertiesDialog::OnScanTaskStartedMsg(const ScanTaskStartRecord& record) {
  if (record.options != ScanOption::kItemAction) {
    CQAVStatisticsODSPage* page = FindScanPage(record.taskId, true);
    if (page == nullptr) return QVMA_E_FAILED;
    page->ClearPendingMarks();
    return page->OnScanTaskStarted(record);
  }
  const ActionRequest* request = AnnounceAction(record.taskId, std::nullopt);
  CQAVStatisticsODSPage* page = request != nullptr ? GetPageOf(*request) : nullptr;
  if (page == nullptr) return QVMA_E_FAILED;
  MarkItemsBusy(*page, request);
  return page->OnScanTaskStarted(record);
}

QvmaStatus QVMPropertiesDialog::OnScanTaskInfoMsg(const ScanTaskInfoRecord& record) {
  if (record.pageTaskId == kUnknownTask) {
    CQAVStatisticsODSPage* page = FindScanPage(record.taskId, true);
    return page != nullptr ? page->OnScanTaskInfo(record.taskId, record) : QVMA_E_FAILED;
  }
  const ActionRequest* request = AnnounceAction(record.taskId, record.pageTaskId);
  CQAVStatisticsODSPage* page =
      request != nullptr ? GetPageOf(*request) : FindScanPage(record.pageTaskId, true);
  if (page == nullptr) return QVMA_E_FAILED;
  MarkItemsBusy(*page, request);
  return page->OnScanTaskInfo(record.pageTaskId, record);
}

// On the task-0 page the mark means that an alert runs. A task that is announced after its alert
// has ended must not set it again, or no detection would raise the next one. Nor must the task of
// a request that was given up, whose end may never clear it.
void QVMPropertiesDialog::MarkItemsBusy(CQAVStatisticsODSPage& page, const ActionRequest* request) {
  if (page.GetTaskId() != kRealTimeTask && (request == nullptr || !request->givenUp)) {
    page.SetItemsBusy(true);
  }
}

QvmaStatus QVMPropertiesDialog::OnScanFinishedMsg(const ScanFinishedRecord& record) {
  if (heldHandlers.HoldWhileInDoubt(record.taskId, [this, record] { OnScanFinishedMsg(record); })) {
    return QVMA_OK;
  }
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, false);
  if (page != nullptr &&
      (record.options != ScanOption::kItemAction || page->GetTaskId() == record.taskId)) {
    page->OnScanFinished(&record);
  }
  EndActionTask(page, record.taskId);
  return QVMA_OK;
}

QvmaStatus QVMPropertiesDialog::OnScanStatusMsg(const ScanStatisticsRecord& record) {
  if (heldHandlers.HoldWhileInDoubt(record.taskId, [this, record] { OnScanStatusMsg(record); }))
    return QVMA_OK;
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, false);
  if (page != nullptr && page->IsActionTaskRunning()) {
    page->OnStatistics(&record);
  } else if (page != nullptr && page->GetTaskId() == record.taskId) {
    page->OnScanStatus(&record, true);
  }
  EndActionTask(page, record.taskId);
  return QVMA_OK;
}

// The late end of an earlier action must not end the wait for the one that has followed it. Nor
// does an end of task 0 end any: real-time scanning is no task that ends, and each of the alert's
// actions has a task of its own, whose answer is still to come.
void QVMPropertiesDialog::EndActionTask(CQAVStatisticsODSPage* page, uint32_t taskId) {
  bool endsWait = false;
  if (const ActionRequest* request = actionQueue.FindByTask(taskId)) {
    endsWait = actionQueue.IsLatest(*request);
    actionQueue.Remove(*request);
  } else if (page != nullptr && page->GetTaskId() == taskId && taskId != kRealTimeTask) {
    endsWait = true;
    actionQueue.GiveUp(taskId);
  }
  if (!endsWait || page == nullptr || !page->IsActionTaskRunning()) return;
  page->SetActionTaskRunning(false);
  RouteItemResult(page->GetTaskId(), nullptr);
}

QvmaStatus QVMPropertiesDialog::OnScanProgressMsg(const ScanStatisticsRecord& record) {
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, false);
  if (page == nullptr) return QVMA_E_FAILED;
  return page->IsClosing() ? QVMA_OK : page->OnProgress(record);
}

QvmaStatus QVMPropertiesDialog::OnScanProgressNoticeMsg(const ScanStatisticsRecord& record) {
  return OnScanProgressMsg(record);
}

QvmaStatus QVMPropertiesDialog::OnScanObjectMsg(const ScanObjectRecord& record) {
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, false);
  if (page == nullptr) return QVMA_E_FAILED;
  if (page->GetTaskId() == kRealTimeTask && record.taskId != kRealTimeTask) {
    return alertRouting.RouteActivity(record.taskId);
  }
  return page->IsClosing() ? QVMA_OK : page->OnScanObject(record);
}

QvmaStatus QVMPropertiesDialog::OnScanReportPathMsg(const ScanReportPathRecord& record) {
  CQAVStatisticsODSPage* page = FindScanPage(record.taskId, false);
  if (page == nullptr) return QVMA_E_FAILED;
  const bool ofAlertAction = GetAlertDialog() != nullptr && page->GetTaskId() == kRealTimeTask &&
                             page->GetCurrentTaskId() == record.taskId;
  if (!ofAlertAction) page->SetReportPath(record.path);
  return QVMA_OK;
}
