#include "qvavmod/gui/shell_paths.h"

#include <string_view>

#include <shlwapi.h>

#include "framework/gdi.h"
#include "framework/library.h"
#include "framework/multibyte.h"
#include "framework/path.h"

namespace {

constexpr DWORD kOldestVersion = MAKELONG(71, 4);
constexpr int kLongestPath = MAX_PATH - 1;
constexpr std::string_view kEllipsis = "...";

std::optional<DWORD> AskVersion(HMODULE library) {
  auto* getVersion = FindFunction<HRESULT CALLBACK(DLLVERSIONINFO*)>(library, "DllGetVersion");
  DLLVERSIONINFO version{};
  version.cbSize = sizeof version;
  if (getVersion == nullptr || FAILED(getVersion(&version))) return std::nullopt;
  return MAKELONG(version.dwMinorVersion, version.dwMajorVersion);
}

bool IsTooLong(const CString& path) { return path.GetLength() > kLongestPath; }

// The shell would cut a long path at its end and so show another file's name. This takes the
// middle out instead, and leaves room for the ellipsis that the shell may add.
CString FitForShell(const CString& path) {
  if (!IsTooLong(path)) return path;
  constexpr size_t kRoom = kLongestPath - 2 * kEllipsis.size();
  const CString name = FileNameOf(path);
  const CString tail = CString("\\") + CutToBytes(name, kRoom / 2);
  const bool nameCut = tail.GetLength() <= name.GetLength();
  const size_t headSize = kRoom - tail.GetLength() - kEllipsis.size();
  return CString(CutToBytes(FolderOf(path), headSize)) + kEllipsis + tail +
         (nameCut ? kEllipsis : "");
}

// The buffer of MAX_PATH bytes that the functions which work in place expect.
struct PathBuffer {
  explicit PathBuffer(const CString& path) { CopyText(text, MAX_PATH, path); }

  char text[MAX_PATH + kEllipsis.size()]{};
};

}  // namespace

ShellPaths::ShellPaths() : library(LoadSystemLibrary("Shlwapi.dll")) {
  const std::optional<DWORD> version = AskVersion(library.Get());
  current = version && *version >= kOldestVersion;
  if (version && !current) library.Reset();
}

bool ShellPaths::SetDlgItemPath(const Window& dialog, int controlId, const CString& path) const {
  auto* setPath = FindFunction<decltype(PathSetDlgItemPathA)>(library.Get(), "PathSetDlgItemPathA");
  if (setPath == nullptr) return false;
  const Window control = dialog.GetDlgItem(controlId);
  if (!control.Exists()) return true;

  // Not every version of that function measures against the control, so it gets a path that fits.
  const CClientDC dc(control.GetSafeHwnd());
  const ScopedSelection font(dc, control.GetFont());
  const CString fitted =
      CompactPath(dc, path, control.GetClientRect().Width()).value_or(FitForShell(path));
  setPath(dialog.GetSafeHwnd(), controlId, fitted.GetString());
  return true;
}

void ShellPaths::ShowPath(const Window& dialog, int controlId, const CString& path) const {
  if (!SetDlgItemPath(dialog, controlId, path)) dialog.GetDlgItem(controlId).SetText(path);
}

std::optional<CString> ShellPaths::CompactPath(HDC dc, const CString& path, int width) const {
  auto* compact = FindFunction<decltype(PathCompactPathA)>(library.Get(), "PathCompactPathA");
  if (compact == nullptr) return std::nullopt;
  PathBuffer buffer(FitForShell(path));
  compact(dc, buffer.text, width > 0 ? width : 0);
  return buffer.text;
}

std::optional<CString> ShellPaths::RemoveFileSpec(const CString& path) const {
  auto* remove = FindFunction<decltype(PathRemoveFileSpecA)>(library.Get(), "PathRemoveFileSpecA");
  if (remove == nullptr) return std::nullopt;
  if (IsTooLong(path)) return FolderOf(path);
  PathBuffer buffer(path);
  remove(buffer.text);
  return buffer.text;
}

std::optional<CString> ShellPaths::FindFileName(const CString& path) const {
  auto* find = FindFunction<decltype(PathFindFileNameA)>(library.Get(), "PathFindFileNameA");
  if (find == nullptr) return std::nullopt;
  return IsTooLong(path) ? FileNameOf(path) : CString(find(path.GetString()));
}

bool ShellPaths::IsDirectory(const CString& path) const {
  auto* test = FindFunction<decltype(PathIsDirectoryA)>(library.Get(), "PathIsDirectoryA");
  return test != nullptr && !IsTooLong(path) && test(path.GetString()) != FALSE;
}
