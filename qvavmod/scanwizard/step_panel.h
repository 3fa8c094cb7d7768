// The places of the scan page's step panel, and the names that go into them.
#pragma once

#include <array>
#include <cstddef>

#include "framework/cstring.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/text_ids.h"

struct StepPlace {
  int label;
  int marker;
};

// From the top.
inline constexpr std::array<StepPlace, 6> kStepPlaces = {{
    {IDC_SCAN_STEP_1, IDC_SCAN_MARKER_1},
    {IDC_SCAN_STEP_2, IDC_SCAN_MARKER_2},
    {IDC_SCAN_STEP_3, IDC_SCAN_MARKER_3},
    {IDC_SCAN_STEP_4, IDC_SCAN_MARKER_4},
    {IDC_SCAN_STEP_5, IDC_SCAN_MARKER_5},
    {IDC_SCAN_STEP_6, IDC_SCAN_MARKER_6},
}};

// The name of a step, such as `Text::StepSpyware`, with the number of the place `label`.
[[nodiscard]] CString GetStepName(Text step, int label);
