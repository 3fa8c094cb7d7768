#include "qvavmod/core/detection_index.h"

#include <utility>

namespace {

CString CategoryKey(const DetectedItem& item) {
  return item.raw.Get(RawBlock::Field::Category).ToLower();
}

}  // namespace

DetectionIndex::DetectionIndex(IsActionOut isActionOut) : isActionOut(std::move(isActionOut)) {}

void DetectionIndex::Rebuild(const DetectedItemList& list) {
  byObject.clear();
  byCategory.clear();
  for (const DetectedItem& item : list) Add(item);
}

// Two detections that both lack a name or a category are not the same for that. An item whose
// action is out keeps no other item of its kind from the category's place.
void DetectionIndex::Add(const DetectedItem& item) {
  if (!item.objectName.IsEmpty()) byObject[item.objectName] = item.id;
  if (const CString category = CategoryKey(item);
      !category.IsEmpty() && !ActsOnItsObjectOnly(item.id)) {
    byCategory[category] = item.id;
  }
}

bool DetectionIndex::IsRepeated(const DetectedItem& item, DetectedItemList& list) const {
  const auto isListed = [&](const auto& index, const CString& key) -> const DetectedItem* {
    const auto entry = index.find(key);
    return entry != index.end() ? list.Find(entry->second) : nullptr;
  };
  // What was dealt with and is found again has come back, unless the report says the same.
  const DetectedItem* same = isListed(byObject, item.objectName);
  if (same != nullptr && (!same->done || item.done)) return true;
  // An item whose action has gone out tells only of its own file, also once that action has ended:
  // another file of its spyware is news, whatever its report says.
  const DetectedItem* sameKind = isListed(byCategory, CategoryKey(item));
  return sameKind != nullptr && !ActsOnItsObjectOnly(sameKind->id) &&
         (!sameKind->done || (item.done && sameKind->requestedAction == ACTION_NONE));
}
