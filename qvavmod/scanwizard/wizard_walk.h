// The wizard's way through its steps, and where each of them stands in the step panel. Plain rules.
#pragma once

#include <span>

#include "qvavmod/items/detected_item.h"
#include "qvavmod/resources/text_ids.h"
#include "qvavmod/scanwizard/wizard_step.h"

// What a scan has left for the wizard.
struct WalkFacts {
  bool reportOnly = false;  // The scan has left the viruses to the user.
  bool viruses = false;
  bool spyware = false;
  bool riskware = false;
  bool suspected = false;
};

[[nodiscard]] bool IsListStep(WizardStep step);
[[nodiscard]] bool IsResultStep(WizardStep step);
// The scan counts with the first kind and the finish with the last.
[[nodiscard]] ItemKind KindOf(WizardStep step);

// Both give `step` itself where the button does nothing. The automatic way has no list steps.
[[nodiscard]] WizardStep StepAfter(WizardStep step, const WalkFacts& facts, bool automatic);
[[nodiscard]] WizardStep StepBefore(WizardStep step, const WalkFacts& facts);

[[nodiscard]] Text StepNameOf(ItemKind kind);

// The label to mark for a kind, where `panel` names the steps below the scan's own. A kind that the
// panel does not name borrows the nearest label that is not the finish step's.
[[nodiscard]] int StepLabelOf(ItemKind kind, std::span<const Text> panel);
