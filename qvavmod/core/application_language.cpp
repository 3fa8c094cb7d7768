// CQvavmodApp: finding and registering the language, and reading its texts.
#include "qvavmod/core/application.h"

#include <optional>

#include "framework/library.h"
#include "framework/multibyte.h"
#include "framework/path.h"
#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/core/policy_table.h"
#include "qvavmod/system/installation.h"
#include "qvavmod/system/localisation_loader.h"
#include "qvavmod/system/product_info.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"
#include "qvavmod/system/resource_handler.h"

namespace {

constexpr char kResourceFolder[] = "QVAVURES";
constexpr char kGuiFolderInRoot[] = "QVGUI";
constexpr char kDefaultPolicyLanguage[] = "eng";
constexpr char kFallbackLanguage[] = "ENG";
// The length without the terminator: the buffer has 512 bytes and is zeroed, so a text of 511
// still ends. LoadStringA counts the terminator in the size it is given, so from there at most 510
// characters come.
constexpr uint32_t kTextSize = 511;

// Nothing when the product is not installed.
std::optional<CString> FindResourceFolder() {
  if (CString folder = GetGUIFilePath(kResourceFolder); !folder.IsEmpty()) return folder;
  // The product key is checked only when the GUI path lookup gave nothing. The folder is then
  // built from the installation root, as in root, QVGUI, QVAVURES; without a root, QVAVURES is
  // looked for beside the module that GetModulePath names.
  if (!RegOpen(HKEY_LOCAL_MACHINE, regkey::kProduct)) return std::nullopt;

  const CString root = GetInstallationRootDirectory();
  const CString parent =
      root.IsEmpty() ? FolderOf(GetModulePath(nullptr)) : JoinPath(root, kGuiFolderInRoot);
  return JoinPath(parent, kResourceFolder);
}

// Tells the localisation loader where this module's resources are.
void PublishResourcePath() {
  const CString path = GetGUIFilePath(CResourceHandler::kOwnModule);
  char data[MAX_PATH]{};
  if (path.IsEmpty() || !CopyText(data, sizeof data, path)) return;

  const RegistryKey key =
      RegOpen(HKEY_LOCAL_MACHINE, regkey::kLocalization, KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (!key || RegQueryString(key.Get(), regvalue::kModuleResourcePath).EqualsNoCase(path)) return;
  // The whole buffer is written, which is MAX_PATH bytes however short the path is. It must
  // therefore be zeroed beforehand, or leftover stack contents would end up in the registry.
  RegSetValueExA(key.Get(), regvalue::kModuleResourcePath, 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(data), sizeof data);
}

}  // namespace

CString CQvavmodApp::LoadLocalizedString(Text id) const {
  const auto number = static_cast<UINT>(id);
  const uint32_t handle = GetLanguageHandle();
  char text[kTextSize + 1]{};
  // Handle 0 means that no language is registered yet. The loader is then left out and the text
  // comes from this module's own string table, as it does when the loader lacks the text.
  if (handle != 0 &&
      GetLocalisationLoader().GetStringResource(handle, number, text, kTextSize) == QVLD_OK) {
    return text;
  }
  return LoadStringA(GetOwnModule(), number, text, kTextSize) > 0 ? text : "";
}

bool CQvavmodApp::RegisterLanguage(uint32_t busModuleHandle, const char* languageOid) {
  if (GetPlugin() != nullptr) PublishResourcePath();
  if (const std::optional<CString> folder = FindResourceFolder()) {
    char name[Policy::kLanguage.maxLength + 1]{};
    if (QvpmGetStringA(busModuleHandle, languageOid, name, sizeof name, kDefaultPolicyLanguage) ==
        0) {
      SelectLanguage(*folder, name);
    }
    // The fallback is only for having no language at all. If an earlier call selected one and the
    // new policy language cannot be registered, the earlier one stays and ENG is not tried.
    if (GetLanguageName().IsEmpty()) SelectLanguage(*folder, kFallbackLanguage);
  }
  return !GetLanguageName().IsEmpty();
}

bool CQvavmodApp::SelectLanguage(const CString& folder, const CString& name) {
  const std::pair key(folder, name);
  QvldHandle handle = 0;
  {
    // The lock covers the lookup but not the loader call below, so threads that ask for texts do
    // not wait for a registration.
    const ScopedLock lock(languageLock);
    if (const auto known = registeredLanguages.find(key); known != registeredLanguages.end()) {
      handle = known->second;
    }
  }
  if (handle == 0 && GetLocalisationLoader().RegisterLanguageHandleByName(
                         folder.GetString(), name.GetString(), &handle) != QVLD_OK) {
    return false;
  }

  // Name and handle change together under the lock, and only after success, so a failed call
  // leaves the current language as it was.
  const ScopedLock lock(languageLock);
  registeredLanguages[key] = handle;
  languageName = name;
  languageHandle = handle;
  return true;
}

CString CQvavmodApp::GetLanguageName() const {
  const ScopedLock lock(languageLock);
  return languageName;
}

uint32_t CQvavmodApp::GetLanguageHandle() const {
  const ScopedLock lock(languageLock);
  return languageHandle;
}
