#include "qvavmod/system/drive_paths.h"

std::vector<CString> GetDriveRoots(UINT driveType) {
  std::vector<CString> roots;
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const CString root = std::string{letter, ':', '\\'};
    if ((drives >> (letter - 'A') & 1) != 0 && GetDriveTypeA(root.GetString()) == driveType) {
      roots.push_back(root);
    }
  }
  return roots;
}

UINT GetPathDriveType(const CString& path) {
  if (path.Find(':') != 1) return DRIVE_UNKNOWN;
  return GetDriveTypeA((path.Left(2) + "\\").GetString());
}

bool IsNetworkPath(const CString& path) {
  return path.Contains("\\\\") || GetPathDriveType(path) == DRIVE_REMOTE;
}

bool IsPathPresent(const CString& path) {
  if (GetFileAttributesA(path.GetString()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
         error != ERROR_BAD_NETPATH;
}
