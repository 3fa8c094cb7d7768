/*
 * Checks the rules by which an alert decides what to offer, without a window or a service. Each
 * test walks a table: it builds an item of some kind, sets its flags, passes it to one of the
 * deciding functions and compares the result with the row. The tests cover the list of choices
 * with its preselection, the reason shown when there is no choice, the action behind each radio
 * and the question asked before an item is left alone.
 */
#include <doctest/doctest.h>

#include <vector>

#include "qvavmod/dialogs/alert_choices.h"
#include "tests/support/detected_items.h"
#include "tests/support/printing.h"

// Needed to compare vectors of choices. It stands outside the unnamed namespace so that
// std::vector's comparison finds it by the type of its arguments.
bool operator==(const AlertChoice& left, const AlertChoice& right) {
  return left.radio == right.radio && left.label == right.label;
}

template <>
struct doctest::StringMaker<AlertChoice> {
  // Lets a failed check print a choice as number, colon and label; adding one makes a radio of
  // value 0 print as 1.
  static String convert(const AlertChoice& choice) {
    return toString(static_cast<int>(choice.radio) + 1) + ":" + toString(choice.label);
  }
};

namespace {

using enum AlertRadio;
using enum Text;
using namespace ActionFlag;

// The last slot of each list of choices expected below, whatever else is offered.
constexpr AlertChoice kNothing{Fourth, AlertDoNothing};

// An offer and a reason exclude each other, so a list of choices must come without a reason. The
// order of the slots counts as well.
void CheckChoices(const AlertChoices& choices, const std::vector<AlertChoice>& slots,
                  std::optional<AlertRadio> preselected) {
  CHECK(choices.slots == slots);
  CHECK(choices.preselected == preselected);
  CHECK_FALSE(choices.reason.has_value());
}

}  // namespace

TEST_CASE("a spyware-type item offers quarantine, deletion, exclusion and nothing by its type") {
  const AlertChoice exclude{Third, AlertExclude};
  // Spyware has quarantine recommended and preselected. Riskware gets the same actions without a
  // recommendation and starts on doing nothing. The flag against actions removes quarantine and
  // deletion but leaves exclusion.
  const struct {
    ItemKind kind;
    uint32_t spywareFlags;
    std::vector<AlertChoice> slots;
    AlertRadio preselected;
  } rows[] = {
      {ItemKind::Spyware,
       0,
       {{First, AlertQuarantineRecommended}, {Second, AlertDelete}, exclude, kNothing},
       First},
      // Its place in the report does not matter.
      {ItemKind::Spyware,
       SpywareFlag::kNameIsLocation,
       {{First, AlertQuarantineRecommended}, {Second, AlertDelete}, exclude, kNothing},
       First},
      // "RiskWare": the type is compared in any case.
      {ItemKind::Riskware,
       0,
       {{First, ActionQuarantine}, {Second, AlertDelete}, exclude, kNothing},
       Fourth},
      {ItemKind::Spyware, SpywareFlag::kNoAction, {exclude, kNothing}, Fourth},
      {ItemKind::Riskware, SpywareFlag::kNoAction, {exclude, kNothing}, Fourth},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    DetectedItem item = test::MakeItem(row.kind);
    // The flags are written into the raw block of the item, not into a field of their own.
    item.raw.Set(RawBlock::Word::SpywareFlags, row.spywareFlags);
    // Neither the installation's quarantine switch nor the virus action bits play a part.
    item.allowedActions = kAllowQuarantine | kAllowDisinfect;
    // Both settings have to give the same list: the switch concerns viruses, not this type.
    for (const bool quarantineEnabled : {false, true}) {
      CAPTURE(quarantineEnabled);
      CheckChoices(GetAlertChoices(item, quarantineEnabled), row.slots, row.preselected);
    }
  }
}

