#include "qvavmod/core/action_queue.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace {

// A report without an object name is known by its threat.
bool IsSameObject(const CString& objectName, const CString& threatName,
                  const DetectedItem& report) {
  return objectName == report.objectName &&
         (!objectName.IsEmpty() || threatName == report.threatName);
}

// So long the request of a page that has gone keeps its turn.
constexpr DWORD kAnnouncementTimeMs = 30'000;
// After this nothing more is expected of a request that nobody waits for.
constexpr DWORD kMemoryMs = 600'000;

bool IsAbandoned(const ActionRequest& request, DWORD now) {
  return request.givenUp ||
         (request.pageItems == nullptr && now - request.sentAt > kAnnouncementTimeMs);
}

bool IsHeld(const ActionRequest& request) { return static_cast<bool>(request.held); }

// Nobody waits for its answer, though its task may still come.
bool IsLetGo(const ActionRequest& request) {
  return !IsHeld(request) && request.taskId == kUnknownTask && !request.overtaken &&
         (request.givenUp || request.pageItems == nullptr);
}

// The service has had its time for the task of an alert's request that nobody waits for, so the
// next announcement is not its own.
bool HasLostClaim(const ActionRequest& request, DWORD now) {
  return request.overtaken || (request.pageTaskId == kRealTimeTask && IsLetGo(request) &&
                               now - request.sentAt > ActionQueue::kTurnTimeMs);
}

// How the service announces the task of the request: a target list by its task info, which names
// the task of its page; any other by the start of its task, which names none.
std::optional<uint32_t> AnnouncementOf(const ActionRequest& request) {
  return request.isTargetList ? std::optional(request.pageTaskId) : std::nullopt;
}

// Whether an announcement that names these tasks of a page could be of this request's task. Only
// such a request may take a task, and only such requests take each other's.
bool MayBeAnnouncedBy(const ActionRequest& request, std::optional<uint32_t> pageTaskId) {
  return AnnouncementOf(request) == pageTaskId;
}

bool SharesAnnouncements(const ActionRequest& one, const ActionRequest& other) {
  return MayBeAnnouncedBy(other, AnnouncementOf(one));
}

void MarkItems(const ActionRequest& request, uint32_t taskId) {
  if (request.pageItems == nullptr) return;
  for (const RequestedItem& requested : request.items) {
    if (DetectedItem* item = request.pageItems->Find(requested.id)) {
      request.pageItems->SetActionTask(*item, taskId);
    }
  }
}

void SetTask(ActionRequest& request, uint32_t taskId) {
  request.taskId = taskId;
  MarkItems(request, taskId);
}

RequestedItem* FindNamed(ActionRequest& request, const DetectedItem& report) {
  const auto item = std::ranges::find_if(
      request.items, [&](const RequestedItem& each) { return each.IsNamedBy(report); });
  return item != request.items.end() ? &*item : nullptr;
}

bool Names(const ActionRequest& request, const DetectedItem& report) {
  return std::ranges::any_of(request.items,
                             [&](const RequestedItem& each) { return each.IsNamedBy(report); });
}

bool HasReport(const ActionRequest& request) {
  return std::ranges::any_of(request.items, &RequestedItem::reported);
}

// Whether the task that `later` holds may have been started by `earlier`.
bool Rivals(const ActionRequest& earlier, const ActionRequest& later) {
  return earlier.taskId == kUnknownTask && !earlier.overtaken && !IsHeld(earlier) &&
         !IsHeld(later) && later.taskId != kUnknownTask && !HasReport(later) &&
         SharesAnnouncements(earlier, later);
}

// Real-time scanning reports an object each time that it is touched, also during its action.
bool IsFoundAgain(const DetectedItem& listed, const DetectedItem& report) {
  return !report.done && !report.restartRequired && (report.result == RESULT_NONE || listed.done);
}

// What the service says of an object once it has acted on it.
bool TellsOfAction(const DetectedItem& report) {
  return report.done || report.statusReported || report.restartRequired ||
         report.result != RESULT_NONE;
}

ActionQueue::Match TakeReport(const ActionRequest& request, RequestedItem& item) {
  item.reported = true;
  return {&request, item.id, item.superseded};
}

ActionQueue::Match TakeTaskReport(ActionRequest& request, RequestedItem& item) {
  request.taskConfirmed = true;
  return TakeReport(request, item);
}

