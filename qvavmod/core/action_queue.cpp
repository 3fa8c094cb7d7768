#include "qvavmod/core/action_queue.h"

#include <algorithm>
#include <iterator>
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
  return earlier.taskId == kUnknownTask && !earlier.overtaken && later.taskId != kUnknownTask &&
         !HasReport(later) && earlier.isTargetList == later.isTargetList &&
         (!earlier.isTargetList || earlier.pageTaskId == later.pageTaskId);
}

// Real-time scanning reports an object each time that it is touched, also during its action.
bool IsFoundAgain(const DetectedItem& listed, const DetectedItem& report) {
  return !report.done && !report.restartRequired && (report.result == RESULT_NONE || listed.done);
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
  return ActionQueue::Match{&request, listed->id, false};
}

}  // namespace

bool RequestedItem::IsNamedBy(const DetectedItem& item) const {
  return IsSameObject(objectName, threatName, item);
}

ActionRequest& ActionQueue::Add(ActionRequest request) {
  const DWORD now = request.sentAt;
  requests.remove_if([now](const ActionRequest& old) {
    return IsAbandoned(old, now) && now - old.sentAt > kMemoryMs;
  });
  ActionRequest& added = requests.emplace_back(std::move(request));
  SetTask(added, kUnknownTask);
  return added;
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
  for (ActionRequest& request : requests) {
    if (request.pageItems == &pageItems) request.pageItems = nullptr;
  }
}

void ActionQueue::ForgetItem(ItemId id) {
  for (ActionRequest& request : requests) {
    if (request.items.size() == 1 && request.items.front().id == id) request.pageItems = nullptr;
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
    return std::pair(request.isTargetList != pageTaskId.has_value(), IsAbandoned(request, now));
  };
  auto best = requests.end();
  for (auto each = requests.begin(); each != requests.end(); ++each) {
    if (each->taskId != kUnknownTask || (pageTaskId && each->pageTaskId != *pageTaskId)) continue;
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

void ActionQueue::EndDoubts() {
  for (auto each = requests.begin(); each != requests.end(); ++each) {
    each->overtaken |=
        std::any_of(std::next(each), requests.end(),
                    [&](const ActionRequest& later) { return Rivals(*each, later); });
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
                                                           const DetectedItem& report) {
  if (taskId == kUnknownTask) return std::nullopt;
  const auto holder = std::ranges::find(requests, taskId, &ActionRequest::taskId);
  if (holder != requests.end()) return MatchTaskReport(*holder, report);

  // Under the page's own task, only its name makes a report an answer. The alert still shows an
  // item whose action has timed out, and takes its late answer.
  for (ActionRequest& request : requests) {
    if (request.pageTaskId != taskId || (request.givenUp && taskId != kRealTimeTask)) continue;
    RequestedItem* item = FindNamed(request, report);
    if (item == nullptr || request.pageItems == nullptr) continue;
    const DetectedItem* listed = request.pageItems->Find(item->id);
    if (listed != nullptr && !(taskId == kRealTimeTask && IsFoundAgain(*listed, report))) {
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

  for (ActionRequest& other : requests) {
    RequestedItem* item = HasReport(other) ? nullptr : FindNamed(other, report);
    if (item == nullptr) continue;
    const uint32_t taskId = holder.taskId;
    SetTask(holder, other.taskId);
    SetTask(other, taskId);
    return TakeTaskReport(other, *item);
  }
  if (listed != nullptr) return AnswerOfListed(holder, listed, report);
  // The service may give an object another name, as after renaming it.
  if (holder.items.size() != 1 || holder.givenUp || HasReport(holder) || IsInDoubt(holder.taskId)) {
    return std::nullopt;
  }
  return TakeTaskReport(holder, holder.items.front());
}

std::optional<ActionQueue::Match> ActionQueue::MatchStatus(uint32_t taskId) const {
  const ActionRequest* request = FindByTask(taskId);
  if (request == nullptr || request->items.empty()) return std::nullopt;
  const auto next = std::ranges::find(request->items, false, &RequestedItem::reported);
  const RequestedItem& item = next != request->items.end() ? *next : request->items.back();
  return Match{request, item.id, item.superseded};
}
