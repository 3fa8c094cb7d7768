#include "qvavmod/core/detection_index.h"

namespace {

CString CategoryKey(const DetectedItem& item) {
  return item.raw.Get(RawBlock::Field::Category).ToLower();
}

}  // namespace

void DetectionIndex::Rebuild(const DetectedItemList& list) {
  byObject.clear();
  byCategory.clear();
  for (const DetectedItem& item : list) Add(item);
}

// Two detections that both lack a name or a category are not the same for that.
void DetectionIndex::Add(const DetectedItem& item) {
  if (!item.objectName.IsEmpty()) byObject[item.objectName] = item.id;
  if (const CString category = CategoryKey(item); !category.IsEmpty()) {
    byCategory[category] = item.id;
  }
}

bool DetectionIndex::IsRepeated(const DetectedItem& item, DetectedItemList& list) const {
  const auto isListed = [&](const auto& index, const CString& key) {
    const auto entry = index.find(key);
    const DetectedItem* listed = entry != index.end() ? list.Find(entry->second) : nullptr;
    // What was dealt with and is found again has come back.
    return listed != nullptr && (!listed->done || item.done);
  };
  return isListed(byObject, item.objectName) || isListed(byCategory, CategoryKey(item));
}
