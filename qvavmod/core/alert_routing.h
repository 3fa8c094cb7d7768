// The UI thread's side of the malware alert: the dialog while it runs, the items that its runs
// show, and where the answers to its requests go. Its items are those of the task-0 page, which
// the plug-in object keeps. It belongs to the UI thread; other threads reach it through the
// plug-in object's mailbox.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "qvavmod/core/action_queue.h"
#include "qvavmod/items/detected_item.h"
#include "sdk/qvma32.h"

class CQAVMalwareAlertDialog;
class CQAVStatisticsODSPage;

class AlertRouting {
 public:
  AlertRouting(ActionQueue& actions, const std::shared_ptr<CQAVStatisticsODSPage>& task0Page);

  // The alert's thread holds the dialog too, and deletes it when its last run has ended.
  [[nodiscard]] CQAVMalwareAlertDialog* GetDialog() const { return alertDialog.get(); }
  void SetDialog(std::shared_ptr<CQAVMalwareAlertDialog> shown) { alertDialog = std::move(shown); }
  void DeleteDialog() { alertDialog.reset(); }

  // The first item that a run may show; null without one.
  [[nodiscard]] const DetectedItem* FindNextItem();
  // Gives the item of the next run, or nothing when the alert is to end: it has then told the
  // task-0 page and let go of the dialog. `mayGoOn` is false once shut-down has begun.
  std::optional<DetectedItem> EndRun(ItemId shown, int result, bool mayGoOn);
  // Also when its action is still out: what the service says of it then shows nothing, and the
  // next report of its file is a new detection.
  void MarkItemDone(ItemId id);
  // The alert's virus action is called off. A request that is still held does not go out.
  void CallOffAction() {
    actions.DropHeld(kRealTimeTask);
    actions.GiveUp(kRealTimeTask);
  }

  // A request for the item goes out with that action; the answers that name no item are its.
  void NoteRequest(ItemId id, uint32_t action);
  // An item that the alert has left is answered here, also after the alert has gone. Null: no
  // further answer will come to the latest request.
  void RouteResult(const DetectedItem* answer);
  QvmaStatus RouteActivity(uint32_t taskId);

 private:
  [[nodiscard]] DetectedItem* FindItem(ItemId id) const;

  ActionQueue& actions;
  const std::shared_ptr<CQAVStatisticsODSPage>& task0Page;
  std::shared_ptr<CQAVMalwareAlertDialog> alertDialog;
  ItemId requestItem = kNoItem;
};
