#include "qvavmod/system/product_info.h"

#include "framework/format.h"
#include "framework/path.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

namespace {

constexpr uint32_t kMinifilterMode = 2;
constexpr int kThreePartVersionLength = 5;

CString ReadText(const char* key, const char* value) {
  return RegGetString(HKEY_LOCAL_MACHINE, key, value);
}

uint32_t ReadNumber(const char* key, const char* value) {
  return RegGetDword(HKEY_LOCAL_MACHINE, key, value);
}

CString DirectoryOf(const char* key) { return ReadText(key, regvalue::kInstallationDirectory); }

CString VersionOf(const char* key) { return ReadText(key, regvalue::kCurrentVersion); }

bool IsInstalled(const char* key) { return !VersionOf(key).IsEmpty(); }

CString GetLanguageDirectory(const CString& language) {
  return GetLocalizationDirectory() + "\\" + language;
}

CString GetBackWebApplicationId() {
  return ReadText(regkey::kBackWebRegistration, regvalue::kBackWebAppId);
}

}  // namespace

CString GetInstallationRootDirectory() {
  return ReadText(regkey::kProduct, regvalue::kInstallationRootDirectory);
}

CString GetGuiInstallationDirectory() { return DirectoryOf(regkey::kGui); }
CString GetAntiVirusInstallationDirectory() { return DirectoryOf(regkey::kAntiVirus); }
CString GetNetbarrowInstallationDirectory() { return DirectoryOf(regkey::kNetbarrow); }
CString GetBackWebInstallationDirectory() { return DirectoryOf(regkey::kBackWeb); }
CString GetManagementAgentDirectory() { return DirectoryOf(regkey::kManagementAgent); }
CString GetUpdateAgentDirectory() { return DirectoryOf(regkey::kUpdateAgent); }
CString GetSpamControlDirectory() { return DirectoryOf(regkey::kSpamControl); }
CString GetQWESDirectory() { return DirectoryOf(regkey::kQwes); }
CString GetGuiProductName() { return ReadText(regkey::kGui, regvalue::kProductName); }

CString GetLocalizationDirectory() { return GetInstallationRootDirectory() + "\\Localization"; }

CString GetAntiVirusLocalizationDirectory(const CString& language) {
  return GetLanguageDirectory(language) + "\\qvav";
}

CString GetNetbarrowLocalizationDirectory(const CString& language) {
  return GetLanguageDirectory(language) + "\\qvfw";
}

CString GetHelpDirectory() {
  constexpr char kHelpFolder[] = "\\Help";
  const CString language = ReadText(regkey::kGui, regvalue::kLanguage).ToLower();
  if (language != "eng") {
    CString folder = GetLanguageDirectory(language) + kHelpFolder;
    const CString index = folder + "\\index.html";
    if (GetFileAttributesA(index.GetString()) != INVALID_FILE_ATTRIBUTES) return folder;
  }
  return DirectoryOf(regkey::kHelp) + kHelpFolder;
}

CString GetBackWebApplicationDirectory() {
  return GetBackWebInstallationDirectory() + "\\" + GetBackWebApplicationId();
}

CString GetBackWebUninstallCommand(const CString& applicationId) {
  const CString id = applicationId.IsEmpty() ? GetBackWebApplicationId() : applicationId;
  if (id.IsEmpty()) return {};
  const CString key = Format(regkey::kBackWebApplicationFormat, id);
  const CString version = ReadText(key.GetString(), regvalue::kVersion);

  char windowsFolder[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(windowsFolder, MAX_PATH);
  if (version.IsEmpty() || length == 0 || length >= MAX_PATH) return {};
  return JoinPath(windowsFolder, Format("BWUnin-%s.exe -AppId %s", version, id));
}

bool IsAntiVirusInstalled() { return IsInstalled(regkey::kAntiVirus); }
bool IsUpdateAgentInstalled() { return IsInstalled(regkey::kUpdateAgent); }
bool IsProtocolScannerInstalled() { return IsInstalled(regkey::kProtocolScanner); }
bool IsEmailScanningInstalled() { return IsInstalled(regkey::kEmailScanning); }
bool IsSpamControlInstalled() { return IsInstalled(regkey::kSpamControl); }
bool IsQVPCInstalled() { return IsInstalled(regkey::kQvpc); }
bool IsHipsInstalled() { return IsInstalled(regkey::kHips); }

bool IsNetbarrowVersionAtLeast540() { return VersionOf(regkey::kNetbarrow) >= "5.40"; }

bool IsQVPCVersionAtLeast700() { return VersionOf(regkey::kQvpc) >= "7.00"; }

bool IsQVPCVersionAtLeast500() {
  const CString version = VersionOf(regkey::kQvpc);
  return version >= "5.00" || version.GetLength() >= kThreePartVersionLength;
}

uint32_t GetQuarantineFlags() { return ReadNumber(regkey::kAntiVirus, regvalue::kQuarantineFlags); }

bool IsQuarantineEnabled() { return GetQuarantineFlags() != 0; }

bool QueryAVPExtFlag() { return (ReadNumber(regkey::kAntiVirus, regvalue::kAvpExtFlags) & 1) != 0; }

bool IsSpywareAutoQuarantineOAS() {
  return (ReadNumber(regkey::kAntiVirus, regvalue::kSpywareAutoQuarantineOas) & 1) != 0;
}

bool ReadDatabaseUpdateDirectoryHttp(char* buffer, size_t size) {
  return RegReadString(HKEY_LOCAL_MACHINE, regkey::kAntiVirus,
                       regvalue::kDatabaseUpdateDirectoryHttp, buffer, size);
}

bool IsMinifilterFiltering() {
  return ReadNumber(regkey::kFilterHandler, regvalue::kEnableMinifilter) == 1 &&
         ReadNumber(regkey::kFilterDriver, regvalue::kFilteringMode) == kMinifilterMode;
}

bool IsOEM() { return ReadText(regkey::kGui, regvalue::kOem) == "1"; }

void DeleteOemValue() { RegRemoveValue(HKEY_LOCAL_MACHINE, regkey::kGui, regvalue::kOem); }

bool IsRunPostInstallSet() { return ReadText(regkey::kGui, regvalue::kRunPostInstall) == "1"; }
