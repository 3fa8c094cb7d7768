#include "qvavmod/scanwizard/wizard_walk.h"

#include <algorithm>

#include "qvavmod/scanwizard/step_panel.h"

namespace {

struct Stage {
  ItemKind kind;
  WizardStep list;
  WizardStep result;
  Text name;
  bool WalkFacts::*found;
};

constexpr Stage kStages[] = {
    {ItemKind::Virus, STEP_VIRUS_LIST, STEP_VIRUS_RESULT, Text::StepViruses, &WalkFacts::viruses},
    {ItemKind::Spyware, STEP_SPYWARE_LIST, STEP_SPYWARE_RESULT, Text::StepSpyware,
     &WalkFacts::spyware},
    {ItemKind::Riskware, STEP_RISKWARE_LIST, STEP_RISKWARE_RESULT, Text::StepRiskware,
     &WalkFacts::riskware},
    {ItemKind::Suspected, STEP_SUSPECTED_LIST, STEP_SUSPECTED_RESULT, Text::StepSuspected,
     &WalkFacts::suspected},
};

const Stage& StageOf(WizardStep step) {
  for (const Stage& stage : kStages) {
    if (step <= stage.result) return stage;
  }
  return std::span(kStages).back();
}

}  // namespace

bool IsListStep(WizardStep step) { return step == StageOf(step).list; }

bool IsResultStep(WizardStep step) { return step == StageOf(step).result; }

ItemKind KindOf(WizardStep step) { return StageOf(step).kind; }

WizardStep StepAfter(WizardStep step, const WalkFacts& facts, bool automatic) {
  if (IsListStep(step)) return StageOf(step).result;
  WalkFacts ahead = facts;
  if (step == STEP_SCAN && !facts.reportOnly) ahead.viruses = ahead.suspected = false;
  for (const Stage& stage : kStages) {
    if (stage.list > step && ahead.*stage.found) return automatic ? stage.result : stage.list;
  }
  return step == STEP_SCAN ? STEP_SCAN : STEP_FINISH;
}

WizardStep StepBefore(WizardStep step, const WalkFacts& facts) {
  if (IsResultStep(step)) return StageOf(step).list;
  WizardStep before = step == STEP_FINISH ? STEP_VIRUS_RESULT : STEP_SCAN;
  for (const Stage& stage : kStages) {
    if (stage.result < step && facts.*stage.found) before = stage.result;
  }
  return before;
}

Text StepNameOf(ItemKind kind) { return std::ranges::find(kStages, kind, &Stage::kind)->name; }

int StepLabelOf(ItemKind kind, std::span<const Text> panel) {
  size_t named = 0;
  size_t earlier = 0;
  for (const Stage& stage : kStages) {
    if (std::ranges::find(panel, stage.name) == panel.end()) continue;
    ++named;
    if (stage.kind < kind) ++earlier;
  }
  // The first place is the scan's.
  return kStepPlaces[std::min(earlier + 1, std::max<size_t>(named, 1))].label;
}
