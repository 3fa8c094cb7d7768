// The console's menu item ids of the scan commands, each under the hidden button of its command.
// Any thread: those that apply policy add and remove the items, shut-down removes them, and the
// pump thread looks up a selection. Its lock guards the ids; it is held only within these
// operations, so never over a bus call or a window call.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/sync.h"

class ConsoleMenuItems {
 public:
  // One for each command of the table of scan commands that has a menu item, in the table's order;
  // none of them is in the menu yet.
  ConsoleMenuItems();

  // In the order above. They never change.
  [[nodiscard]] std::vector<int> GetButtonIds() const;
  // 0 while the command's item is not in the menu.
  [[nodiscard]] uint32_t GetItemId(int buttonId) const;
  void SetItemId(int buttonId, uint32_t itemId);
  // Nothing for 0, and for an id that is none of ours.
  [[nodiscard]] std::optional<int> FindButtonId(uint32_t itemId) const;

 private:
  struct MenuItem {
    int buttonId = 0;
    uint32_t itemId = 0;
  };

  mutable CCriticalSection lock;  // Guards the item ids.
  std::vector<MenuItem> items;
};
