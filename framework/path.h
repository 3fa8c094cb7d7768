// Putting paths together and taking them apart, as text. Any thread.
#pragma once

#include <string_view>

#include "framework/cstring.h"
#include "framework/win32.h"

// `folder`, a backslash unless it ends with one, and `name`.
[[nodiscard]] CString JoinPath(const CString& folder, std::string_view name);

// What stands before the last backslash; empty without one.
[[nodiscard]] CString FolderOf(const CString& path);

// What follows the last backslash; the whole path without one.
[[nodiscard]] CString FileNameOf(const CString& path);

// The file that `module` was loaded from, the host program's for null; empty when unknown.
[[nodiscard]] CString GetModulePath(HMODULE module);
