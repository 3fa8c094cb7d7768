// The item-action requests that are with the service, of all pages and oldest first, from their
// sending to the end of their task. The service announces a task without saying which request
// started it, so this is where tasks and answers find their items. It belongs to the UI thread.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <vector>

#include "framework/win32.h"
#include "qvavmod/items/detected_item_list.h"

struct RequestedItem {
  ItemId id = kNoItem;  // Of the page's copy, when it has one.
  CString objectName;
  CString threatName;
  bool reported = false;
  bool superseded = false;  // Its action has been chosen anew since.

  [[nodiscard]] bool IsNamedBy(const DetectedItem& item) const;
};

struct ActionRequest {
  uint32_t pageTaskId = kRealTimeTask;
  DetectedItemList* pageItems = nullptr;  // Null once the page has gone.
  std::vector<RequestedItem> items{};
  bool isTargetList = false;
  DWORD sentAt = 0;
  uint32_t taskId = kUnknownTask;
  // A report has come under that task. One under the page's own task says nothing about it.
  bool taskConfirmed = false;
  bool givenUp = false;
  bool overtaken = false;  // A later request was carried out, and this one was not announced.
};

// It keeps the `actionTaskId` of the pages' items in step with their requests.
class ActionQueue {
 public:
  // Where an answer belongs.
  struct Match {
    const ActionRequest* request;
    ItemId itemId;
    bool superseded;
  };

  // Lets go of the requests that were given up or forgotten long ago.
  ActionRequest& Add(ActionRequest request);
  // For a request that did not go out. One that may have arrived all the same counts as given up.
  void Withdraw(ActionRequest& request, bool mayHaveArrived);
  void Remove(const ActionRequest& request);

  // The page waits no longer. Its requests now take a task only when no other request wants it.
  // Those of the items `goingOn`, whose actions go on all the same, keep their turn.
  void GiveUp(uint32_t pageTaskId, std::span<const ItemId> goingOn = {});
  // The page starts another phase for its items of this kind.
  void Supersede(DetectedItemList& pageItems, ItemKind kind);
  // The page is going. Its requests keep their turn, since their tasks are still to come.
  void ForgetPage(const DetectedItemList& pageItems);
  // The same for one item that is leaving its page.
  void ForgetItem(ItemId id);
  // A request for the item is still out, and its answer will reach it.
  [[nodiscard]] bool IsAwaited(ItemId id) const;

  // Gives the task to the oldest waiting request; null without one. Only the task of a target list
  // is announced with the task of its page. When that request turns out to be one that was given
  // up, the tasks in doubt move up, so that the order of the tasks is that of the requests.
  const ActionRequest* Announce(uint32_t taskId, std::optional<uint32_t> pageTaskId, DWORD now);

  // The task may also be that of an earlier request that was given up, and no report has told yet.
  [[nodiscard]] bool IsInDoubt(uint32_t taskId) const;
  // Nor can this report tell, since that request is for the same object.
  [[nodiscard]] bool StaysInDoubt(uint32_t taskId, const DetectedItem& report) const;
  // No further task has come, so those in doubt belong where they are.
  void EndDoubts();

  [[nodiscard]] const ActionRequest* FindByTask(uint32_t taskId) const;
  // No later request of its page is waited for.
  [[nodiscard]] bool IsLatest(const ActionRequest& request) const;

  // Nothing when the report is no answer. One that names the item of another request shows that
  // its task was given to the wrong one, which is put right. One under a request's task that names
  // another item of its page is that item's, and no renamed copy of the requested object.
  std::optional<Match> MatchReport(uint32_t taskId, const DetectedItem& report);
  // A status names no object: it is about the item whose turn it is.
  [[nodiscard]] std::optional<Match> MatchStatus(uint32_t taskId) const;

 private:
  using Position = std::list<ActionRequest>::iterator;

  const ActionRequest* GiveTask(Position taker, uint32_t taskId);
  std::optional<Match> MatchTaskReport(ActionRequest& holder, const DetectedItem& report);

  std::list<ActionRequest> requests;
};
