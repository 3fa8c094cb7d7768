// The shell's path functions, loaded for the life of this object. Each gives nothing, or false,
// when its function is missing, and takes a path of any length. It belongs to one thread.
#pragma once

#include <optional>

#include "framework/cstring.h"
#include "framework/handles.h"
#include "framework/window.h"

class ShellPaths {
 public:
  // A library older than version 4.71 is released at once.
  ShellPaths();

  [[nodiscard]] bool IsLoaded() const { return static_cast<bool>(library); }
  // Loaded, and known to be version 4.71 or later.
  [[nodiscard]] bool IsCurrent() const { return current; }

  // Shows the path in a control of `dialog`, shortened to fit as `ShortenPath` does.
  bool SetDlgItemPath(const Window& dialog, int controlId, const CString& path) const;
  // The same, but shows the whole path when it cannot be shortened.
  void ShowPath(const Window& dialog, int controlId, const CString& path) const;

  // The path shortened to `width` pixels in the font of `dc`, as `ShortenPath` does.
  [[nodiscard]] std::optional<CString> CompactPath(HDC dc, const CString& path, int width) const;

  // The path without its last element.
  [[nodiscard]] std::optional<CString> RemoveFileSpec(const CString& path) const;
  [[nodiscard]] std::optional<CString> FindFileName(const CString& path) const;
  [[nodiscard]] bool IsDirectory(const CString& path) const;

 private:
  LibraryHandle library;
  bool current = false;
  // Asked for each row of a list, so it is looked up once.
  char*(WINAPI* findFileName)(const char*) = nullptr;
};
