// The console's menu bar: its own menus, and the items that modules have given to the user-session
// module. For the console's thread.
#pragma once

#include <vector>

#include "framework/handles.h"
#include "standins/services/user_session.h"

namespace standin {

// The command that the menu sends for an item. It stays the same when the menu is made again.
[[nodiscard]] UINT CommandOf(const MenuItem& item);

// Each group becomes a menu of its own, whose key is its first letter. The items keep their order.
[[nodiscard]] MenuHandle MakeMenuBar(const std::vector<MenuItem>& items);

}  // namespace standin
