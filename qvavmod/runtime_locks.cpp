// The compiler's runtime makes the locks of static initialisation and of exception handling with
// CreateSemaphoreW, which always fails on Windows 98: two threads that met at such a lock would
// throw or both go on. This takes the place of that import.

#include "framework/win32.h"

namespace {

// The runtime gives its semaphores no names.
HANDLE WINAPI CreateUnnamedSemaphore(SECURITY_ATTRIBUTES* security, LONG count, LONG maximum,
                                     const wchar_t* /*name*/) {
  return CreateSemaphoreA(security, count, maximum, nullptr);
}

}  // namespace

decltype(&CreateSemaphoreW) runtimeCreateSemaphore asm("__imp__CreateSemaphoreW@16") =
    CreateUnnamedSemaphore;
