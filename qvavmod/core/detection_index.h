// Tells without a walk whether a list already holds a detection of the same object, or of the same
// kind of spyware. Items may leave the list without its being told. It belongs to the list's
// thread.
#pragma once

#include <functional>
#include <unordered_map>

#include "qvavmod/items/detected_item_list.h"

class DetectionIndex {
 public:
  // Whether the action of a listed item has gone out. That action is on the item's own object, so
  // another object of the same kind that is found meanwhile is no repeat of it: it is to be shown.
  using IsActionOut = std::function<bool(ItemId)>;

  explicit DetectionIndex(IsActionOut isActionOut = nullptr);

  void Rebuild(const DetectedItemList& list);
  // The item must be in the list.
  void Add(const DetectedItem& item);
  [[nodiscard]] bool IsRepeated(const DetectedItem& item, DetectedItemList& list) const;

 private:
  [[nodiscard]] bool ActsOnItsObjectOnly(ItemId id) const { return isActionOut && isActionOut(id); }

  IsActionOut isActionOut;
  std::unordered_map<CString, ItemId> byObject;
  std::unordered_map<CString, ItemId> byCategory;
};
