// What the stand-in qvpmapi.dll exports beyond the real one, for tests. The failure plan covers the
// calls of the stand-in qvma32.dll too. Any thread may call.
#pragma once

#include <cstdint>

#include "framework/win32.h"

namespace standin {

// Which library calls fail. Calls that release or stop something, and getters that return their
// value, never fail and are not counted.
struct FailurePlan {
  uint32_t nthCall = 0;      // Counted from 1; 0 fails none.
  bool forGood = false;      // Every later call fails too.
  HMODULE caller = nullptr;  // If set, only calls made by this module count.
  DWORD thread = 0;          // If set, only calls made on this thread count.
};

extern "C" {

// Replaces the plan and starts counting again. An empty plan ends the failures.
void __cdecl ControlSetFailurePlan(const FailurePlan& plan);

// How many calls the current plan has failed: 0 means that the n-th call was never reached.
uint32_t __cdecl ControlFailedCalls();

// Counts one call, made from `returnAddress`, and tells whether it must fail.
bool __cdecl ControlCallFails(const void* returnAddress);

// Variables not yet closed and packages not yet freed.
uint32_t __cdecl PolicyControlLiveVariables();
uint32_t __cdecl PolicyControlLivePackages();
}

}  // namespace standin
