#include "qvavmod/scanwizard/step_panel.h"

#include <algorithm>

#include "qvavmod/resources/texts.h"

namespace {

// The number that a step's name carries; 0 for the steps that never move or have none.
int UsualNumber(Text step) {
  switch (step) {
    case Text::StepSpyware: return 3;
    case Text::StepRiskware:
    case Text::StepSuspected: return 4;
    default: return 0;
  }
}

}  // namespace

CString GetStepName(Text step, int label) {
  const auto* place = std::ranges::find(kStepPlaces, label, &StepPlace::label);
  if (UsualNumber(step) == 0 || place == kStepPlaces.end()) return LoadText(step);
  const auto number = place - kStepPlaces.begin() + 1;
  return LoadText(step).Replaced(Format("%d", UsualNumber(step)), Format("%d", number));
}
