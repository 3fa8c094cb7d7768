#include "qvavmod/system/verify_path.h"

#include <deque>
#include <optional>

#include "framework/handles.h"
#include "framework/multibyte.h"
#include "framework/path.h"

namespace {

constexpr char kDamage = '?';
constexpr int kFirstSplitPosition = 2;

// Cuts `base` back to where it needs no change, and gives the parts that were taken off.
std::deque<CString> SplitOffParts(CString& base) {
  std::deque<CString> parts;
  while (base.ReverseFind('\\') >= kFirstSplitPosition) {
    parts.push_front(FileNameOf(base));
    base = FolderOf(base);
    if (!base.Contains(kDamage)) break;
  }
  return parts;
}

// The one entry of `folder` that is listed as `name`. Different names can be listed alike, and
// then nobody can tell which was meant.
std::optional<WIN32_FIND_DATAA> FindOnlyEntry(const CString& folder, const CString& name,
                                              bool foldersOnly) {
  WIN32_FIND_DATAA entry{};
  const FindHandle search(FindFirstFileA((folder + "\\*.*").GetString(), &entry));
  if (!search) return std::nullopt;

  std::optional<WIN32_FIND_DATAA> match;
  do {
    if (foldersOnly && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    if (name != entry.cFileName) continue;
    if (match) return std::nullopt;
    match = entry;
  } while (FindNextFileA(search.Get(), &entry));
  return GetLastError() == ERROR_NO_MORE_FILES ? match : std::nullopt;
}

// A name by which the ANSI functions reach that entry.
std::optional<CString> FindUsableName(const CString& folder, const CString& name, bool isFile) {
  const std::optional<WIN32_FIND_DATAA> entry = FindOnlyEntry(folder, name, !isFile);
  if (!entry || (isFile && (entry->dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE) == 0)) {
    return std::nullopt;
  }
  CString usable = entry->cAlternateFileName[0] != '\0' ? entry->cAlternateFileName : name;
  if (usable.Contains(kDamage)) return std::nullopt;
  return usable;
}

}  // namespace

bool VerifyPath(const CString& path, std::span<char> buffer, bool allowFile) {
  CString verified = path;
  const std::deque<CString> parts = SplitOffParts(verified);
  if (parts.empty()) return false;

  for (const CString& part : parts) {
    const std::optional<CString> name =
        FindUsableName(verified, part, allowFile && &part == &parts.back());
    if (!name) return false;
    verified = verified + "\\" + *name;
  }
  return static_cast<size_t>(verified.GetLength()) < buffer.size() &&
         CopyText(buffer.data(), buffer.size(), verified);
}
