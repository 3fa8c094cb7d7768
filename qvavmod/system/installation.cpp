#include "qvavmod/system/installation.h"

#include "framework/path.h"
#include "qvavmod/system/product_info.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

namespace {

bool ReadInstallDir(const char* key, char* buffer, size_t size) {
  return RegReadString(HKEY_LOCAL_MACHINE, key, regvalue::kInstallationDirectory, buffer, size);
}

CString GetInstalledFilePath(const char* key, std::string_view fileName) {
  char folder[MAX_PATH];
  return ReadInstallDir(key, folder, sizeof folder) ? JoinPath(folder, fileName) : CString();
}

}  // namespace

bool GetAVInstallDir(char* buffer, size_t size) {
  return ReadInstallDir(regkey::kAntiVirus, buffer, size);
}

bool GetGUIInstallDir(char* buffer, size_t size) {
  return ReadInstallDir(regkey::kGui, buffer, size);
}

bool GetAntiSpywareInstallDir(char* buffer, size_t size) {
  return ReadInstallDir(regkey::kAntiSpyware, buffer, size);
}

CString GetAVFilePath(std::string_view fileName) {
  return GetInstalledFilePath(regkey::kAntiVirus, fileName);
}

CString GetGUIFilePath(std::string_view fileName) {
  return GetInstalledFilePath(regkey::kGui, fileName);
}

CString GetAntiSpywareFilePath(std::string_view fileName) {
  return GetInstalledFilePath(regkey::kAntiSpyware, fileName);
}

bool IsAVPExtFlagSet() { return QueryAVPExtFlag(); }

bool IsQuarantineFlagSet() { return (GetQuarantineFlags() & 1) != 0; }
