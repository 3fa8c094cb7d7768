// How the malware alert words the service's answer. It knows no window, so any thread may use it.
#pragma once

#include <vector>

#include "framework/win32.h"
#include "qvavmod/items/detected_item.h"
#include "qvavmod/resources/text_ids.h"

struct AlertResult {
  std::vector<Text> sentences;
  UINT icon = MB_ICONEXCLAMATION;
};

[[nodiscard]] bool IsActionSucceeded(const DetectedItem& item);

// For an item that has taken over its answer, and for one whose answer will never come.
[[nodiscard]] AlertResult DescribeAnswer(const DetectedItem& item);
[[nodiscard]] AlertResult DescribeMissingAnswer(const DetectedItem& item);
// For an item that the service has dealt with unasked: what its result says, whatever the item's
// preset action was.
[[nodiscard]] AlertResult DescribeDone(const DetectedItem& item);

[[nodiscard]] CString JoinSentences(const std::vector<Text>& sentences);
