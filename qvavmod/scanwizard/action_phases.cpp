// CQAVStatisticsODSPage: the wizard's action phases, and the answers to their requests.
#include "qvavmod/scanwizard/scan_page.h"

#include <algorithm>
#include <utility>

#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"

void CQAVStatisticsODSPage::StartListPhase() {
  ApplyList();
  wizardStep = StepAfter(wizardStep, {}, false);
  ShowActionButtons(false);
  LockRowOrder(true);
  reportList.SetColumnText(GetActionColumn(), LoadText(Text::ColumnResult));
  ShowResults();
  ShowPosition(0, reportList.GetItemCount());
  SetItemText(IDC_SCAN_INFO_TEXT, Text::HintActionsRunning);
  StartPhase(KindOf(wizardStep), allItems, false);
}

void CQAVStatisticsODSPage::PrepareResultSteps(bool show) {
  ShowItems({IDC_SCAN_COUNTER_LINE, IDC_SCAN_OBJECT_LABEL, IDC_SCAN_OBJECT, IDC_SCAN_ACTION_LABEL,
             IDC_SCAN_ACTION, IDC_SCAN_PROGRESS},
            show);
  if (!show) return;
  SetItemText(IDC_SCAN_OBJECT_LABEL, Text::LabelObject);
  SetItemText(IDC_SCAN_ACTION_LABEL, Text::LabelAction);
  for (const int id : {IDC_SCAN_OBJECT, IDC_SCAN_ACTION}) SetItemText(id, "");

  const ItemKind stepKind = KindOf(wizardStep);
  if (stepKind > ItemKind::Spyware) {
    // Riskware and suspected items may be wanted: only the user decides on them.
    for (DetectedItem& item : allItems) {
      if (KindOf(item) == stepKind && NeedsRequest(item)) item.requestedAction = ACTION_NONE;
    }
  }
  // The later steps take up the spyware that its own phase did not get to.
  const ItemKind kind = std::min(stepKind, ItemKind::Spyware);
  DetectedItemList& items = kind == ItemKind::Virus ? autoVirusItems : autoSpywareItems;
  CollectAutomaticItems(kind, items);
  if (items.IsEmpty()) {
    OnNext();
    return;
  }
  progressBar.SetRange(0, items.GetCount());
  progressBar.SetPos(0);
  ShowPosition(0, items.GetCount());
  ShowStepOf(kind);
  StartPhase(kind, items, true);
}

void CQAVStatisticsODSPage::CollectAutomaticItems(ItemKind kind, DetectedItemList& copies) {
  copies.RemoveAll();
  if (kind == ItemKind::Spyware && !spywarePending) return;
  for (DetectedItem& item : allItems) {
    if (KindOf(item) != kind || HasResult(item)) continue;
    if (!item.done) {
      MakePending(item);
      if (kind == ItemKind::Spyware) item.requestedAction = ACTION_QUARANTINE;
    }
    copies.AddTail(item);
  }
}

void CQAVStatisticsODSPage::StartPhase(ItemKind kind, DetectedItemList& items, bool automatic) {
  SetItemText(IDCANCEL, Text::ButtonStop);
  if (automatic) {
    OfferControl(IDCANCEL, IDCANCEL);
  } else {
    // The default stays the disabled Next: the Enter that chose the actions must not stop them.
    FocusControl(IDC_SCAN_LIST);
  }
  EnableWalking(false);
  // From here on Cancel stops the phase, also after an earlier one was stopped.
  scanDone = false;
  closing = false;

  QVMPropertiesDialog& plugin = GetPlugin();
  plugin.SetCurrentScanPage(this);
  plugin.SupersedeActions(allItems, kind);
  phase = {.kind = kind, .automatic = automatic};
  actionRunner = std::make_unique<ActionRunner>(
      ActionContext{.taskId = taskId, .itemList = &items, .plugin = &plugin},
      automatic ? nullptr : &reportList, automatic ? &progressBar : nullptr);
  // The task of a stopped phase must end first: it may still do what this phase would repeat.
  if (stoppedItem == kNoItem) AdvancePhase();
}

void CQAVStatisticsODSPage::AdvancePhase() {
  // It outlives this call even when its phase does not.
  ActionRunner& runner = *actionRunner;
  if (std::exchange(phase.begun, true)) {
    runner.RunNext();
    runner.SetRowProgress();
  } else if (!runner.Run()) {
    runner.Finish();
  }
}

void CQAVStatisticsODSPage::StopPhase() {
  if (!actionRunner) return;
  phase.stopped = true;
  actionRunner->Stop();
  if (phase.begun) return;
  // The task that it waited for may never end, and must not hold up every phase to come.
  stoppedItem = kNoItem;
  GetPlugin().GiveUpActions(taskId);
}

void CQAVStatisticsODSPage::DiscardRunner() {
  if (actionRunner) GetPlugin().DeleteLater(std::move(actionRunner));
}

void CQAVStatisticsODSPage::ShowActionProgress(const DetectedItem& item, int row, int count) const {
  ShowPosition(row, count);
  if (!phase.automatic) return;
  SetDlgItemPath(IDC_SCAN_OBJECT, item.objectName);
  SetLiveLabelText(GetDlgItem(IDC_SCAN_ACTION), LoadText(ActionLabel(item.requestedAction)));
}

