// The targets of the free-target scans, which their pages find again by the index that each
// request carries. It belongs to the UI thread.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/cstring.h"

class RecentTargets {
 public:
  // Gives the index by which the target's page finds it again. Once the option word has no room
  // for a higher index, the oldest targets give up theirs.
  size_t Add(const CString& target);
  // Empty for an index that holds no target.
  [[nodiscard]] CString Get(size_t index) const;

 private:
  std::vector<CString> targets;
  size_t count = 0;  // Of all that were added.
};
