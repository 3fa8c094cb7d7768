/*
 * Sends the requests for the detected items in order and keeps the report list or progress bar in
 * step with them. Run fixes the order as a list of ids, SendFrom looks for the next item that
 * needs a request, and RunNext resumes one place after the current one. The walk ends when no item
 * is left, when an item can no longer be found, or when a request does not go out. All three go
 * through Stop, where one flag keeps the completion from being reported twice.
 */
#include "qvavmod/core/action_runner.h"

#include <utility>

#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/report_list_ctrl.h"
#include "qvavmod/items/detected_item_list.h"
#include "qvavmod/scanwizard/item_results.h"
#include "qvavmod/scanwizard/scan_page.h"

namespace {

constexpr int kPercentStarted = 35;
constexpr int kPercentSent = 88;

}  // namespace

ActionRunner::ActionRunner(const ActionContext& actionContext, CReportListCtrl* list,
                           CProgressCtrl* progress)
    : listCtrl(list), progressCtrl(progress), context(actionContext) {}

bool ActionRunner::Run() {
  if (ended || context.itemList->IsEmpty()) return false;
  if (listCtrl != nullptr) {
    listCtrl->SetItemState(CListCtrl::kAllRows, 0, CListCtrl::kSelectedAndFocused);
    for (int row = 0, count = listCtrl->GetItemCount(); row < count; ++row) {
      walk.push_back(listCtrl->GetRowData(row));
    }
  } else if (progressCtrl != nullptr) {
    for (const DetectedItem& item : *context.itemList) walk.push_back(item.id);
  } else {
    // One entry is enough for the alert, because Send passes on its whole list. The following
    // RunNext starts at row 1, finds the walk at its end and stops.
    walk.push_back(context.itemList->GetHead()->id);
  }
  return SendFrom(0);
}

void ActionRunner::RunNext() {
  if (ended) return;
  UnmarkRow();
  SendFrom(currentRow + 1);
}

void ActionRunner::Stop() {
  // The flag is set before the plug-in is told, so a Stop that is called from within that
  // notification returns at once.
  if (std::exchange(ended, true)) return;
  UnmarkRow();
  context.plugin->NotifyActionsCompleted(context);
}

bool ActionRunner::Finish() {
  Stop();
  return true;
}

void ActionRunner::SetRowProgress() const {
  if (listCtrl == nullptr || ended) return;
  listCtrl->SetProgress(currentRow, listCtrl->GetColumnCount() - 1, kPercentSent);
}

// Sends the next request, or ends the walk. False when the walk was cut short.
bool ActionRunner::SendFrom(int row) {
  for (; std::cmp_less(row, walk.size()); ++row) {
    const DetectedItem* item = context.itemList->Find(walk[static_cast<size_t>(row)]);
    if (item == nullptr) break;
    if (IsPassedOver(*item)) continue;
    // Both are set before the request goes out, since MarkRow works on currentRow and Stop must
    // unmark that same row if the request fails.
    currentRow = row;
    currentItem = item->id;
    MarkRow();
    ShowProgress(*item);
    if (Send(*item)) return true;
    break;
  }
  // The loop leaves row at the size only when it ran out of items. With three entries, passing
  // over the last two gives row 3 and true; an item missing at row 1 leaves row at 1 and gives
  // false.
  const bool whole = std::cmp_greater_equal(row, walk.size());
  if (whole && progressCtrl != nullptr) progressCtrl->SetPos(row);
  Stop();
  return whole;
}

bool ActionRunner::IsPassedOver(const DetectedItem& item) const {
  // The alert may try again what the scanner has failed at.
  if (context.origin == ActionOrigin::Alert) {
    return item.done || item.requestedAction == ACTION_NONE;
  }
  return !NeedsRequest(item);
}

bool ActionRunner::Send(const DetectedItem& item) const {
  if (context.origin == ActionOrigin::Alert || context.itemList->GetCount() == 1) {
    return context.plugin->ProcessActionRequest(context, false);
  }
  DetectedItemList single;
  single.AddTail(item);
  ActionContext request = context;
  // The copied context points to a list that lives only until Send returns, so this pointer must
  // not be used after the call.
  request.itemList = &single;
  return context.plugin->ProcessActionRequest(request, false);
}

void ActionRunner::MarkRow() const {
  if (listCtrl == nullptr) return;
  const int column = listCtrl->GetColumnCount() - 1;
  listCtrl->EnsureVisible(currentRow);
  listCtrl->SelectRow(currentRow, false);
  listCtrl->SetProgressCell(currentRow, column);
  listCtrl->SetProgress(currentRow, column, kPercentStarted);
}

void ActionRunner::UnmarkRow() const {
  if (listCtrl == nullptr) return;
  listCtrl->SetItemState(currentRow, 0, CListCtrl::kSelectedAndFocused);
  listCtrl->ClearProgressCell(currentRow, listCtrl->GetColumnCount() - 1);
}

void ActionRunner::ShowProgress(const DetectedItem& item) const {
  if (listCtrl == nullptr && progressCtrl == nullptr) return;
  // One move for all the items that were passed over, since each move paints.
  if (progressCtrl != nullptr) progressCtrl->SetPos(currentRow);
  const CQAVStatisticsODSPage* page = context.plugin->GetPageOfTask(context.taskId);
  if (page != nullptr) page->ShowActionProgress(item, currentRow, static_cast<int>(walk.size()));
}
