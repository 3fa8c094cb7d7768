#include "qvavmod/gui/drive_paths.h"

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
