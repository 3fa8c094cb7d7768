// The named mutexes by which the product's programs tell each other that they are at work.
// Any thread.
#pragma once

#include "framework/cstring.h"
#include "framework/handles.h"

struct ProductMutex {
  // Empty when the mutex could be neither created nor opened.
  KernelHandle handle;
  // The last error after the creation.
  DWORD error = ERROR_SUCCESS;

  [[nodiscard]] bool AlreadyExisted() const { return handle && error == ERROR_ALREADY_EXISTS; }
};

// The calling thread owns a mutex that is new. It is global from Windows 2000 on, else plain.
[[nodiscard]] ProductMutex CreateProductMutex(const CString& name);

// Under "Global\", open to every user and session, with an inheritable handle.
[[nodiscard]] ProductMutex CreateGlobalProductMutex(const CString& name);

// Under the bare name, with default security.
[[nodiscard]] ProductMutex CreatePlainProductMutex(const CString& name);
