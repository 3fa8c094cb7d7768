#include "qvavmod/system/resource_handler.h"

#include <string>
#include <utility>

#include "framework/diagnostics.h"
#include "framework/dialog.h"
#include "framework/library.h"
#include "framework/path.h"
#include "qvavmod/system/localisation_loader.h"
#include "qvavmod/system/product_info.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

namespace {

constexpr char kResourceModuleSuffix[] = "res";
constexpr int kOwnTextSize = 4096;
constexpr DWORD kCopyBlockSize = 1024;
constexpr DWORD kLanguageInfoSize = 8192;
constexpr char kMissingInfo[] = "ERROR";

bool IsDebugSwitchOn() {
  return (RegGetDword(HKEY_LOCAL_MACHINE, regkey::kGuiDebug, regvalue::kDebug) & 1) != 0;
}

bool CopyContents(HANDLE source, HANDLE destination) {
  for (;;) {
    char block[kCopyBlockSize];
    DWORD read = 0;
    if (!ReadFile(source, block, sizeof block, &read, nullptr)) return false;
    if (read == 0) return FlushFileBuffers(destination) != FALSE;
    DWORD written = 0;
    if (!WriteFile(destination, block, read, &written, nullptr) || written != read) return false;
  }
}

CString GetLanguageInfoFile(const CString& language, bool antiVirus) {
  CString folder;
  if (language == "eng") {
    folder = antiVirus ? GetAntiVirusInstallationDirectory() : GetNetbarrowInstallationDirectory();
  } else {
    folder = antiVirus ? GetAntiVirusLocalizationDirectory(language)
                       : GetNetbarrowLocalizationDirectory(language);
  }
  return JoinPath(folder, Format(antiVirus ? "avsld_%s.ini" : "qvsld_%s.ini", language));
}

bool ReadLanguageInfo(const CString& file, const CString& section, const char* key,
                      CString& value) {
  char text[kLanguageInfoSize]{};
  GetPrivateProfileStringA(section.GetString(), key, kMissingInfo, text, sizeof text,
                           file.GetString());
  const bool found = CString(text) != kMissingInfo;
  value = found ? text : "";
  return found;
}

}  // namespace

std::unique_ptr<CResourceHandler> CResourceHandler::Create(const CString& module) {
  auto handler = std::make_unique<CResourceHandler>();
  if (!handler->Init(module, kLibraryLanguage, "")) return nullptr;
  return handler;
}

CResourceHandler::CResourceHandler() : debug(IsDebugSwitchOn()) {}

CResourceHandler::CResourceHandler(const CString& module, const CString& newLanguage,
                                   const CString& path)
    : moduleName(module), language(newLanguage), customPath(path), debug(IsDebugSwitchOn()) {
  Load();
}

CResourceHandler::~CResourceHandler() { Unload(); }

bool CResourceHandler::Init(const CString& module, const CString& newLanguage,
                            const CString& path) {
  moduleName = module;
  language = newLanguage;
  customPath = path;
  return Load();
}

bool CResourceHandler::Load() {
  const QvldHandle previous = handle;
  registeredName = moduleName == kOwnModule ? moduleName : moduleName + kResourceModuleSuffix;
  if (!InitializeLocalisationLoader()) {
    Trace("qvgui: rh failed to load qvld\n");
    return false;
  }
  if (const QvldStatus status = Register(); status != QVLD_OK) {
    Trace("qvgui: could not register %s.%s, qvld returned %d\n", registeredName, language, status);
    handle = previous;
    return false;
  }
  Trace("qvgui: registered %s.%s\n", registeredName, language);
  loaded = true;
  if (previous != 0) keptHandles.push_back(previous);
  return true;
}

