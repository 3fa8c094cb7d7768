// The calls of the localisation loader, which is bound on first use so that the module also works
// without it. Any thread.
#pragma once

#include "framework/win32.h"
#include "sdk/qvlapi.h"

// No entry is null: one that the loader lacks fails with a status, or gives a null handle.
struct LocalisationLoader {
  decltype(&QVLD_DelayLoadInitialize) DelayLoadInitialize;
  decltype(&QVLD_RegisterLanguageHandleByName) RegisterLanguageHandleByName;
  decltype(&QVLD_RegisterLanguageHandleCustom) RegisterLanguageHandleCustom;
  decltype(&QVLD_UnregisterLanguageHandle) UnregisterLanguageHandle;
  decltype(&QVLD_GetStringResourceLength) GetStringResourceLength;
  decltype(&QVLD_GetStringResource) GetStringResource;
  decltype(&QVLD_GetIconResource) GetIconResource;
  decltype(&QVLD_GetIconHandle) GetIconHandle;
  decltype(&QVLD_FreeIconResource) FreeIconResource;
  decltype(&QVLD_GetIconResourceFilePath) GetIconResourceFilePath;
  decltype(&QVLD_GetBitmapResource) GetBitmapResource;
  decltype(&QVLD_GetBitmapHandle) GetBitmapHandle;
  decltype(&QVLD_GetBitmapPalette) GetBitmapPalette;
  decltype(&QVLD_FreeBitmapResource) FreeBitmapResource;
  decltype(&QVLD_GetDialogResource) GetDialogResource;

  // The library has every one of them.
  bool complete;
};

// Null gives a loader whose every call fails.
[[nodiscard]] LocalisationLoader BindLocalisationLoader(HMODULE library);

// The library beside this module, else the one that `LoadProductLibrary` finds. It stays loaded,
// since its handles are valid for the life of the process.
[[nodiscard]] const LocalisationLoader& GetLocalisationLoader();

// Runs the loader's initialisation under the delay-load guard. False when something is missing.
[[nodiscard]] bool InitializeLocalisationLoader();