void CQAVStatisticsODSPage::ShowPosition(int row, int count) const {
  SetLiveLabelText(GetDlgItem(IDC_SCAN_COUNTER_LINE),
                   count > 0 ? FormatText(Text::ItemProgressFormat, row + 1, count)
                             : LoadText(Text::LabelResult));
}

void CQAVStatisticsODSPage::AddDetection(DetectedItem item) {
  allItems.AddHead(std::move(item));
  if (wizardStep == STEP_FINISH) ShowSummary();
}

bool CQAVStatisticsODSPage::UpdateItemResult(const DetectedItem* answer) {
  if (answer == nullptr) {
    OnRequestEnded();
    return true;
  }
  DetectedItem* item = FindAnsweredItem(*answer);
  if (item == nullptr) return false;
  TakeOverAnswer(*item, *answer);
  if (phase.automatic) RefreshAutomaticCopy(*item);
  ShowAnswer(*item);
  return false;
}

// A phase that waits for a stopped request must not repeat what that one has done.
void CQAVStatisticsODSPage::RefreshAutomaticCopy(const DetectedItem& item) {
  DetectedItem* copy = (IsSpywareType(item) ? autoSpywareItems : autoVirusItems).Find(item.id);
  if (copy != nullptr) copy->done = true;
}

DetectedItem* CQAVStatisticsODSPage::GetAwaitedItem() {
  return allItems.Find(actionRunner && phase.begun ? actionRunner->GetCurrentItem() : stoppedItem);
}

DetectedItem* CQAVStatisticsODSPage::FindAnsweredItem(const DetectedItem& answer) {
  if (DetectedItem* item = allItems.Find(answer.id)) return item;
  if (DetectedItem* item = allItems.FindByActionTask(answer.actionTaskId)) return item;
  if (answer.objectName.IsEmpty()) return nullptr;
  DetectedItem* awaited = GetAwaitedItem();
  if (awaited != nullptr && awaited->objectName == answer.objectName) return awaited;
  const auto named = std::ranges::find(allItems, answer.objectName, &DetectedItem::objectName);
  return named != allItems.end() ? &*named : nullptr;
}

void CQAVStatisticsODSPage::ShowAnswer(const DetectedItem& item) {
  if (wizardStep == STEP_FINISH) ShowSummary();
  if (!reportList.IsShown() || KindOf(item) != KindOf(wizardStep)) return;
  int row = actionRunner ? actionRunner->GetCurrentRow() : CListCtrl::kNoRow;
  if (reportList.GetRowData(row) != item.id) row = reportList.FindRowByData(item.id);
  // An action that the row no longer shows must not go out.
  chosenActions.erase(item.id);
  ShowResult(row, DescribeResult(item));
  if (!actionRunner && IsResultStep(wizardStep)) ShowTally();
}

void CQAVStatisticsODSPage::OnRequestEnded() {
  DetectedItem* item = GetAwaitedItem();
  const bool ours = actionRunner && phase.begun;
  if (item != nullptr && !item->done && (ours || item->setback == Setback::Unanswered)) {
    // No answer has said that the action was carried out, so it counts as failed.
    item->done = true;
    item->setback = Setback::None;
    ShowAnswer(*item);
  }
  stoppedItem = kNoItem;
  if (actionRunner) {
    AdvancePhase();
    return;
  }
  // The task was that of a stopped phase, and has left the page marked as busy.
  scanDone = true;
  if (wizardStep == STEP_SCAN) itemsBusy = false;
}

void CQAVStatisticsODSPage::OnActionsCompleted() {
  if (!actionRunner) return;
  NoteItemsLeftBehind();
  DiscardRunner();
  const bool goesOn = phase.automatic && !phase.stopped;
  if (!phase.automatic) {
    LockRowOrder(false);
    ShowResults();
    ShowTally();
    // The runner has taken the mark off its last row.
    SelectFirstRow();
  } else if (phase.stopped) {
    LeaveAutomaticWay();
    ShowStep(true);
  }

  const ItemKind kind = KindOf(wizardStep);
  if (kind != ItemKind::Virus || !(spywarePending || riskwarePending) ||
      !HasVirusOfTask(allItems, currentTaskId)) {
    GetPlugin().SendScanReportRequest(currentTaskId);
  }
  if (std::ranges::any_of(allItems, &DetectedItem::restartRequired)) restartPromptPending = true;
  if (IsLastPhase(allItems, kind)) AskForRestartIfDue();

  itemsBusy = false;
  OnScanStatus(nullptr, true);
  if (!Exists()) return;
  if (goesOn) {
    OnNext();
  } else {
    EnableWalking(true);
    OfferControl(IDC_SCAN_NEXT, IDC_SCAN_NEXT);
  }
}

void CQAVStatisticsODSPage::NoteItemsLeftBehind() {
  DetectedItem* last = allItems.Find(actionRunner->GetCurrentItem());
  for (DetectedItem& item : allItems) {
    if (KindOf(item) == phase.kind && NeedsRequest(item)) item.setback = Setback::NotSent;
  }
  if (phase.stopped && actionTaskRunning && last != nullptr) stoppedItem = last->id;
  if (DetectedItem* awaited = allItems.Find(stoppedItem); awaited != nullptr && !awaited->done) {
    awaited->setback = Setback::Unanswered;
  } else if (last != nullptr && !last->done) {
    // Its request could not be sent.
    last->done = true;
    last->setback = Setback::None;
  }
}

void CQAVStatisticsODSPage::AskForRestartIfDue() {
  if (std::exchange(restartPromptPending, false)) GetPlugin().StartQuestionThread();
}
