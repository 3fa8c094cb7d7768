// What has become of the wizard's items: what the row of one, the outcome line and the summary say
// of it. All three go by one description, so they agree. Plain rules.
#pragma once

#include <cstdint>

#include "qvavmod/items/detected_item_list.h"
#include "qvavmod/resources/text_ids.h"

// In the order of the bitmap.
enum class RowImage { Success, Neutral, Failure };

enum class Verdict { Handled, Unchanged, Failed };

struct ResultCell {
  Text text = Text::ActionNone;
  RowImage image = RowImage::Neutral;
  Verdict verdict = Verdict::Unchanged;

  bool operator==(const ResultCell&) const = default;
};

// The item is past choosing an action for. A virus whose action has failed is not.
[[nodiscard]] bool HasResult(const DetectedItem& item);
[[nodiscard]] bool NeedsRequest(const DetectedItem& item);
// Forgets the last attempt on an item without a result.
void MakePending(DetectedItem& item);

[[nodiscard]] ResultCell DescribeResult(const DetectedItem& item);
// For a list step, which does not show what had been asked for.
[[nodiscard]] ResultCell DescribeEarlierResult(const DetectedItem& item);

struct Tally {
  int failed = 0;
  int unchanged = 0;
};

[[nodiscard]] Tally TallyResults(const DetectedItemList& items, ItemKind kind);
[[nodiscard]] int CountUnresolved(const DetectedItemList& items);

// No items are left that a step after this kind's would hold a restart back for.
[[nodiscard]] bool IsLastPhase(const DetectedItemList& items, ItemKind kind);
// A virus that is not suspected was found by this task.
[[nodiscard]] bool HasVirusOfTask(const DetectedItemList& items, uint32_t taskId);
