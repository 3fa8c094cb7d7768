// Tells without a walk whether a list already holds a detection of the same object, or of the same
// kind of spyware. Items may leave the list without its being told. It belongs to the list's
// thread.
#pragma once

#include <unordered_map>

#include "qvavmod/items/detected_item_list.h"

class DetectionIndex {
 public:
  void Rebuild(const DetectedItemList& list);
  // The item must be in the list.
  void Add(const DetectedItem& item);
  [[nodiscard]] bool IsRepeated(const DetectedItem& item, DetectedItemList& list) const;

 private:
  std::unordered_map<CString, ItemId> byObject;
  std::unordered_map<CString, ItemId> byCategory;
};
