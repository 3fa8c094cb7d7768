// Binds a library late, and turns the two exceptions of a failed binding into result codes.
// Any thread; the hooks are the process's.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "framework/cstring.h"
#include "framework/win32.h"

// Their parameters are the library's name and, for the second, the function's.
constexpr DWORD kLibraryMissingException = 0xC06D007E;
constexpr DWORD kFunctionMissingException = 0xC06D007F;

enum class DelayLoadResult : uint32_t { Returned, LibraryMissing, FunctionMissing };

// Names that are too long are cut.
struct DelayLoadRecord {
  DelayLoadResult result = DelayLoadResult::Returned;
  char libraryName[32]{};
  char functionName[128]{};
};

using DelayLoadHook = HMODULE (*)(const char* libraryName, void* argument);

// Answers 0 to accept that the function is missing.
using DelayLoadFailureHook = int (*)(const char* functionName, const char* libraryName);

struct DelayLoadDescriptor {
  const char* libraryName = nullptr;
  HMODULE module = nullptr;
  // Ended by a null entry.
  FARPROC* addresses = nullptr;
  // One for each address: an ordinal with the top bit set, or the address of a hint and a name.
  const uintptr_t* names = nullptr;
};

// `record` is written only after one of the two exceptions; any other passes on. The function is
// then left by a jump, so it must own nothing at a point where they can be raised.
DelayLoadResult CallWithDelayLoadGuard(const std::function<void()>& function,
                                       DelayLoadRecord* record = nullptr);
DelayLoadResult CallGuarded(const std::function<void()>& function, DelayLoadRecord* record,
                            DelayLoadHook loadHook, void* hookArgument);

// True for the two exceptions, whose code and names it then gives. The buffers may be empty.
[[nodiscard]] bool DelayLoadFilter(const EXCEPTION_RECORD& exception, DelayLoadResult& code,
                                   std::span<char> libraryName, std::span<char> functionName);

// Binds the whole library and returns what `slot` then holds. A failure raises its exception.
FARPROC BindDelayLoadModule(DelayLoadDescriptor& descriptor, const FARPROC* slot);

void SetDelayLoadFailureHook(DelayLoadFailureHook hook);

// The path that the registry names for a library; empty when there is none.
[[nodiscard]] CString GetDelayLoadPath(const char* libraryName);

// The product's load rule: beside the host program, else at the path in the registry. Neither the
// current folder nor the search path is tried. The library stays loaded.
[[nodiscard]] HMODULE LoadProductLibrary(const char* libraryName);
