#include "framework/path.h"

CString JoinPath(const CString& folder, std::string_view name) {
  return folder + (folder.EndsWith('\\') ? "" : "\\") + name;
}

CString FolderOf(const CString& path) { return path.Left(path.ReverseFind('\\')); }

CString FileNameOf(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1); }

CString GetModulePath(HMODULE module) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  return length < MAX_PATH ? CString(std::string_view(path, length)) : CString();
}
