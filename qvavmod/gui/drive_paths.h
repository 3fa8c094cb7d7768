// What kind of drive a path is on, and whether it is there. Any thread.
#pragma once

#include "framework/cstring.h"
#include "framework/win32.h"

// DRIVE_UNKNOWN for a path with no drive letter.
[[nodiscard]] UINT GetPathDriveType(const CString& path);

[[nodiscard]] bool IsNetworkPath(const CString& path);

// Also true when it cannot be told, as when access is denied.
[[nodiscard]] bool IsPathPresent(const CString& path);
