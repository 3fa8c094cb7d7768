// Whether files and folders exist, and two small helpers for the lists that name them. Any thread.
#pragma once

#include <iterator>
#include <span>

#include "framework/cstring.h"

// True when a file search finds the path, as a file or as a folder.
[[nodiscard]] bool FileExists(const CString& path);

// A path that begins with two backslashes always counts as valid.
[[nodiscard]] bool IsValidDirectory(const CString& path);

[[nodiscard]] bool PathExists(const CString& path);

// Copies what stands before the first colon, as far as it fits; nothing when there is no colon.
void CutAtColon(const CString& text, std::span<char> buffer);

template <typename List>
[[nodiscard]] int GetListCount(const List& list) {
  return static_cast<int>(std::size(list));
}
