// Waiting for a condition instead of for a time. Any thread.
#pragma once

#include <functional>

#include "framework/win32.h"

namespace test {

// Long enough for a busy machine under emulation. Only a failing test waits it out.
constexpr DWORD kPatienceMs = 30'000;

// Dispatches the calling thread's waiting messages. WM_QUIT stays for the loop that it is meant
// for.
void PumpMessages();

// Pumps the calling thread's messages until the condition holds. False when the time ran out.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs);

}  // namespace test
