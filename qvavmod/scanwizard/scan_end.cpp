// CQAVStatisticsODSPage: the end of the scan, and its report.
#include "qvavmod/scanwizard/scan_page.h"

#include <algorithm>
#include <utility>

#include "qvavmod/core/plugin.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/installation.h"
#include "qvavmod/system/shell.h"

namespace {

constexpr char kDefaultReportName[] = "QVAV_REP.HTM";
// What a service that did not answer gets to finish the report.
constexpr UINT kReportGraceMs = 2000;

CString WithFullStop(const CString& text) { return text.EndsWith('.') ? text : text + "."; }

CString DescribeOutcome(const ScanOutcome& outcome) {
  const CString ending = LoadText(outcome.ending);
  return outcome.finding ? WithFullStop(ending) + " " + LoadText(*outcome.finding) : ending;
}

}  // namespace

QvmaStatus CQAVStatisticsODSPage::OnScanFinished(const ScanFinishedRecord* record) {
  if (BeginScanEnd(record != nullptr)) {
    const ScanOutcome outcome = ConcludeScan(*record);
    ShowOutcome(outcome, DescribeOutcome(outcome), true);
  }
  MarkScanDone();
  return QVMA_OK;
}

QvmaStatus CQAVStatisticsODSPage::OnScanStatus(const ScanStatisticsRecord* record,
                                               bool offerReport) {
  if (record != nullptr) OnStatistics(record);
  if (BeginScanEnd(record != nullptr)) {
    const ScanOutcome outcome =
        OutcomeOfStatus(*record, allItems, taskVirusAction, closing || pageDestroyed);
    const CString status = DescribeOutcome(outcome);
    ShowOutcome(outcome, outcome.finding ? status : WithFullStop(status),
                offerReport && taskId != kRealTimeTask);
  }
  MarkScanDone();
  return QVMA_OK;
}

// True when there is an outcome to show. The end of a task must not draw over a later step.
bool CQAVStatisticsODSPage::BeginScanEnd(bool hasRecord) {
  EnableCloseCommand(true);
  refresh.Flush();
  return hasRecord && Exists() && wizardStep == STEP_SCAN;
}

ScanOutcome CQAVStatisticsODSPage::ConcludeScan(const ScanFinishedRecord& record) {
  if (closing) {
    // The totals that came after the stop were not counted, though detections were still listed.
    counters.objectCount = std::max(counters.objectCount, record.scanned);
    counters.CoverItems(allItems);
  } else {
    counters.objectCount = record.scanned;
  }
  if (HasScanFailed(record)) {
    ApplyLayout(LayOutFailedScan(layout, record.options, {.riskwareExtension = IsAVPExtFlagSet()}));
  }
  return OutcomeOfFinish(record, counters, allItems);
}

void CQAVStatisticsODSPage::ShowOutcome(const ScanOutcome& outcome, const CString& status,
                                        bool offerReport) {
  SetItemText(IDC_SCAN_CURRENT_OBJECT, "");
  refresh.Flush();
  SetItemText(IDC_SCAN_STATUS, status);
  if (outcome.offersChoice) {
    OfferChoice();
    return;
  }
  MarkStep(GetLastStepLabel(), LoadText(Text::StepFinish));
  SetItemText(IDC_SCAN_TITLE, Text::StepFinish);
  if (offerReport) {
    GetDlgItem(IDC_SCAN_SHOW_REPORT).Enable();
    ShowItems({IDC_SCAN_SHOW_REPORT}, true);
  }
}

void CQAVStatisticsODSPage::OfferChoice() {
  const Window automatic = GetDlgItem(IDC_SCAN_CHOICE_AUTOMATIC);
  if (!choiceFont) choiceFont = CopyFontWithWeight(automatic.GetFont(), FW_BOLD);
  automatic.SetFont(choiceFont.Get());
  automatic.SetChecked(true);
  GetDlgItem(IDC_SCAN_CHOICE_ITEM_BY_ITEM).SetChecked(false);
  SetItemText(IDC_SCAN_CHOICE_AUTOMATIC, Text::ChoiceAutomatic);
  SetItemText(IDC_SCAN_CHOICE_ITEM_BY_ITEM, Text::ChoiceItemByItem);
  SetItemText(IDC_SCAN_CHOICE_THIRD, "");
  ShowItems({IDC_SCAN_SHOW_REPORT}, false);
  ShowItems({IDC_SCAN_CHOICE_AUTOMATIC, IDC_SCAN_CHOICE_ITEM_BY_ITEM, IDC_SCAN_NEXT}, true);
  SetDefaultButton(IDC_SCAN_NEXT);
  GotoDlgCtrl(GetDlgItem(IDC_SCAN_NEXT));
}

void CQAVStatisticsODSPage::MarkScanDone() {
  scanDone = true;
  const Window cancel = GetDlgItem(IDCANCEL);
  cancel.Enable();
  SetItemText(IDCANCEL, Text::ButtonCloseScan);
  // Cancel took the focus with it when it was disabled.
  if (Exists() && GetActiveWindow() == GetSafeHwnd() && GetFocus() == nullptr) GotoDlgCtrl(cancel);
  // The real-time page has no statistics of its own to put in place of the last scan's.
  if (taskId != kRealTimeTask) GetPlugin().SaveStatisticsToPolicy(*this);
  if (pageDestroyed) Send(WM_CLOSE);
}

void CQAVStatisticsODSPage::OnShowReport() {
  if (std::exchange(reportAwaited, true)) return;
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  QVMPropertiesDialog& plugin = GetPlugin();
  if (!plugin.SendScanReportRequest(currentTaskId) && Exists() &&
      SetTimer(GetSafeHwnd(), kReportTimer, kReportGraceMs, nullptr) != 0) {
    return;
  }
  // In line behind the report's path, which the service may have sent before it answered.
  plugin.GetUiMailbox().Post(lifetime.Guard([this] { OnReportReady(); }));
}

void CQAVStatisticsODSPage::OnReportReady() {
  if (!std::exchange(reportAwaited, false) || !Exists()) return;
  KillTimer(GetSafeHwnd(), kReportTimer);
  OpenReport();
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

bool CQAVStatisticsODSPage::OpenReport() {
  if (reportPath.IsEmpty()) reportPath = GetAVFilePath(kDefaultReportName);
  return OpenWithShell(reportPath, {.owner = GetSafeHwnd()});
}
