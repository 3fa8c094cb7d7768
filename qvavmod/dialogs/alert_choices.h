// Which actions the malware alert offers for an item, in which order, and what each of them asks
// for. It knows no window, so any thread may use it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "qvavmod/items/detected_item.h"
#include "qvavmod/resources/text_ids.h"

// The alert's radio buttons. What the first and the third do depends on the type of the item.
enum class AlertRadio { First, Second, Third, Fourth };

inline constexpr AlertRadio kExcludeRadio = AlertRadio::Third;  // Of a spyware-type item.
inline constexpr AlertRadio kNoActionRadio = AlertRadio::Fourth;

struct AlertChoice {
  AlertRadio radio;
  Text label;
};

struct AlertChoices {
  // From the top. An item without any has a `reason` instead.
  std::vector<AlertChoice> slots{};
  std::optional<AlertRadio> preselected{};
  std::optional<Text> reason{};
};

// `quarantineEnabled` is the installation's switch, which only virus-type items heed.
[[nodiscard]] AlertChoices GetAlertChoices(const DetectedItem& item, bool quarantineEnabled);

[[nodiscard]] uint32_t ActionOfRadio(const DetectedItem& item, AlertRadio radio);

// Whether OK asks before it leaves the item alone.
[[nodiscard]] bool NoActionNeedsConfirmation(const DetectedItem& item);
