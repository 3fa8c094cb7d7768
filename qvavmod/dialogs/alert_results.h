// What the service's answer makes of an item of the malware alert, and how the alert words it. It
// knows no window, so any thread may use it.
#pragma once

#include <vector>

#include "framework/win32.h"
#include "qvavmod/resources/text_ids.h"
#include "qvavmod/scanwizard/detected_item.h"

struct AlertResult {
  std::vector<Text> sentences;
  UINT icon = MB_ICONEXCLAMATION;
};

// The item is done afterwards. A spyware-type item that has failed stays so.
void TakeOverAnswer(DetectedItem& item, const DetectedItem& answer);

[[nodiscard]] bool IsActionSucceeded(const DetectedItem& item);

// For an item that has taken over its answer, and for one whose answer will never come.
[[nodiscard]] AlertResult DescribeAnswer(const DetectedItem& item);
[[nodiscard]] AlertResult DescribeMissingAnswer(const DetectedItem& item);

[[nodiscard]] CString JoinSentences(const std::vector<Text>& sentences);
