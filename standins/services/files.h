// The little that the stand-ins do with files and folders. Any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/cstring.h"
#include "framework/win32.h"

namespace standin {

// At most `maxBytes` of the file; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadFileStart(const CString& path,
                                                       DWORD maxBytes = MAXDWORD);

// Makes the folders above the file too.
bool SaveFile(const CString& path, std::string_view content);

void CreateFolders(const CString& folder);

// Visits `root` when it is a file, else every file below it, in the order of their names, until
// `visit` returns false. Links and the `skipped` folders are left out. False when `root` is
// missing.
bool WalkFiles(const CString& root, const std::vector<CString>& skipped,
               const std::function<bool(const CString& path)>& visit);

}  // namespace standin
