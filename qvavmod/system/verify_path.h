// Mends a path in which "?" stands for characters that the ANSI code page lacks, so that the ANSI
// file functions can open it. Any thread.
#pragma once

#include <span>

#include "framework/cstring.h"

// Finds the path on disk and writes it with short names from its first damaged part on. The last
// part is a folder, or with `allowFile` an entry that has the archive attribute. False, with the
// buffer untouched, when a part is missing or could mean two entries, or the result does not fit.
[[nodiscard]] bool VerifyPath(const CString& path, std::span<char> buffer, bool allowFile);
