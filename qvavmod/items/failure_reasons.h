// Why an item's action has failed, as its details and the alert both tell it. Any thread.
#pragma once

#include <optional>

#include "qvavmod/items/detected_item.h"

// What it is about the object itself that stands in the action's way, if anything.
[[nodiscard]] std::optional<Text> FindObstacle(const DetectedItem& item);

// The sentence that says a virus-type item was deleted or renamed after all, if it was.
[[nodiscard]] std::optional<Text> FindDoneInstead(const DetectedItem& item);
