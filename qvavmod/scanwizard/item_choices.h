// Which actions a list step offers, proposes and accepts. Plain rules.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "qvavmod/items/detected_item.h"
#include "qvavmod/resources/text_ids.h"

// An action button and its entry in the item menu. They are named for the virus step: in other
// steps some of them stand for another action.
struct ItemCommand {
  int button;
  int menuItem;
};

[[nodiscard]] std::span<const ItemCommand> GetItemCommands();

struct ChoiceRights {
  bool quarantine = false;  // The installation keeps it on offer for viruses.
  bool exclusion = false;   // The user may exclude spyware and riskware.
};

struct CommandOffer {
  uint32_t action = ACTION_NONE;
  // The button whose place this one takes; none when only the menu has the command.
  std::optional<int> place{};
  bool enabled = true;
};

// Nothing when the step does not have the command.
[[nodiscard]] std::optional<CommandOffer> OfferOf(int button, ItemKind kind, ChoiceRights rights);

[[nodiscard]] Text ChoiceLabel(uint32_t action, ItemKind kind);

// For an item without a result.
[[nodiscard]] uint32_t ProposeAction(const DetectedItem& item);

// In rising order: of several refusals the user is told the greatest.
enum class Refusal { None, NotAllowed, Impossible };

[[nodiscard]] Refusal CheckChoice(const DetectedItem& item, uint32_t action);
[[nodiscard]] Text RefusalText(Refusal refusal, uint32_t action);
