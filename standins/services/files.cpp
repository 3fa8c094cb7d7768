/*
 * Reads, writes and walks files through the Win32 ANSI calls, reporting failure by result. A walk
 * lists each folder completely before it visits anything in it, and a visitor's false travels back
 * up through the recursion to end it.
 */
#include "standins/services/files.h"

#include <algorithm>
#include <map>

#include "framework/handles.h"
#include "framework/path.h"

namespace standin {
namespace {

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Paths with their attributes.
std::map<CString, DWORD> ListFolder(const CString& folder) {
  // The map sorts the entries, and since the search is over before the first visit, a visitor may
  // move or delete files without disturbing it.
  std::map<CString, DWORD> entries;
  WIN32_FIND_DATAA entry{};
  const FindHandle search(FindFirstFileA(JoinPath(folder, "*").GetString(), &entry));
  for (bool more = static_cast<bool>(search); more; more = FindNextFileA(search.Get(), &entry)) {
    const CString name = entry.cFileName;
    // Following these two would make the walk recurse without end.
    if (name != "." && name != "..") entries[JoinPath(folder, name)] = entry.dwFileAttributes;
  }
  return entries;
}

// False means that the visitor wants to stop, so a skipped folder returns true to let its siblings
// be walked.
bool WalkFolder(const CString& folder, const std::vector<CString>& skipped,
                const std::function<bool(const CString&)>& visit) {
  const auto isThis = [&](const CString& other) { return folder.EqualsNoCase(other); };
  if (std::ranges::any_of(skipped, isThis)) return true;
  return std::ranges::all_of(ListFolder(folder), [&](const auto& entry) {
    const auto& [path, attributes] = entry;
    // A link could lead out of the tree or back into it, in a circle.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
    return IsFolder(attributes) ? WalkFolder(path, skipped, visit) : visit(path);
  });
}

}  // namespace

std::optional<std::string> ReadFileStart(const CString& path, DWORD maxBytes) {
  const KernelHandle file(CreateFileA(path.GetString(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
  const DWORD size = file ? GetFileSize(file.Get(), nullptr) : INVALID_FILE_SIZE;
  if (size == INVALID_FILE_SIZE) return std::nullopt;
  std::string content(std::min(size, maxBytes), '\0');
  DWORD read = 0;
  if (!ReadFile(file.Get(), content.data(), content.size(), &read, nullptr)) return std::nullopt;
  // Fewer bytes may arrive than were asked for; the rest of the buffer would be stray NULs.
  content.resize(read);
  return content;
}

bool SaveFile(const CString& path, std::string_view content) {
  CreateFolders(FolderOf(path));
  const KernelHandle file(CreateFileA(path.GetString(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.Get(), content.data(), content.size(), &written, nullptr) &&
         written == content.size();
}

// Recursion goes up to the first folder that exists, because CreateDirectoryA makes one level
// only. With `C:\a` present, `C:\a\b\c` makes `b`, then `c`. Failure is not reported here;
// `SaveFile` notices it when the file cannot be created.
void CreateFolders(const CString& folder) {
  if (folder.IsEmpty() || GetFileAttributesA(folder.GetString()) != INVALID_FILE_ATTRIBUTES) return;
  CreateFolders(FolderOf(folder));
  CreateDirectoryA(folder.GetString(), nullptr);
}

bool WalkFiles(const CString& root, const std::vector<CString>& skipped,
               const std::function<bool(const CString& path)>& visit) {
  const DWORD attributes = GetFileAttributesA(root.GetString());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (IsFolder(attributes)) {
    WalkFolder(root, skipped, visit);
  } else {
    visit(root);
  }
  // True even when the visitor stopped early: the result tells only that `root` exists.
  return true;
}

}  // namespace standin
