// CQAVStatisticsODSPage: the running scan, its messages, its counters and what their refresh
// writes.
#include "qvavmod/scanwizard/scan_page.h"

#include <utility>

#include "framework/multibyte.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/installation.h"
#include "qvavmod/system/platform.h"

namespace {

// In the virus row's second label: the labels have not been set for any kind of scan.
constexpr char kUnlabelledMarker[] = "<noloc>";

// Joins the targets with single spaces, each starting with a capital: "c:\a" and "d:\b" become
// "C:\a D:\b". No targets give an empty string.
CString BuildTargetText(std::span<const CString> targets) {
  CString line;
  for (const CString& target : targets) {
    if (!line.IsEmpty()) line += ' ';
    line += target.WithFirstUpper();
  }
  return line;
}

}  // namespace

QvmaStatus CQAVStatisticsODSPage::OnScanStarted(const ScanStartRecord& record, bool customLabels) {
  // Only a page without a task adopts this one. If a task is already known, its id, target and
  // layout stay, but the counters are still reset and a pending stop is still cleared.
  if (currentTaskId == kUnknownTask) {
    currentTaskId = record.taskId;
    ClearTaskRecord();
    if (Exists()) {
      ShowTargetList(record.targets, record.targetCount);
      ApplyLayout(LayOutStartedScan(
          layout, record, {.riskwareExtension = IsAVPExtFlagSet(), .customLabels = customLabels}));
    }
  }
  // An action on found items reports through the same callbacks as a scan, so the scan's figures
  // must survive its start.
  if (!actionTaskRunning) ResetCounters(true);
  ClearClosing();
  return QVMA_OK;
}

QvmaStatus CQAVStatisticsODSPage::OnScanTaskStarted(const ScanTaskStartRecord& record) {
  // With kRealTimeTask every start is adopted, even when a task is already known.
  if (currentTaskId == kUnknownTask || taskId == kRealTimeTask) {
    ClearTaskRecord();
    currentTaskId = record.taskId;
  }
  // Done before the early returns, so that closing is allowed again even when nothing on the page
  // is redrawn.
  ClearClosing();
  if (!Exists() || actionTaskRunning || record.options == ScanOption::kItemAction) return QVMA_OK;
  // The scan's rows would be drawn over the step that the user has gone on to.
  if (wizardStep != STEP_SCAN) return QVMA_OK;

  ApplyLayout(LayOutTask(layout, record.options, ReadScanSettings(record.options)));
  // Options of 0 leave the action alone: ACTION_NONE if the task was adopted just above, otherwise
  // the value known from before, for example from OnScanTaskInfo.
  if (record.options != 0) taskVirusAction = VirusActionOf(record.options);
  ResetCounters(false);
  return QVMA_OK;
}

QvmaStatus CQAVStatisticsODSPage::OnScanTaskInfo(uint32_t shownTaskId,
                                                 const ScanTaskInfoRecord& record) {
  // The record is kept only by a page that has no task yet; for a known task its targets, action
  // and layout are ignored.
  if (currentTaskId == kUnknownTask) {
    taskRecord = record;
    taskVirusAction = record.virusAction;
    currentTaskId = shownTaskId;
    if (Exists()) {
      ShowTargetList(record.targets, record.targetCount);
      ApplyLayout(LayOutTaskInfo(layout, record));
    }
  }
  // An action that is announced when the page waits no longer is no new scan either.
  if (!actionTaskRunning && record.pageTaskId == kUnknownTask) ResetCounters(true);
  ClearClosing();
  return QVMA_OK;
}

QvmaStatus CQAVStatisticsODSPage::OnStatistics(const ScanStatisticsRecord* record) {
  // A null record counts nothing and only requests a refresh without an object name. While an
  // action runs, the record goes to separate counting and its object name is not passed on.
  if (record == nullptr) {
    refresh.RequestObject({});
  } else if (actionTaskRunning) {
    counters.CountActionStatistics(*record);
    refresh.Request();
  } else {
    counters.CountStatistics(*record);
    refresh.RequestObject(record->objectName);
  }
  return QVMA_OK;
}

QvmaStatus CQAVStatisticsODSPage::OnProgress(const ScanStatisticsRecord& record) {
  // Stricter than the other handlers: progress is also dropped while a stop is pending or after
  // pageDestroyed is set, until ResetCounters or ClearClosing lifts that state.
  if (actionTaskRunning || !Exists() || closing || pageDestroyed) return QVMA_OK;
  refresh.NoteLabelOptions(0);
  return OnStatistics(&record);
}

QvmaStatus CQAVStatisticsODSPage::OnScanObject(const ScanObjectRecord& record) {
  if (actionTaskRunning) return QVMA_OK;
  refresh.NoteLabelOptions(record.options);
  // The record carries a running total, so it is assigned and not added: 120 followed by 125 gives
  // 125, and a lost or repeated record does no lasting harm.
  counters.objectCount = record.scanned;
  refresh.RequestObject(record.objectName);
  return QVMA_OK;
}

