// CQAVStatisticsODSPage: the wizard's steps.
#include "qvavmod/scanwizard/scan_page.h"

#include "qvavmod/gui/font_scale.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"

namespace {

// In the step panel, between the emblem and the first step.
constexpr POINT kFinishReportPlace{36, 124};

// The counter line holds the summary of the finish step too.
constexpr int kCounterLineHeight = 15;
constexpr int kSummaryHeight = 130;

}  // namespace

void CQAVStatisticsODSPage::OnNext() {
  if (actionRunner) return;
  scanDone = true;
  if (IsListStep(wizardStep)) {
    StartListPhase();
    return;
  }
  if (wizardStep == STEP_SCAN && (itemsBusy || allItems.IsEmpty() || pageDestroyed)) return;
  const bool automatic = GetDlgItem(IDC_SCAN_CHOICE_AUTOMATIC).IsChecked();
  const WizardStep next = StepAfter(wizardStep, GetWalkFacts(), automatic);
  if (next == wizardStep) return;

  if (next != STEP_FINISH) itemsBusy = true;
  // The controls of both steps change with the page's redrawing off, and the page is painted once
  // when they have, not for each of them. A phase runs with the page painted as usual.
  const bool heldBack = !IsResultStep(next) && IsVisible();
  if (heldBack) Send(WM_SETREDRAW, FALSE);
  ShowStep(false);
  wizardStep = next;
  if (IsResultStep(next)) {
    PrepareResultSteps(true);
  } else {
    ShowStep(true);
  }
  if (heldBack) {
    Send(WM_SETREDRAW, TRUE);
    RedrawWindow(GetSafeHwnd(), nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  // The automatic way has no phase for its last steps, so none may have been the last.
  if (next == STEP_FINISH) AskForRestartIfDue();
  Update();
}

void CQAVStatisticsODSPage::OnBack() {
  if (actionRunner || wizardStep == STEP_SCAN) return;
  ShowStep(false);
  wizardStep = StepBefore(wizardStep, GetWalkFacts());
  if (wizardStep == STEP_SCAN) itemsBusy = false;
  if (IsListStep(wizardStep)) LeaveAutomaticWay();
  ShowStep(true);
}

void CQAVStatisticsODSPage::LeaveAutomaticWay() const {
  GetDlgItem(IDC_SCAN_CHOICE_AUTOMATIC).SetChecked(false);
  GetDlgItem(IDC_SCAN_CHOICE_ITEM_BY_ITEM).SetChecked(true);
}

WalkFacts CQAVStatisticsODSPage::GetWalkFacts() const {
  const int suspected = CountSuspectedItems(true);
  return {.reportOnly = IsTaskReportOnly(),
          .viruses = CountItems(true) > suspected,
          .spyware = spywarePending,
          .riskware = riskwarePending,
          .suspected = suspected > 0};
}

void CQAVStatisticsODSPage::ShowStep(bool show) {
  switch (wizardStep) {
    case STEP_SCAN: ShowScanStep(show); break;
    case STEP_VIRUS_LIST: ShowVirusStep(show); break;
    case STEP_SPYWARE_LIST: ShowSpywareStep(show); break;
    case STEP_RISKWARE_LIST: ShowRiskwareStep(show); break;
    case STEP_SUSPECTED_LIST: ShowSuspectedStep(show); break;
    case STEP_FINISH: ShowFinishStep(show); break;
    default:
      PrepareResultSteps(false);
      ShowResultStep(show);
      break;
  }
}

void CQAVStatisticsODSPage::ShowScanStep(bool show) {
  ShowItems(
      {IDC_SCAN_TYPE_LABEL, IDC_SCAN_TYPE, IDC_SCAN_TARGET_LABEL, IDC_SCAN_TARGET, IDC_SCAN_STATUS,
       IDC_SCAN_CURRENT_OBJECT, IDC_SCAN_SCANNED_LABEL, IDC_SCAN_SCANNED_COUNT,
       IDC_SCAN_COUNTER_SEPARATOR, IDC_SCAN_CHOICE_AUTOMATIC, IDC_SCAN_CHOICE_ITEM_BY_ITEM},
      show);
  ShowItems({IDC_SCAN_CHOICE_THIRD},
            show && !GetDlgItem(IDC_SCAN_CHOICE_THIRD).GetText().IsEmpty());
  ShowCounterRows(show);
  ShowItems({IDC_SCAN_BACK}, !show);
  if (!show) return;
  SetItemText(IDC_SCAN_TITLE, Text::StepScan);
  ShowSteps();
  MarkStep(IDC_SCAN_STEP_1);
  OfferControl(IDC_SCAN_NEXT, IDC_SCAN_NEXT);
}

void CQAVStatisticsODSPage::ShowFinishStep(bool show) {
  ShowItems({IDC_SCAN_COUNTER_LINE, IDC_SCAN_SHOW_REPORT}, false);
  const Window line = GetDlgItem(IDC_SCAN_COUNTER_LINE);
  line.Resize(line.GetRect().Width(),
              ScaleHeightToFont(*this, show ? kSummaryHeight : kCounterLineHeight));
  EnableWalking(true);
  SetItemText(IDCANCEL, show ? Text::StepFinish : Text::ButtonCancel);
  if (!show) return;

  SetItemText(IDC_SCAN_TITLE, Text::StepFinish);
  ShowSteps();
  MarkStep(GetLastStepLabel(), LoadText(Text::StepFinish));
  ShowSummary();
  const Window report = GetDlgItem(IDC_SCAN_SHOW_REPORT);
  report.MoveTo({ScaleWidthToFont(*this, kFinishReportPlace.x),
                 ScaleHeightToFont(*this, kFinishReportPlace.y)});
  report.Enable();
  ShowItems({IDC_SCAN_COUNTER_LINE, IDC_SCAN_SHOW_REPORT}, true);
  OfferControl(IDCANCEL, IDCANCEL);
  GetDlgItem(IDC_SCAN_NEXT).Enable(false);
}

void CQAVStatisticsODSPage::ShowSummary() const {
  const int unresolved = CountUnresolved(allItems);
  SetItemText(IDC_SCAN_COUNTER_LINE, FormatText(unresolved == 0 ? Text::SummaryAllResolvedFormat
                                                                : Text::SummaryUnresolvedFormat,
                                                unresolved));
}

void CQAVStatisticsODSPage::ShowStepOf(ItemKind kind) const {
  const int label = StepLabelOf(kind, layout.steps);
  const CString name = GetStepName(StepNameOf(kind), label);
  SetItemText(IDC_SCAN_TITLE, name);
  ShowSteps();
  MarkStep(label, name);
}

void CQAVStatisticsODSPage::EnableWalking(bool enable) const {
  GetDlgItem(IDC_SCAN_BACK).Enable(enable);
  GetDlgItem(IDC_SCAN_NEXT).Enable(enable);
}

void CQAVStatisticsODSPage::OfferControl(int focusId, int defaultId) const {
  if (!Exists()) return;
  GetDlgItem(defaultId).Enable();
  SetDefaultButton(defaultId);
  FocusControl(focusId);
}

void CQAVStatisticsODSPage::FocusControl(int focusId) const {
  // A phase may end while the user works in another window.
  if (Exists() && GetActiveWindow() == GetSafeHwnd()) GotoDlgCtrl(GetDlgItem(focusId));
}
