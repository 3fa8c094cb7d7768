#include "qvavmod/system/localisation_loader.h"

#include <type_traits>

#include "framework/library.h"
#include "framework/path.h"
#include "qvavmod/bus/delay_load_guard.h"

namespace {

constexpr char kLibraryName[] = "qvlapi.dll";

template <typename Result, typename... Parameters>
Result __cdecl Fail(Parameters...) {
  if constexpr (std::is_pointer_v<Result>) {
    return nullptr;
  } else {
    return QVLD_E_FAILED;
  }
}

HMODULE LoadLoader() {
  if (const CString ownFolder = FolderOf(GetModulePath(GetOwnModule())); !ownFolder.IsEmpty()) {
    if (const HMODULE library = LoadLibraryA(JoinPath(ownFolder, kLibraryName).GetString())) {
      return library;
    }
  }
  return LoadProductLibrary(kLibraryName);
}

}  // namespace

LocalisationLoader BindLocalisationLoader(HMODULE library) {
  LocalisationLoader loader{};
  loader.complete = true;
  const auto bind = [&]<typename Function>(Function*& entry, const char* name) {
    entry = FindFunction<Function>(library, name);
    if (entry != nullptr) return;
    entry = Fail;
    loader.complete = false;
  };
  bind(loader.DelayLoadInitialize, "QVLD_DelayLoadInitialize");
  bind(loader.RegisterLanguageHandleByName, "QVLD_RegisterLanguageHandleByName");
  bind(loader.RegisterLanguageHandleCustom, "QVLD_RegisterLanguageHandleCustom");
  bind(loader.UnregisterLanguageHandle, "QVLD_UnregisterLanguageHandle");
  bind(loader.GetStringResourceLength, "QVLD_GetStringResourceLength");
  bind(loader.GetStringResource, "QVLD_GetStringResource");
  bind(loader.GetIconResource, "QVLD_GetIconResource");
  bind(loader.GetIconHandle, "QVLD_GetIconHandle");
  bind(loader.FreeIconResource, "QVLD_FreeIconResource");
  bind(loader.GetIconResourceFilePath, "QVLD_GetIconResourceFilePath");
  bind(loader.GetBitmapResource, "QVLD_GetBitmapResource");
  bind(loader.GetBitmapHandle, "QVLD_GetBitmapHandle");
  bind(loader.GetBitmapPalette, "QVLD_GetBitmapPalette");
  bind(loader.FreeBitmapResource, "QVLD_FreeBitmapResource");
  bind(loader.GetDialogResource, "QVLD_GetDialogResource");
  return loader;
}

const LocalisationLoader& GetLocalisationLoader() {
  static const LocalisationLoader loader = BindLocalisationLoader(LoadLoader());
  return loader;
}

bool InitializeLocalisationLoader() {
  const LocalisationLoader& loader = GetLocalisationLoader();
  return loader.complete &&
         CallWithDelayLoadGuard(loader.DelayLoadInitialize) == DelayLoadResult::Returned;
}