QvldStatus CResourceHandler::Register() {
  const LocalisationLoader& loader = GetLocalisationLoader();
  if (customPath.IsEmpty()) {
    return loader.RegisterLanguageHandleByName(registeredName.GetString(), language.GetString(),
                                               &handle);
  }
  const QvldStatus status = loader.RegisterLanguageHandleCustom(
      registeredName.GetString(), language.GetString(), customPath.GetString(), &handle);
  Trace(status == QVLD_OK ? "qvgui: custom rh: %s\n" : "qvgui: custom rh did not load: %s\n",
        customPath);
  return status;
}

bool CResourceHandler::Unload() {
  const LocalisationLoader& loader = GetLocalisationLoader();
  for (QvldHandle kept : std::exchange(keptHandles, {})) loader.UnregisterLanguageHandle(&kept);
  if (loader.UnregisterLanguageHandle(&handle) != QVLD_OK) return false;
  handle = 0;
  loaded = false;
  return true;
}

bool CResourceHandler::GetString(UINT id, CString& text) const {
  if (char own[kOwnTextSize]; LoadStringA(GetOwnModule(), id, own, sizeof own) > 0) text = own;
  if (!loaded) {
    Trace("qvgui: not using id %d in %s.%s\n", id, registeredName, language);
    return false;
  }

  const LocalisationLoader& loader = GetLocalisationLoader();
  uint32_t length = 0;
  if (loader.GetStringResourceLength(handle, id, &length) != QVLD_OK) {
    Trace("qvgui: rh: couldn't get len for id %d in %s.%s\n", id, registeredName, language);
    return false;
  }
  std::string buffer;
  if (!RunGuarded([&] { buffer.resize(length); })) {
    Trace("qvgui: rh: new failed!\n");
    return false;
  }
  if (loader.GetStringResource(handle, id, buffer.data(), length) != QVLD_OK) {
    Trace("qvgui: rh: couldn't get id %d in %s.%s\n", id, registeredName, language);
    return false;
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  text = std::move(buffer);
  return true;
}

CString CResourceHandler::GetText(UINT id) const {
  CString text;
  GetString(id, text);
  return text;
}

bool CResourceHandler::GetIcon(UINT id, int width, int height, HICON& icon) const {
  const LocalisationLoader& loader = GetLocalisationLoader();
  QvldResource resource = 0;
  if (!loaded || loader.GetIconResource(handle, id, width, height, &resource) != QVLD_OK) {
    return false;
  }
  icon = loader.GetIconHandle(resource);
  if (icon == nullptr) loader.FreeIconResource(handle, resource);
  return icon != nullptr;
}

void CResourceHandler::GetIconFilePath(UINT id, CString& path) const {
  char buffer[MAX_PATH + 1]{};
  const bool found = loaded && GetLocalisationLoader().GetIconResourceFilePath(handle, id, buffer,
                                                                               MAX_PATH) == QVLD_OK;
  path = found ? buffer : "";
}

bool CResourceHandler::CopyIconFile(UINT id, const CString& destination) const {
  CString path;
  GetIconFilePath(id, path);
  if (path.IsEmpty()) return false;

  const KernelHandle source(CreateFileA(path.GetString(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!source) return false;
  const KernelHandle copy(CreateFileA(destination.GetString(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return copy && CopyContents(source.Get(), copy.Get());
}

bool CResourceHandler::GetDialogTemplate(UINT id, CDialog& dialog, const Window& parent) const {
  const DLGTEMPLATE* found = nullptr;
  if (!loaded || GetLocalisationLoader().GetDialogResource(handle, id, &found) != QVLD_OK) {
    found = LoadDialogTemplate(GetModuleHandleA(nullptr), static_cast<int>(id));
  }
  if (found == nullptr) return false;
  dialog.InitModalIndirect(found, parent);
  return true;
}

bool CResourceHandler::GetLanguageInfo(const CString& section, CString& name, CString& description,
                                       const CString& productCode) const {
  const CString file = GetLanguageInfoFile(language.ToLower(), productCode == "AV");
  ReadLanguageInfo(file, section, "Description", description);
  return ReadLanguageInfo(file, section, "Name", name);
}
