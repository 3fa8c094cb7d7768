// The window of one scan task: it shows the scan live, and afterwards leads the user through what
// was found. The plug-in object owns it, and it belongs to the UI thread. The page of task 0, which
// collects the real-time detections, never gets a window. Each group below is one source file.
#pragma once

#include <cstdint>

#include "framework/dialog.h"
#include "framework/lifetime.h"
#include "framework/runtime_class.h"
#include "qvavmod/bus/scan_records.h"
#include "qvavmod/scanwizard/detected_item_list.h"
#include "qvavmod/scanwizard/scan_counters.h"
#include "qvavmod/scanwizard/wizard_step.h"
#include "sdk/qvma32.h"

class CQAVStatisticsODSPage : public CDialog {
 public:
  // The window and its end (scan_page.cpp).

  explicit CQAVStatisticsODSPage(HINSTANCE module);
  ~CQAVStatisticsODSPage() override;

  bool ShowPage();
  bool BringToFront();
  void ClosePage();
  void OnCancelButton();
  QvmaStatus OnCloseRequest();

  [[nodiscard]] uint32_t GetTaskId() const { return taskId; }
  [[nodiscard]] uint32_t GetCurrentTaskId() const { return currentTaskId; }

  // The running scan (scan_progress.cpp).

  QvmaStatus OnScanStarted(const ScanStartRecord& record, bool customLabels);
  QvmaStatus OnScanTaskStarted(const ScanTaskStartRecord& record);
  QvmaStatus OnScanTaskInfo(uint32_t shownTaskId, const ScanTaskInfoRecord& record);
  QvmaStatus OnStatistics(const ScanStatisticsRecord* record);
  QvmaStatus OnProgress(const ScanStatisticsRecord& record);
  QvmaStatus OnScanObject(const ScanObjectRecord& record);
  QvmaStatus OnInfectionReport(const InfectionReport& report, bool isDrive);
  QvmaStatus OnSpywareItem(const SpywareItemReport& report);
  void UpdateCounters(bool withStatusText);

  // The end of the scan (scan_end.cpp).

  QvmaStatus OnScanFinished(const ScanFinishedRecord* record);
  QvmaStatus OnScanStatus(const ScanStatisticsRecord* record, bool offerReport);

  // The wizard.

  // What the plug-in object's handlers read and write.

  ScanCounters counters;
  DetectedItemList allItems;
  CString reportPath;
  // The key under which the page is filed; kUnknownTask while it waits for its task.
  uint32_t taskId = kRealTimeTask;
  bool restartPromptPending = false;
  bool scanDone = false;           // While clear, the page owns a running task.
  bool closing = false;            // The service was asked to stop the task.
  bool pageDestroyed = false;      // The window was closed while the scan ran.
  bool actionTaskRunning = false;  // A request for an item went out and its task has not ended.
  bool itemsBusy = false;          // The wizard, an item action or the alert uses the items.
  bool spywarePending = false;
  bool riskwarePending = false;

 private:
  // The window and its end.

  uint32_t currentTaskId = kUnknownTask;

  // The running scan.

  // The end of the scan.

  // The wizard.

  WizardStep wizardStep = STEP_SCAN;
};