// Another file of the request's page is no renamed copy of the requested one.
const DetectedItem* FindListed(const ActionRequest& request, const DetectedItem& report) {
  if (request.pageItems == nullptr) return nullptr;
  const auto listed = std::ranges::find_if(*request.pageItems, [&](const DetectedItem& each) {
    return IsSameObject(each.objectName, each.threatName, report);
  });
  return listed != request.pageItems->end() ? &*listed : nullptr;
}

// The report is that file's, and tells nothing of whose task this is.
std::optional<ActionQueue::Match> AnswerOfListed(const ActionRequest& request,
                                                 const DetectedItem* listed,
                                                 const DetectedItem& report) {
  if (listed == nullptr || (request.pageTaskId == kRealTimeTask && IsFoundAgain(*listed, report))) {
    return std::nullopt;
  }
  return ActionQueue::Match{&request, listed->id, false, false};
}

}  // namespace

bool RequestedItem::IsNamedBy(const DetectedItem& item) const {
  return IsSameObject(objectName, threatName, item);
}

ActionRequest& ActionQueue::Add(ActionRequest request) {
  const DWORD now = request.sentAt;
  requests.remove_if([now](const ActionRequest& old) {
    return !IsHeld(old) && IsAbandoned(old, now) && now - old.sentAt > kMemoryMs;
  });
  ActionRequest& added = requests.emplace_back(std::move(request));
  SetTask(added, kUnknownTask);
  return added;
}

bool ActionQueue::HoldForTurn(ActionRequest& request, ActionRequest::Send send, DWORD now) {
  if (!WaitsForTurn(request, now)) {
    PassOver(request, now);
    return false;
  }
  request.held = std::move(send);
  return true;
}

// Once its time is over, a request that was let go loses its claim on the next task.
bool ActionQueue::WaitsForTurn(const ActionRequest& request, DWORD now) const {
  for (const ActionRequest& earlier : requests) {
    if (&earlier == &request) return false;
    if (!SharesAnnouncements(earlier, request)) continue;
    if (IsLetGo(earlier) && now - earlier.sentAt <= kTurnTimeMs) return true;
    if (IsHeld(earlier) && earlier.pageTaskId == request.pageTaskId) return true;
  }
  return false;
}

ActionRequest* ActionQueue::TakeNextTurn(DWORD now) {
  for (auto request = requests.begin(); request != requests.end(); ++request) {
    const bool boundReached = now - request->sentAt >= kTurnTimeMs;
    if (!IsHeld(*request) || (WaitsForTurn(*request, now) && !boundReached)) continue;
    PassOver(*request, now, boundReached);
    // The service has its time from now on. It takes the request after those that went out
    // meanwhile, and announces its task after theirs.
    request->sentAt = now;
    requests.splice(requests.end(), requests, request);
    return &requests.back();
  }
  return nullptr;
}

void ActionQueue::PassOver(const ActionRequest& request, DWORD now, bool allOfThem) {
  for (ActionRequest& earlier : requests) {
    if (&earlier == &request) return;
    if (SharesAnnouncements(earlier, request) && IsLetGo(earlier) &&
        (allOfThem || now - earlier.sentAt > kTurnTimeMs)) {
      earlier.overtaken = true;
    }
  }
}

void ActionQueue::LetTurnsPass() {
  for (auto held = requests.begin(); held != requests.end(); ++held) {
    if (!IsHeld(*held)) continue;
    for (auto earlier = requests.begin(); earlier != held; ++earlier) {
      if (IsLetGo(*earlier) && SharesAnnouncements(*earlier, *held)) earlier->overtaken = true;
    }
  }
}

bool ActionQueue::HasHeld() const { return std::ranges::any_of(requests, IsHeld); }

// Requests are held in the order in which they come.
std::optional<DWORD> ActionQueue::HeldSince() const {
  const auto first = std::ranges::find_if(requests, IsHeld);
  return first != requests.end() ? std::optional(first->sentAt) : std::nullopt;
}

void ActionQueue::DropHeld(uint32_t pageTaskId, ItemId only) {
  requests.remove_if([&](const ActionRequest& request) {
    if (request.pageTaskId != pageTaskId || !IsHeld(request)) return false;
    if (only != kNoItem && (request.items.size() != 1 || request.items.front().id != only)) {
      return false;
    }
    MarkItems(request, 0);
    return true;
  });
}

void ActionQueue::Withdraw(ActionRequest& request, bool mayHaveArrived) {
  MarkItems(request, 0);
  request.givenUp = true;
  if (!mayHaveArrived) Remove(request);
}

