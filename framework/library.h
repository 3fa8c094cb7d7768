// Libraries that are looked up at run time, and the library that this code is in. Any thread.
#pragma once

#include "framework/handles.h"
#include "framework/win32.h"

// Loads from the system folder only, never from the search path.
[[nodiscard]] LibraryHandle LoadSystemLibrary(const char* fileName);

// Null when the library or the function is missing. `Function` is a function type, usually
// `decltype(TheFunction)`.
template <typename Function>
[[nodiscard]] Function* FindFunction(HMODULE library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The library or program that this code is linked into, and so its resources.
[[nodiscard]] HINSTANCE GetOwnModule();

// Keeps this library loaded for as long as the handle lives.
[[nodiscard]] LibraryHandle ReferenceOwnModule();

// Keeps this library loaded until the process ends: the last resort when a thread will not end.
void PinOwnModule();
