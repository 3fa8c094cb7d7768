// Carries out the actions chosen for a list of items, one request at a time, and never waits for an
// answer. It belongs to the thread of its owner: a scan page, or the alert, which gives it no
// control and has its whole list sent in one request.
//
// The end is reported once, through `NotifyActionsCompleted`, possibly from within `Run`. From then
// on the runner does nothing. Its owner must not delete it while its code is on the stack.
#pragma once

#include <vector>

#include "framework/controls.h"
#include "qvavmod/core/action_context.h"
#include "qvavmod/items/detected_item.h"

class CReportListCtrl;

class ActionRunner {
 public:
  // With a report list it walks the rows, whose data words are item ids and whose order must not
  // change meanwhile; with a progress bar, the context's list. Neither is owned.
  ActionRunner(const ActionContext& actionContext, CReportListCtrl* list, CProgressCtrl* progress);

  // False when the list is empty, which is not reported, or the first request did not go out.
  bool Run();
  // For the owner to call when the task of the last request has ended.
  void RunNext();
  void Stop();
  bool Finish();
  void SetRowProgress() const;

  // The row, or the place in the list, of the item being worked on.
  [[nodiscard]] int GetCurrentRow() const { return currentRow; }
  // That of the last request, whether it went out or not; kNoItem before the first.
  [[nodiscard]] ItemId GetCurrentItem() const { return currentItem; }

 private:
  bool SendFrom(int row);
  [[nodiscard]] bool IsPassedOver(const DetectedItem& item) const;
  [[nodiscard]] bool Send(const DetectedItem& item) const;
  void MarkRow() const;
  void UnmarkRow() const;
  void ShowProgress(const DetectedItem& item) const;

  CReportListCtrl* listCtrl;
  CProgressCtrl* progressCtrl;
  int currentRow = 0;
  ActionContext context;
  std::vector<ItemId> walk;
  ItemId currentItem = kNoItem;
  bool ended = false;
};
