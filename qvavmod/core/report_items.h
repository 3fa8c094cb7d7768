// Turns the service's reports into detected items. No bus, no window; any thread.
#pragma once

#include <cstdint>

#include "qvavmod/bus/scan_records.h"
#include "qvavmod/items/detected_item.h"

// A path with a "?" in it is looked up on disk. Only a report that came in a scan's own message
// makes its task the item's finding task.
[[nodiscard]] DetectedItem ItemOfInfection(const InfectionReport& report, bool inScanMessage);
[[nodiscard]] DetectedItem ItemOfSpyware(const SpywareItemReport& report);
[[nodiscard]] DetectedItem ItemOfActionResult(const ItemActionResultRecord& record);

// Notes in the item what the service says of its action: 0 or an error code.
void ApplyActionStatus(DetectedItem& item, uint32_t code);

[[nodiscard]] bool IsTrackingCookie(const DetectedItem& item);
