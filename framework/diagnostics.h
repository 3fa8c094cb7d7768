// Lines for the debugger, and the barrier that keeps exceptions away from Windows and the host.
#pragma once

#include <string_view>

// Writes the text and a line feed to the debugger output.
void DebugLine(std::string_view text) noexcept;

inline constexpr std::string_view kExceptionLine = "An operation was given up after an exception.";

// Runs `work`; false when it threw. Every way into our code (an export, a window procedure, a
// thread, a callback) goes through this, since running out of memory must not end the host.
template <typename Work>
bool RunGuarded(Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    DebugLine(kExceptionLine);
    return false;
  }
}
