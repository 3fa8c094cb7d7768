// The item-action requests that are with the service, of all pages and oldest first, from their
// sending to the end of their task. The service announces a task without saying which request
// started it, so this is where tasks and answers find their items. A request of the alert is held
// while one that nobody waits for any more may still have its task announced, so that the order
// cannot give that task to the alert's item. It belongs to the UI thread.
#pragma once

#include <cstdint>
#include <functional>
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
  // Sends the request when its turn has come; it may be withdrawn then.
  using Send = std::function<void(ActionRequest&)>;

  uint32_t pageTaskId = kRealTimeTask;
  DetectedItemList* pageItems = nullptr;  // Null once the page has gone.
  std::vector<RequestedItem> items{};
  bool isTargetList = false;
  DWORD sentAt = 0;  // Or held since.
  uint32_t taskId = kUnknownTask;
  // A report has come under that task. One under the page's own task says nothing about it.
  bool taskConfirmed = false;
  bool givenUp = false;
  // A later request was carried out, or has gone out after its time, and this one was not
  // announced.
  bool overtaken = false;
  Send held{};  // Not yet sent: it waits for its turn.
};

// It keeps the `actionTaskId` of the pages' items in step with their requests.
class ActionQueue {
 public:
  // Where an answer belongs.
  struct Match {
    const ActionRequest* request;
    ItemId itemId;
    bool superseded;
    bool requested = true;  // Else a report under its task names another file of the page.
  };

  // So long after a request has gone out its task may still be announced.
  static constexpr DWORD kTurnTimeMs = 3000;

  // Lets go of the requests that were given up or forgotten long ago.
  ActionRequest& Add(ActionRequest request);
  // True when an earlier request that nobody waits for may still have its task announced, and that
  // announcement could name this one too: it is then held, to be sent by `send` in its turn.
  bool HoldForTurn(ActionRequest& request, ActionRequest::Send send, DWORD now);
  // The first held request whose turn has come, counted as sent now; null without one. Its `held`
  // is the caller's to take. A request that has been held for `kTurnTimeMs` has had its turn.
  ActionRequest* TakeNextTurn(DWORD now);
  // When the request that has been held longest was held; nothing without one.
  [[nodiscard]] std::optional<DWORD> HeldSince() const;
  // The service has had its time: the tasks that the held requests wait for will not come.
  void LetTurnsPass();
  [[nodiscard]] bool HasHeld() const;
  // Of the page, or of its one item, that have not gone out: they never will.
  void DropHeld(uint32_t pageTaskId, ItemId only = kNoItem);
  // For a request that did not go out. One that may have arrived all the same counts as given up.
  void Withdraw(ActionRequest& request, bool mayHaveArrived);
  void Remove(const ActionRequest& request);

  // The page waits no longer. Its requests now take a task only when no other request wants it.
  // Those of the items `goingOn`, whose actions go on all the same, keep their turn.
  void GiveUp(uint32_t pageTaskId, std::span<const ItemId> goingOn = {});
  // The page starts another phase for its items of this kind.
  void Supersede(DetectedItemList& pageItems, ItemKind kind);
  // The page is going. Its requests that are out keep their turn, since their tasks are still to
  // come; the held ones never go out.
  void ForgetPage(const DetectedItemList& pageItems);
  // The same for one item that is leaving its page.
  void ForgetItem(ItemId id);
  // A request for the item is still out, and its answer will reach it.
  [[nodiscard]] bool IsAwaited(ItemId id) const;

  // Gives the task to the oldest waiting request that the announcement can name; null without one.
  // The task of a target list is announced with the task of its page, any other without. When that
  // request turns out to be one that was given up, the tasks in doubt move up, so that the order of
  // the tasks is that of the requests.
  const ActionRequest* Announce(uint32_t taskId, std::optional<uint32_t> pageTaskId, DWORD now);

  // The task may also be that of an earlier request that was given up, and no report has told yet.
  [[nodiscard]] bool IsInDoubt(uint32_t taskId) const;
  // Nor can this report tell, since that request is for the same object.
  [[nodiscard]] bool StaysInDoubt(uint32_t taskId, const DetectedItem& report) const;
  // No further task has come in time, so this one belongs where it is. So do the others that only
  // the same earlier requests could have started.
  void EndDoubts(uint32_t taskId);

  [[nodiscard]] const ActionRequest* FindByTask(uint32_t taskId) const;
  // No later request of its page is waited for.
  [[nodiscard]] bool IsLatest(const ActionRequest& request) const;

  // Nothing when the report is no answer. One that names the item of another request whose task is
  // announced in the same way shows that its task was given to the wrong one, which is put right.
  // One under a request's task that names another item of its page is that item's; neither it nor
  // one that names another request's item is a renamed copy of the requested object.
  std::optional<Match> MatchReport(uint32_t taskId, const DetectedItem& report, DWORD now);
  // A status names no object: it is about the item whose turn it is.
  [[nodiscard]] std::optional<Match> MatchStatus(uint32_t taskId) const;

 private:
  using Position = std::list<ActionRequest>::iterator;

  const ActionRequest* GiveTask(Position taker, uint32_t taskId);
  [[nodiscard]] bool WaitsForTurn(const ActionRequest& request, DWORD now) const;
  // The request goes out now: those before it whose time is over lose their claim, and all of them
  // when it goes at the end of its own hold, so that only it may have the next task.
  void PassOver(const ActionRequest& request, DWORD now, bool allOfThem = false);
  [[nodiscard]] bool IsNamedElsewhere(const ActionRequest& holder,
                                      const DetectedItem& report) const;
  std::optional<Match> MatchTaskReport(ActionRequest& holder, const DetectedItem& report);

  std::list<ActionRequest> requests;
};
