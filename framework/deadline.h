// One time-out shared by several waits in a row.
#pragma once

#include <algorithm>

#include "framework/win32.h"

class Deadline {
 public:
  explicit Deadline(DWORD timeoutMs) : timeoutMs(timeoutMs) {}

  [[nodiscard]] DWORD Remaining() const {
    if (timeoutMs == INFINITE) return INFINITE;
    return timeoutMs - std::min(timeoutMs, GetTickCount() - start);
  }

 private:
  DWORD timeoutMs;
  DWORD start = GetTickCount();
};
