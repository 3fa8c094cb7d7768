/*
 * Decides by item kind what the action buttons mean and which actions an item accepts. OfferOf
 * chooses the table of a kind and translates a button into an action, the place it takes and
 * whether it is enabled. ProposeAction gives the action an item starts with, and CheckChoice
 * judges a choice for one item, whose refusal RefusalText then puts into words. Nothing is stored
 * here: the answers depend on the arguments alone, and the caller has to supply the rights.
 */
#include "qvavmod/scanwizard/item_choices.h"

#include "qvavmod/resources/resource_ids.h"

namespace {

constexpr ItemCommand kCommands[] = {
    {IDC_SCAN_DELETE, ID_ITEM_DELETE},
    {IDC_SCAN_DISINFECT, ID_ITEM_DISINFECT},
    {IDC_SCAN_QUARANTINE, ID_ITEM_QUARANTINE},
    {IDC_SCAN_RENAME, ID_ITEM_RENAME},
    {IDC_SCAN_NONE, ID_ITEM_NONE},
};

// With the quarantine right, Quarantine takes the place of Rename, and Rename is offered without a
// place, so it is left to the menu. Without the right, Quarantine is not offered and Rename keeps
// its own place. Both cases must test the same right, or two buttons would claim one place.
std::optional<CommandOffer> OfferForViruses(int button, ChoiceRights rights) {
  switch (button) {
    case IDC_SCAN_DELETE: return CommandOffer{ACTION_DELETE, button};
    case IDC_SCAN_DISINFECT: return CommandOffer{ACTION_DISINFECT, button};
    case IDC_SCAN_RENAME:
      return rights.quarantine ? CommandOffer{ACTION_RENAME} : CommandOffer{ACTION_RENAME, button};
    case IDC_SCAN_QUARANTINE:
      if (!rights.quarantine) return std::nullopt;
      return CommandOffer{ACTION_QUARANTINE, IDC_SCAN_RENAME};
    default: return std::nullopt;
  }
}

// Disinfect is not offered here, which frees its place for Quarantine. The Rename button stands
// for exclusion and remains visible but disabled when the user lacks the right.
std::optional<CommandOffer> OfferForSpyware(int button, ChoiceRights rights) {
  switch (button) {
    case IDC_SCAN_DELETE: return CommandOffer{ACTION_DELETE, button};
    case IDC_SCAN_QUARANTINE: return CommandOffer{ACTION_QUARANTINE, IDC_SCAN_DISINFECT};
    case IDC_SCAN_RENAME: return CommandOffer{ACTION_EXCLUDE, button, rights.exclusion};
    default: return std::nullopt;
  }
}

// Each button keeps its place but carries another action: Delete disinfects, Disinfect renames and
// Rename excludes. Code that handles a click must therefore go through OfferOf and not rely on the
// button's id.
std::optional<CommandOffer> OfferForSuspected(int button) {
  switch (button) {
    case IDC_SCAN_DELETE: return CommandOffer{ACTION_DISINFECT, button};
    case IDC_SCAN_DISINFECT: return CommandOffer{ACTION_RENAME, button};
    case IDC_SCAN_RENAME: return CommandOffer{ACTION_EXCLUDE, button};
    default: return std::nullopt;
  }
}

uint32_t ProposeForVirus(const DetectedItem& item) {
  switch (item.requestedAction) {
    case ACTION_DISINFECT:
    case ACTION_DELETE:
    case ACTION_RENAME:
    case ACTION_QUARANTINE: return item.requestedAction;
    // No request, or one that is not in the list above, such as an exclusion, leads to a fresh
    // proposal: disinfect if that can work, otherwise rename.
    default:
      if (IsActionImpossible(item)) return ACTION_NONE;
      return IsDisinfectionImpossible(item) ? ACTION_RENAME : ACTION_DISINFECT;
  }
}

bool IsAllowedForVirus(const DetectedItem& item, uint32_t action) {
  switch (action) {
    case ACTION_DISINFECT: return MayDisinfect(item);
    case ACTION_DELETE: return Allows(item, ActionFlag::kAllowDelete);
    case ACTION_RENAME: return Allows(item, ActionFlag::kAllowRename);
    case ACTION_QUARANTINE: return Allows(item, ActionFlag::kAllowQuarantine);
    case ACTION_EXCLUDE: return IsSuspectedItem(item);
    default: return false;
  }
}

}  // namespace

std::span<const ItemCommand> GetItemCommands() { return kCommands; }

std::optional<CommandOffer> OfferOf(int button, ItemKind kind, ChoiceRights rights) {
  if (button == IDC_SCAN_NONE) return CommandOffer{ACTION_NONE, button};
  switch (kind) {
    case ItemKind::Virus: return OfferForViruses(button, rights);
    case ItemKind::Suspected: return OfferForSuspected(button);
    // Spyware and riskware share one table.
    default: return OfferForSpyware(button, rights);
  }
}

Text ChoiceLabel(uint32_t action, ItemKind kind) {
  return action == ACTION_DISINFECT && kind == ItemKind::Suspected ? Text::ActionDisinfectSuspected
                                                                   : ActionLabel(action);
}

uint32_t ProposeAction(const DetectedItem& item) {
  switch (KindOf(item)) {
    case ItemKind::Virus: return ProposeForVirus(item);
    case ItemKind::Spyware:
      return HasSpywareFlag(item, SpywareFlag::kNoAction) ? ACTION_NONE : ACTION_QUARANTINE;
    // Suspected items and riskware start with no action, so the user has to choose one.
    default: return ACTION_NONE;
  }
}

Refusal CheckChoice(const DetectedItem& item, uint32_t action) {
  if (action == ACTION_NONE) return Refusal::None;
  if (IsSpywareType(item)) {
    return HasSpywareFlag(item, SpywareFlag::kNoAction) ? Refusal::Impossible : Refusal::None;
  }
  // The permission is tested before IsActionImpossible, which only decides the kind of refusal. An
  // item that allows the action is accepted whatever IsActionImpossible says.
  if (IsAllowedForVirus(item, action)) return Refusal::None;
  return IsActionImpossible(item) ? Refusal::Impossible : Refusal::NotAllowed;
}

Text RefusalText(Refusal refusal, uint32_t action) {
  if (refusal == Refusal::Impossible) return Text::ReasonNoActionPossible;
  switch (action) {
    case ACTION_RENAME: return Text::ReasonCannotRename;
    case ACTION_QUARANTINE: return Text::ReasonCannotQuarantine;
    default: return Text::ReasonCannotDisinfect;
  }
}
