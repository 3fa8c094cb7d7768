/*
 * Finds what in the item itself blocks its action, and words the note for a virus-type item that
 * was deleted or renamed.
 */
#include "qvavmod/scanwizard/failure_reasons.h"

#include "qvavmod/texts.h"

std::optional<Text> FindObstacle(const DetectedItem& item) {
  if (IsActionImpossible(item)) return Text::ReasonNoActionPossible;
  if (IsUntouchableKind(item)) return Text::ReasonObjectKind;
  if (item.requestedAction == ACTION_DISINFECT && IsDisinfectionImpossible(item)) {
    return Text::ReasonCannotDisinfect;
  }
  if ((item.itemFlags & ItemFlag::kHidden) != 0 && !IsSuspectedItem(item)) {
    return Text::ReasonHiddenObject;
  }
  return std::nullopt;
}

// The leading blank lets the note directly follow another sentence, and the empty string adds
// nothing to it.
CString DoneInsteadNote(const DetectedItem& item) {
  if (IsSpywareType(item)) return {};
  switch (item.result) {
    case RESULT_DELETED: return CString(" ") + LoadText(Text::DeletedInstead);
    case RESULT_RENAMED: return CString(" ") + LoadText(Text::RenamedInstead);
    default: return {};
  }
}
