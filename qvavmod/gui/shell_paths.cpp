#include "qvavmod/gui/shell_paths.h"

#include <shlwapi.h>

#include "framework/gdi.h"
#include "framework/library.h"
#include "framework/multibyte.h"
#include "framework/path.h"
#include "qvavmod/gui/text_fit.h"

namespace {

constexpr DWORD kOldestVersion = MAKELONG(71, 4);
constexpr int kLongestPath = MAX_PATH - 1;

std::optional<DWORD> AskVersion(HMODULE library) {
  auto* getVersion = FindFunction<HRESULT CALLBACK(DLLVERSIONINFO*)>(library, "DllGetVersion");
  DLLVERSIONINFO version{};
  version.cbSize = sizeof version;
  if (getVersion == nullptr || FAILED(getVersion(&version))) return std::nullopt;
  return MAKELONG(version.dwMinorVersion, version.dwMajorVersion);
}

bool IsTooLong(const CString& path) { return path.GetLength() > kLongestPath; }

// The buffer of MAX_PATH bytes that the functions which work in place expect.
struct PathBuffer {
  explicit PathBuffer(const CString& path) { CopyText(text, MAX_PATH, path); }

  char text[MAX_PATH]{};
};

}  // namespace

ShellPaths::ShellPaths() : library(LoadSystemLibrary("Shlwapi.dll")) {
  const std::optional<DWORD> version = AskVersion(library.Get());
  current = version && *version >= kOldestVersion;
  if (version && !current) library.Reset();
  findFileName = FindFunction<decltype(PathFindFileNameA)>(library.Get(), "PathFindFileNameA");
}

bool ShellPaths::SetDlgItemPath(const Window& dialog, int controlId, const CString& path) const {
  if (FindFunction<decltype(PathSetDlgItemPathA)>(library.Get(), "PathSetDlgItemPathA") ==
      nullptr) {
    return false;
  }
  // The shell's own cut would end a long file name in an ellipsis, so the path is cut here and set
  // as it is.
  const Window control = dialog.GetDlgItem(controlId);
  if (control.Exists()) control.SetText(ShortenPathToLabel(control, path));
  return true;
}

void ShellPaths::ShowPath(const Window& dialog, int controlId, const CString& path) const {
  if (!SetDlgItemPath(dialog, controlId, path)) dialog.GetDlgItem(controlId).SetText(path);
}

std::optional<CString> ShellPaths::CompactPath(HDC dc, const CString& path, int width) const {
  if (FindFunction<decltype(PathCompactPathA)>(library.Get(), "PathCompactPathA") == nullptr) {
    return std::nullopt;
  }
  return ShortenPath(path, [&](const CString& part) { return MeasureText(dc, part).cx <= width; });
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
  if (findFileName == nullptr) return std::nullopt;
  return IsTooLong(path) ? FileNameOf(path) : CString(findFileName(path.GetString()));
}

bool ShellPaths::IsDirectory(const CString& path) const {
  auto* test = FindFunction<decltype(PathIsDirectoryA)>(library.Get(), "PathIsDirectoryA");
  return test != nullptr && !IsTooLong(path) && test(path.GetString()) != FALSE;
}
