// The yardstick for long lists: what the system's own list view needs for the same rows.
#pragma once

#include <vector>

#include "framework/cstring.h"

// In no order, and with digits, as the names of files have them.
[[nodiscard]] std::vector<CString> MakeNames(int count);

// Fills three columns and sorts them, with nothing of ours in between. In seconds.
[[nodiscard]] double TimeBareList(const std::vector<CString>& names);
