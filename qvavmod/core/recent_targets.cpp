/*
 * Keeps the targets in a ring: with a limit of 4, say, the fifth would take index 0 and replace
 * the first.
 */
#include "qvavmod/core/recent_targets.h"

#include "qvavmod/core/scan_request.h"

size_t RecentTargets::Add(const CString& target) {
  const size_t index = count++ % ScanRequest::kRecentTargetLimit;
  if (index == targets.size()) targets.emplace_back();
  targets[index] = target;
  return index;
}

CString RecentTargets::Get(size_t index) const {
  return index < targets.size() ? targets[index] : CString();
}
