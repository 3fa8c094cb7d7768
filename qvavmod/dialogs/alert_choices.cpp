#include "qvavmod/dialogs/alert_choices.h"

#include <utility>

namespace {

constexpr AlertChoice kDoNothing{kNoActionRadio, Text::AlertDoNothing};
constexpr AlertChoice kDelete{AlertRadio::Second, Text::AlertDelete};
constexpr AlertChoice kDeleteBest{AlertRadio::Second, Text::AlertDeleteRecommended};

constexpr AlertChoice kDisinfect{AlertRadio::First, Text::ActionDisinfect};
constexpr AlertChoice kDisinfectBest{AlertRadio::First, Text::AlertDisinfectRecommended};
constexpr AlertChoice kQuarantine{AlertRadio::Third, Text::ActionQuarantine};
constexpr AlertChoice kQuarantineBest{AlertRadio::Third, Text::AlertQuarantineRecommended};

constexpr AlertChoice kSpywareQuarantine{AlertRadio::First, Text::ActionQuarantine};
constexpr AlertChoice kSpywareQuarantineBest{AlertRadio::First, Text::AlertQuarantineRecommended};
constexpr AlertChoice kExclude{kExcludeRadio, Text::AlertExclude};

// The first is the preselected one.
AlertChoices Recommend(std::vector<AlertChoice> slots) {
  const AlertRadio first = slots.front().radio;
  return {std::move(slots), first};
}

AlertChoices GetSpywareChoices(const DetectedItem& item) {
  if (HasSpywareFlag(item, SpywareFlag::kNoAction)) return {{kExclude, kDoNothing}, kNoActionRadio};
  if (IsRiskware(item.raw)) {
    return {{kSpywareQuarantine, kDelete, kExclude, kDoNothing}, kNoActionRadio};
  }
  return Recommend({kSpywareQuarantineBest, kDelete, kExclude, kDoNothing});
}

AlertChoices GetVirusChoices(const DetectedItem& item, bool quarantineEnabled) {
  using namespace ActionFlag;
  const bool quarantine = quarantineEnabled && Allows(item, kAllowQuarantine);
  const bool disinfect = MayDisinfect(item);
  const uint32_t preset = item.actionFlags & kPresetMask;
  const bool quarantineFirst = quarantine && preset == kPresetQuarantine;
  const bool deleteFirst = preset == kPresetDelete && Allows(item, kAllowDelete);

  if (!quarantine && !Allows(item, kAllowDisinfect | kAllowDelete | kAllowRename)) {
    return {.reason = IsActionImpossible(item) ? Text::ReasonNoActionPossible
                                               : Text::ReasonCannotDisinfect};
  }
  const struct {
    bool applies;
    std::vector<AlertChoice> slots;
  } rows[] = {
      {disinfect && quarantineFirst, {kQuarantineBest, kDisinfect, kDelete, kDoNothing}},
      {disinfect && deleteFirst && quarantine, {kDeleteBest, kDisinfect, kQuarantine, kDoNothing}},
      {disinfect && deleteFirst, {kDeleteBest, kDisinfect, kDoNothing}},
      {disinfect && quarantine, {kDisinfectBest, kDelete, kQuarantine, kDoNothing}},
      {disinfect, {kDisinfectBest, kDelete, kDoNothing}},
      {quarantineFirst, {kQuarantineBest, kDelete, kDoNothing}},
      {quarantine, {kDeleteBest, kQuarantine, kDoNothing}},
  };
  for (const auto& row : rows) {
    if (row.applies) return Recommend(row.slots);
  }
  return Recommend({kDeleteBest, kDoNothing});
}

}  // namespace

AlertChoices GetAlertChoices(const DetectedItem& item, bool quarantineEnabled) {
  return IsSpywareType(item) ? GetSpywareChoices(item) : GetVirusChoices(item, quarantineEnabled);
}

uint32_t ActionOfRadio(const DetectedItem& item, AlertRadio radio) {
  const bool spyware = IsSpywareType(item);
  switch (radio) {
    case AlertRadio::First: return spyware ? ACTION_QUARANTINE : ACTION_DISINFECT;
    case AlertRadio::Second: return ACTION_DELETE;
    case AlertRadio::Third: return spyware ? ACTION_EXCLUDE : ACTION_QUARANTINE;
    default: return ACTION_NONE;
  }
}

bool NoActionNeedsConfirmation(const DetectedItem& item) {
  return IsSpywareType(item) ||
         Allows(item, ActionFlag::kAllowDisinfect | ActionFlag::kAllowDelete);
}
