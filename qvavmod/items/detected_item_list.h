// An ordered list of detected items, held by value. An item keeps its address until it is removed,
// and finding one by its id or by its action's task takes no walk. One thread uses a list.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>

#include "qvavmod/items/detected_item.h"

class DetectedItemList {
 public:
  DetectedItemList() = default;
  DetectedItemList(const DetectedItemList&) = delete;
  DetectedItemList& operator=(const DetectedItemList&) = delete;

  // An item without an id gets one that no other item of the module has.
  DetectedItem& AddHead(DetectedItem item);
  DetectedItem& AddTail(DetectedItem item);
  void RemoveIf(const std::function<bool(const DetectedItem&)>& shouldGo);
  void RemoveAll();

  [[nodiscard]] bool IsEmpty() const { return items.empty(); }
  [[nodiscard]] int GetCount() const { return static_cast<int>(items.size()); }

  // These give null when there is no such item.
  [[nodiscard]] DetectedItem* GetHead() { return IsEmpty() ? nullptr : &items.front(); }
  [[nodiscard]] DetectedItem* Find(ItemId id);
  // Of several, the one that has had the task longest. Task 0 finds none.
  [[nodiscard]] DetectedItem* FindByActionTask(uint32_t taskId);

  void SetActionTask(DetectedItem& item, uint32_t taskId);

  [[nodiscard]] auto begin() { return items.begin(); }
  [[nodiscard]] auto end() { return items.end(); }
  [[nodiscard]] auto begin() const { return items.begin(); }
  [[nodiscard]] auto end() const { return items.end(); }

 private:
  DetectedItem& Index(DetectedItem& item);

  std::list<DetectedItem> items;
  std::unordered_map<ItemId, DetectedItem*> byId;
  std::multimap<uint32_t, DetectedItem*> byActionTask;
};