void ActionQueue::Remove(const ActionRequest& request) {
  requests.remove_if([&request](const ActionRequest& each) { return &each == &request; });
}

void ActionQueue::GiveUp(uint32_t pageTaskId, std::span<const ItemId> goingOn) {
  const auto goesOn = [&](const RequestedItem& item) {
    return std::ranges::find(goingOn, item.id) != goingOn.end();
  };
  for (ActionRequest& request : requests) {
    request.givenUp |=
        request.pageTaskId == pageTaskId && !std::ranges::all_of(request.items, goesOn);
  }
}

void ActionQueue::Supersede(DetectedItemList& pageItems, ItemKind kind) {
  for (ActionRequest& request : requests) {
    if (request.pageItems != &pageItems) continue;
    for (RequestedItem& requested : request.items) {
      const DetectedItem* item = pageItems.Find(requested.id);
      requested.superseded |= item != nullptr && KindOf(*item) == kind;
    }
  }
}

void ActionQueue::ForgetPage(const DetectedItemList& pageItems) {
  requests.remove_if([&](const ActionRequest& request) {
    return request.pageItems == &pageItems && IsHeld(request);
  });
  for (ActionRequest& request : requests) {
    if (request.pageItems == &pageItems) request.pageItems = nullptr;
  }
}

void ActionQueue::ForgetItem(ItemId id) {
  const auto isOfItem = [id](const ActionRequest& request) {
    return request.items.size() == 1 && request.items.front().id == id;
  };
  requests.remove_if(
      [&](const ActionRequest& request) { return isOfItem(request) && IsHeld(request); });
  for (ActionRequest& request : requests) {
    if (isOfItem(request)) request.pageItems = nullptr;
  }
}

bool ActionQueue::IsAwaited(ItemId id) const {
  return std::ranges::any_of(requests, [id](const ActionRequest& request) {
    return request.pageItems != nullptr &&
           std::ranges::find(request.items, id, &RequestedItem::id) != request.items.end();
  });
}

const ActionRequest* ActionQueue::Announce(uint32_t taskId, std::optional<uint32_t> pageTaskId,
                                           DWORD now) {
  if (taskId == kRealTimeTask || taskId == kUnknownTask) return nullptr;
  if (const ActionRequest* known = FindByTask(taskId)) return known;

  const auto rank = [&](const ActionRequest& request) {
    return std::tuple(HasLostClaim(request, now), IsAbandoned(request, now));
  };
  auto best = requests.end();
  for (auto each = requests.begin(); each != requests.end(); ++each) {
    if (each->taskId != kUnknownTask || IsHeld(*each) || !MayBeAnnouncedBy(*each, pageTaskId)) {
      continue;
    }
    if (best == requests.end() || rank(*each) < rank(*best)) best = each;
  }
  return best != requests.end() ? GiveTask(best, taskId) : nullptr;
}

const ActionRequest* ActionQueue::GiveTask(Position taker, uint32_t taskId) {
  for (auto later = std::next(taker); later != requests.end(); ++later) {
    if (!Rivals(*taker, *later)) continue;
    SetTask(*taker, std::exchange(later->taskId, kUnknownTask));
    taker = later;
  }
  SetTask(*taker, taskId);
  return &*taker;
}

bool ActionQueue::IsInDoubt(uint32_t taskId) const {
  const auto holder = std::ranges::find(requests, taskId, &ActionRequest::taskId);
  return holder != requests.end() &&
         std::any_of(requests.begin(), holder,
                     [&](const ActionRequest& earlier) { return Rivals(earlier, *holder); });
}

bool ActionQueue::StaysInDoubt(uint32_t taskId, const DetectedItem& report) const {
  const auto holder = std::ranges::find(requests, taskId, &ActionRequest::taskId);
  return holder != requests.end() && Names(*holder, report) &&
         std::any_of(requests.begin(), holder, [&](const ActionRequest& earlier) {
           return Rivals(earlier, *holder) && Names(earlier, report);
         });
}

void ActionQueue::EndDoubts(uint32_t taskId) {
  const auto holder = std::ranges::find(requests, taskId, &ActionRequest::taskId);
  if (holder == requests.end()) return;
  for (auto earlier = requests.begin(); earlier != holder; ++earlier) {
    earlier->overtaken |= Rivals(*earlier, *holder);
  }
}