TEST_CASE("a virus-type item offers the actions it allows, the preset one first") {
  constexpr uint32_t kNoPreset = 0;
  // Each action has two labels for one radio. The recommended one belongs to the choice that heads
  // the list and is preselected.
  const AlertChoice disinfectBest{First, AlertDisinfectRecommended};
  const AlertChoice disinfect{First, ActionDisinfect};
  const AlertChoice deleteBest{Second, AlertDeleteRecommended};
  const AlertChoice remove{Second, AlertDelete};
  const AlertChoice quarantineBest{Third, AlertQuarantineRecommended};
  const AlertChoice quarantine{Third, ActionQuarantine};
  // The radio stands for the action, the slot for its place: in the first row quarantine comes
  // first and is still the Third radio. Deletion is offered in each row, even where the item does
  // not allow it, but a preset deletion heads the list only if it is allowed. Where the preset
  // cannot lead, disinfection does, and where that is not offered, deletion.
  const struct {
    uint32_t allowed, itemFlags, preset;
    bool quarantineEnabled;
    std::vector<AlertChoice> slots;
    AlertRadio preselected;
  } rows[] = {
      {kAllowDisinfect | kAllowQuarantine,
       0,
       kPresetQuarantine,
       true,
       {quarantineBest, disinfect, remove, kNothing},
       Third},
      {kAllowDisinfect | kAllowDelete | kAllowQuarantine,
       0,
       kPresetDelete,
       true,
       {deleteBest, disinfect, quarantine, kNothing},
       Second},
      {kAllowDisinfect | kAllowDelete | kAllowQuarantine,
       0,
       kPresetDelete,
       false,
       {deleteBest, disinfect, kNothing},
       Second},
      // A preset deletion that the item does not allow is any other preset.
      {kAllowDisinfect | kAllowQuarantine,
       0,
       kPresetDelete,
       true,
       {disinfectBest, remove, quarantine, kNothing},
       First},
      {kAllowDisinfect | kAllowQuarantine,
       0,
       kNoPreset,
       true,
       {disinfectBest, remove, quarantine, kNothing},
       First},
      {kAllowDisinfect, 0, kPresetDisinfect, true, {disinfectBest, remove, kNothing}, First},
      // A preset quarantine that is not offered is any other preset.
      {kAllowDisinfect | kAllowQuarantine,
       0,
       kPresetQuarantine,
       false,
       {disinfectBest, remove, kNothing},
       First},
      // An object that cannot be disinfected never offers it, whatever it allows.
      {kAllowDisinfect | kAllowQuarantine,
       ItemFlag::kNoDisinfection,
       kPresetQuarantine,
       true,
       {quarantineBest, remove, kNothing},
       Third},
      {kAllowDisinfect | kAllowDelete | kAllowQuarantine,
       ItemFlag::kNoDisinfection,
       kPresetDelete,
       true,
       {deleteBest, quarantine, kNothing},
       Second},
      {kAllowDisinfect | kAllowQuarantine,
       ItemFlag::kNoDisinfection,
       kNoPreset,
       false,
       {deleteBest, kNothing},
       Second},
      // Renaming is never offered, but allowing it is enough for the rest.
      {kAllowRename, 0, kPresetRename, true, {deleteBest, kNothing}, Second},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    DetectedItem item = test::MakeItem(ItemKind::Virus);
    item.allowedActions = row.allowed;
    item.itemFlags = row.itemFlags;
    item.actionFlags = row.preset;
    CheckChoices(GetAlertChoices(item, row.quarantineEnabled), row.slots, row.preselected);
  }
}

// Quarantine that is allowed but switched off counts as nothing allowed. The list is then empty,
// without even the choice to do nothing, and the reason depends on the flag against actions: with
// it no action is possible, without it the item cannot be disinfected.
TEST_CASE("a virus-type item that allows nothing that is offered shows why instead") {
  const struct {
    uint32_t allowed, itemFlags;
    bool quarantineEnabled;
    Text reason;
  } rows[] = {
      {kAllowQuarantine, 0, false, ReasonCannotDisinfect},
      {kAllowQuarantine, ItemFlag::kNoAction, false, ReasonNoActionPossible},
      {0, 0, true, ReasonCannotDisinfect},
      {0, ItemFlag::kNoAction | ItemFlag::kNoDisinfection, true, ReasonNoActionPossible},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    DetectedItem item = test::MakeItem(ItemKind::Virus);
    item.allowedActions = row.allowed;
    item.itemFlags = row.itemFlags;
    const AlertChoices choices = GetAlertChoices(item, row.quarantineEnabled);
    CHECK(choices.slots.empty());
    CHECK_FALSE(choices.preselected.has_value());
    CHECK(choices.reason == row.reason);
  }
}

// First and Third change their meaning with the type: First is disinfection for a virus and
// quarantine for spyware, Third is quarantine for a virus and exclusion for spyware. Code that
// handles a radio has to go through the item.
TEST_CASE("what a radio asks for depends on the type of the item") {
  const struct {
    ItemKind kind;
    uint32_t first, second, third, fourth;
  } rows[] = {
      {ItemKind::Virus, ACTION_DISINFECT, ACTION_DELETE, ACTION_QUARANTINE, ACTION_NONE},
      {ItemKind::Suspected, ACTION_DISINFECT, ACTION_DELETE, ACTION_QUARANTINE, ACTION_NONE},
      {ItemKind::Spyware, ACTION_QUARANTINE, ACTION_DELETE, ACTION_EXCLUDE, ACTION_NONE},
      {ItemKind::Riskware, ACTION_QUARANTINE, ACTION_DELETE, ACTION_EXCLUDE, ACTION_NONE},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    const DetectedItem item = test::MakeItem(row.kind);
    CHECK(ActionOfRadio(item, First) == row.first);
    CHECK(ActionOfRadio(item, Second) == row.second);
    CHECK(ActionOfRadio(item, Third) == row.third);
    CHECK(ActionOfRadio(item, Fourth) == row.fourth);
  }
}

// For spyware and riskware the question comes even with no bits set. For a virus the bits for
// disinfection and deletion decide; renaming and quarantine together are not enough.
TEST_CASE("leaving an item alone is confirmed unless it allows neither disinfection nor deletion") {
  const struct {
    ItemKind kind;
    uint32_t allowed;
    bool asks;
  } rows[] = {
      {ItemKind::Spyware, 0, true},
      {ItemKind::Riskware, 0, true},
      {ItemKind::Virus, kAllowDisinfect, true},
      {ItemKind::Virus, kAllowDelete, true},
      {ItemKind::Virus, kAllowRename | kAllowQuarantine, false},
      {ItemKind::Virus, 0, false},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    DetectedItem item = test::MakeItem(row.kind);
    item.allowedActions = row.allowed;
    CHECK(NoActionNeedsConfirmation(item) == row.asks);
  }
}
