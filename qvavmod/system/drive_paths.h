// What kind of drive a path is on, and whether it is there. Any thread.
#pragma once

#include <vector>

#include "framework/cstring.h"
#include "framework/win32.h"

// Such as "C:\", in the order of their letters.
[[nodiscard]] std::vector<CString> GetDriveRoots(UINT driveType);

// DRIVE_UNKNOWN for a path with no drive letter.
[[nodiscard]] UINT GetPathDriveType(const CString& path);

[[nodiscard]] bool IsNetworkPath(const CString& path);

// Also true when it cannot be told, as when access is denied.
[[nodiscard]] bool IsPathPresent(const CString& path);
