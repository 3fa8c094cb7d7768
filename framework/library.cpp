#include "framework/library.h"

#include "framework/path.h"

// The linker puts this symbol at the start of the image.
extern "C" IMAGE_DOS_HEADER __ImageBase;  // NOLINT(bugprone-reserved-identifier)

LibraryHandle LoadSystemLibrary(const char* fileName) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return LibraryHandle(LoadLibraryA(JoinPath(folder, fileName).GetString()));
}

HINSTANCE GetOwnModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

LibraryHandle ReferenceOwnModule() {
  return LibraryHandle(LoadLibraryA(GetModulePath(GetOwnModule()).GetString()));
}

void PinOwnModule() { ReferenceOwnModule().Release(); }
