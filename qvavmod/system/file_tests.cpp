#include "qvavmod/system/file_tests.h"

#include <optional>

#include "framework/handles.h"
#include "framework/multibyte.h"
#include "qvavmod/system/shell.h"

namespace {

// The attributes of the first entry that a search for `path` finds.
std::optional<DWORD> Search(const CString& path) {
  WIN32_FIND_DATAA entry{};
  if (!FindHandle(FindFirstFileA(path.GetString(), &entry))) return std::nullopt;
  return entry.dwFileAttributes;
}

bool IsDriveRoot(const CString& path) { return path.Mid(1) == ":" || path.Mid(1) == ":\\"; }

}  // namespace

bool FileExists(const CString& path) { return Search(path).has_value(); }

bool IsValidDirectory(const CString& path) {
  // A search never finds a root. Trying to make it current would disturb the host's other threads.
  if (IsDriveRoot(path)) return IsExistingFolder(path);
  return path.StartsWith("\\\\") || (Search(path).value_or(0) & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExists(const CString& path) { return FileExists(path) || IsValidDirectory(path); }

void CutAtColon(const CString& text, std::span<char> buffer) {
  CopyText(buffer.data(), buffer.size(), text.Left(text.Find(':')));
}
