/*
 * Keeps the items in a linked list, whose elements do not move, and two indexes of pointers to
 * them, by id and by action task. Items enter through Index and leave both indexes before they are
 * destroyed, so that no pointer is left dangling.
 */
#include "qvavmod/items/detected_item_list.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Shared by all lists, which may be on different threads. The first id given is 1, as 0 means no
// item.
std::atomic<ItemId> lastItemId = kNoItem;

}  // namespace

DetectedItem& DetectedItemList::AddHead(DetectedItem item) {
  return Index(items.emplace_front(std::move(item)));
}

DetectedItem& DetectedItemList::AddTail(DetectedItem item) {
  return Index(items.emplace_back(std::move(item)));
}

void DetectedItemList::RemoveIf(const std::function<bool(const DetectedItem&)>& shouldGo) {
  for (auto item = items.begin(); item != items.end();) {
    if (!shouldGo(*item)) {
      ++item;
      continue;
    }
    // Task 0 only takes the item out of the task index.
    SetActionTask(*item, 0);
    byId.erase(item->id);
    item = items.erase(item);
  }
}

void DetectedItemList::RemoveAll() {
  byActionTask.clear();
  byId.clear();
  items.clear();
}

DetectedItem* DetectedItemList::Find(ItemId id) {
  const auto found = byId.find(id);
  return found != byId.end() ? found->second : nullptr;
}

DetectedItem* DetectedItemList::FindByActionTask(uint32_t taskId) {
  // Entries with equal keys stay in order of insertion, so lower_bound gives the oldest; `find`
  // may give any of them.
  const auto found = byActionTask.lower_bound(taskId);
  return found != byActionTask.end() && found->first == taskId ? found->second : nullptr;
}

void DetectedItemList::SetActionTask(DetectedItem& item, uint32_t taskId) {
  // The old entry is sought under the item's present task, so `actionTaskId` must not be changed
  // elsewhere.
  const auto [first, last] = byActionTask.equal_range(item.actionTaskId);
  const auto entry =
      std::find_if(first, last, [&](const auto& pair) { return pair.second == &item; });
  if (entry != last) byActionTask.erase(entry);
  item.actionTaskId = taskId;
  if (taskId != 0) byActionTask.emplace(taskId, &item);
}

DetectedItem& DetectedItemList::Index(DetectedItem& item) {
  if (item.id == kNoItem) item.id = ++lastItemId;
  byId.emplace(item.id, &item);
  SetActionTask(item, item.actionTaskId);
  return item;
}
