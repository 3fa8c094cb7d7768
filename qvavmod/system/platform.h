// Which Windows this is, and its terminal sessions. What older systems lack is looked up at each
// call, so the module loads on all of them. Any thread.
#pragma once

#include <cstdint>

#include "framework/win32.h"

[[nodiscard]] bool IsWindows9x();
[[nodiscard]] bool IsWindows2000OrLater();
// The same question by another name.
[[nodiscard]] bool IsWindowsNt5OrLater();

// These are false before Windows 2000.
[[nodiscard]] bool GetProcessSessionId(DWORD processId, DWORD* sessionId);
bool RegisterSessionNotification(HWND window, DWORD flags);
bool UnregisterSessionNotification(HWND window);

// -1 before Windows 2000, and 0 when there is no console session.
[[nodiscard]] int32_t GetActiveConsoleSessionId();

[[nodiscard]] bool IsRemoteSession();