const ActionRequest* ActionQueue::FindByTask(uint32_t taskId) const {
  if (taskId == kUnknownTask) return nullptr;
  const auto request = std::ranges::find(requests, taskId, &ActionRequest::taskId);
  return request != requests.end() ? &*request : nullptr;
}

bool ActionQueue::IsLatest(const ActionRequest& request) const {
  for (auto each = requests.rbegin(); each != requests.rend() && &*each != &request; ++each) {
    if (each->pageItems == request.pageItems && !each->givenUp) return false;
  }
  return true;
}

std::optional<ActionQueue::Match> ActionQueue::MatchReport(uint32_t taskId,
                                                           const DetectedItem& report, DWORD now) {
  if (taskId == kUnknownTask) return std::nullopt;
  const auto holder = std::ranges::find(requests, taskId, &ActionRequest::taskId);
  if (holder != requests.end()) return MatchTaskReport(*holder, report);

  // Under the page's own task, only its name makes a report an answer. The alert still shows an
  // item whose action has timed out, and takes its late answer.
  const auto mayAnswer = [&](const ActionRequest& request) {
    return request.pageTaskId == taskId && !IsHeld(request) &&
           (!request.givenUp || taskId == kRealTimeTask);
  };
  for (ActionRequest& request : requests) {
    RequestedItem* item = mayAnswer(request) ? FindNamed(request, report) : nullptr;
    if (item == nullptr || request.pageItems == nullptr) continue;
    const DetectedItem* listed = request.pageItems->Find(item->id);
    if (listed != nullptr && !(taskId == kRealTimeTask && IsFoundAgain(*listed, report))) {
      return TakeReport(request, *item);
    }
  }
  // The late answer of an item that the alert has let go goes nowhere, once, while an answer is
  // still expected; else, and after it, the file is found anew.
  if (taskId != kRealTimeTask || !TellsOfAction(report)) return std::nullopt;
  for (ActionRequest& request : requests) {
    RequestedItem* item = mayAnswer(request) ? FindNamed(request, report) : nullptr;
    if (item != nullptr && request.pageItems == nullptr && !HasReport(request) &&
        now - request.sentAt <= kMemoryMs) {
      return TakeReport(request, *item);
    }
  }
  return std::nullopt;
}

std::optional<ActionQueue::Match> ActionQueue::MatchTaskReport(ActionRequest& holder,
                                                               const DetectedItem& report) {
  if (RequestedItem* item = FindNamed(holder, report)) return TakeTaskReport(holder, *item);
  const DetectedItem* listed = FindListed(holder, report);
  if (holder.taskConfirmed) return AnswerOfListed(holder, listed, report);

  // A request that has lost its claim, that nobody waits for once its own task has come, or whose
  // task is announced otherwise, owns no other task: a report of its file is news of that file.
  for (ActionRequest& other : requests) {
    const bool letGo = other.givenUp || other.pageItems == nullptr;
    const bool mayOwnTask = !HasReport(other) && !IsHeld(other) && !other.overtaken &&
                            !(letGo && other.taskId != kUnknownTask) &&
                            SharesAnnouncements(other, holder);
    RequestedItem* item = mayOwnTask ? FindNamed(other, report) : nullptr;
    if (item == nullptr) continue;
    const uint32_t taskId = holder.taskId;
    SetTask(holder, other.taskId);
    SetTask(other, taskId);
    return TakeTaskReport(other, *item);
  }
  if (listed != nullptr) return AnswerOfListed(holder, listed, report);
  // The service may give an object another name, as after renaming it.
  if (holder.items.size() != 1 || holder.givenUp || HasReport(holder) || IsInDoubt(holder.taskId) ||
      IsNamedElsewhere(holder, report)) {
    return std::nullopt;
  }
  return TakeTaskReport(holder, holder.items.front());
}

bool ActionQueue::IsNamedElsewhere(const ActionRequest& holder, const DetectedItem& report) const {
  return std::ranges::any_of(requests, [&](const ActionRequest& other) {
    return &other != &holder && Names(other, report);
  });
}

std::optional<ActionQueue::Match> ActionQueue::MatchStatus(uint32_t taskId) const {
  const ActionRequest* request = FindByTask(taskId);
  if (request == nullptr || request->items.empty()) return std::nullopt;
  const auto next = std::ranges::find(request->items, false, &RequestedItem::reported);
  const RequestedItem& item = next != request->items.end() ? *next : request->items.back();
  return Match{request, item.id, item.superseded};
}