QvmaStatus CQAVStatisticsODSPage::OnInfectionReport(const InfectionReport& report,
                                                    bool /*isDrive*/) {
  if (actionTaskRunning || !Exists()) return QVMA_OK;
  counters.CountInfection(report);
  refresh.RequestObject(report.objectPath);
  return QVMA_OK;
}

void CQAVStatisticsODSPage::OnSkippedObject(const InfectionReport* report) {
  owner.Check();
  // Counted even when OnInfectionReport below drops the report or there is none; the final
  // UpdateCounters makes sure that a refresh is requested in those cases too.
  ++counters.skippedCount;
  if (report != nullptr) OnInfectionReport(*report, false);
  UpdateCounters(false);
}

QvmaStatus CQAVStatisticsODSPage::OnSpywareItem(const SpywareItemReport& report) {
  if (actionTaskRunning || !Exists()) return QVMA_OK;
  counters.CountSpywareItem(report.raw);
  refresh.RequestObject(report.raw.Get(RawBlock::Field::Name));
  return QVMA_OK;
}

void CQAVStatisticsODSPage::UpdateCounters(bool withStatusText) {
  if (withStatusText && !pageDestroyed) SetItemText(IDC_SCAN_STATUS, Text::ScanRunning);
  refresh.Request();
}

QvmaStatus CQAVStatisticsODSPage::ResetForNewScan() {
  ClearTaskRecord();
  ClearClosing();
  ResetCounters(false);
  targetCaption = LoadText(Text::TargetPending);
  return QVMA_OK;
}

// The counters and the object name are emptied before the flush, so that it cannot write figures
// of the previous scan. Clearing pageDestroyed lets OnProgress through again.
void CQAVStatisticsODSPage::ResetCounters(bool redraw) {
  pageDestroyed = false;
  counters = {};
  refresh.NoteObject(CString());
  refresh.Flush();
  if (redraw) Update();
}

void CQAVStatisticsODSPage::EnsureScanLabels(uint32_t options) {
  // The label's own text serves as the flag. Once a layout has given it a text without the marker,
  // later calls return here and cost one read.
  if (!GetDlgItem(IDC_SCAN_VIRUS_HANDLED_LABEL).GetText().Contains(kUnlabelledMarker)) return;
  const auto policyAction = static_cast<uint32_t>(GetPlugin().GetScanActionPolicy());
  ApplyLayout(LayOutUnlabelledScan(layout, options, ReadScanSettings(options), policyAction));
}

ScanSettings CQAVStatisticsODSPage::ReadScanSettings(uint32_t options) const {
  QVMPropertiesDialog& plugin = GetPlugin();
  // The option bit is tested first, so the system and the user's rights are queried only for scans
  // that ask for hidden objects. rootkitPart can be true only if this is.
  const bool hiddenObjects = (options & ScanOption::kHiddenObjects) != 0 &&
                             IsWindows2000OrLater() && QVMPropertiesDialog::IsCurrentUserAdmin();
  return {.riskwareExtension = IsAVPExtFlagSet(),
          .customLabels = plugin.GetScanLabelPolicy() == 0,
          .hiddenObjects = hiddenObjects,
          .rootkitPart = hiddenObjects && plugin.GetRootkitDisplayPolicy() != 0};
}

void CQAVStatisticsODSPage::ShowTargetList(std::span<const CString> targets, uint32_t count) const {
  if (count > 1) {
    CompactTargetList(IDC_SCAN_TARGET, targets, count);
  } else {
    // MAX_PATH is 260, so the text is cut to 259 bytes and fits a path buffer together with its
    // terminating null.
    SetDlgItemPath(IDC_SCAN_TARGET, CString(CutToBytes(BuildTargetText(targets), MAX_PATH - 1)));
  }
}

void CQAVStatisticsODSPage::ClearTaskRecord() {
  taskRecord = {};
  taskVirusAction = ACTION_NONE;
}

void CQAVStatisticsODSPage::ClearClosing() {
  // The task has started in spite of the stop, so the user must be able to stop it again.
  if (std::exchange(closing, false)) AllowClosing();
}

void CQAVStatisticsODSPage::WritePending(const RefreshThrottle::Pending& due) {
  // Tests whether options are present, not their value, so 0 still reaches EnsureScanLabels. This
  // goes first because it may apply a new layout, and the counts are then written into the final
  // rows.
  if (due.labelOptions) EnsureScanLabels(*due.labelOptions);
  if (due.currentObject) SetDlgItemPath(IDC_SCAN_CURRENT_OBJECT, *due.currentObject);
  WriteCounts();
}
