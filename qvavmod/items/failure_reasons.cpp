/*
 * Both functions map an item's flags, requested action and result to at most one text id, and in
 * FindObstacle the first match wins.
 */
#include "qvavmod/items/failure_reasons.h"

std::optional<Text> FindObstacle(const DetectedItem& item) {
  if (IsActionImpossible(item)) return Text::ReasonNoActionPossible;
  if (IsUntouchableKind(item)) return Text::ReasonObjectKind;
  if (item.requestedAction == ACTION_DISINFECT && IsDisinfectionImpossible(item)) {
    return Text::ReasonCannotDisinfect;
  }
  // A suspected item is hidden as well, so the flag alone would refuse it too.
  if ((item.itemFlags & ItemFlag::kHidden) != 0 && !IsSuspectedItem(item)) {
    return Text::ReasonHiddenObject;
  }
  return std::nullopt;
}

std::optional<Text> FindDoneInstead(const DetectedItem& item) {
  if (IsSpywareType(item)) return std::nullopt;
  switch (item.result) {
    case RESULT_DELETED: return Text::DeletedInstead;
    case RESULT_RENAMED: return Text::RenamedInstead;
    default: return std::nullopt;
  }
}
