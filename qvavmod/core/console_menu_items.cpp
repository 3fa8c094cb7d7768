#include "qvavmod/core/console_menu_items.h"

#include <algorithm>

#include "qvavmod/core/scan_command_table.h"

ConsoleMenuItems::ConsoleMenuItems() {
  for (const ScanCommandTable::Row& row : ScanCommandTable::kRows) {
    if (row.menu) items.push_back({row.buttonId});
  }
}

std::vector<int> ConsoleMenuItems::GetButtonIds() const {
  std::vector<int> buttonIds;
  for (const MenuItem& item : items) buttonIds.push_back(item.buttonId);
  return buttonIds;
}

uint32_t ConsoleMenuItems::GetItemId(int buttonId) const {
  const ScopedLock guard(lock);
  return std::ranges::find(items, buttonId, &MenuItem::buttonId)->itemId;
}

void ConsoleMenuItems::SetItemId(int buttonId, uint32_t itemId) {
  const ScopedLock guard(lock);
  std::ranges::find(items, buttonId, &MenuItem::buttonId)->itemId = itemId;
}

std::optional<int> ConsoleMenuItems::FindButtonId(uint32_t itemId) const {
  if (itemId == 0) return std::nullopt;
  const ScopedLock guard(lock);
  const auto item = std::ranges::find(items, itemId, &MenuItem::itemId);
  if (item == items.end()) return std::nullopt;
  return item->buttonId;
}
