#include "qvavmod/bus/delay_load_guard.h"

#include <atomic>
#include <cstddef>
#include <initializer_list>

#include "framework/handles.h"
#include "framework/multibyte.h"
#include "framework/path.h"
#include "framework/scope_guard.h"

namespace {

constexpr char kDelayLoadingKey[] = R"(Software\Vantrell\Quorvane\delay loading)";
constexpr DWORD kUnwindingFlags = EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND;

std::atomic<DelayLoadHook> currentLoadHook = nullptr;
std::atomic<void*> currentHookArgument = nullptr;
std::atomic<DelayLoadFailureHook> currentFailureHook = nullptr;

// The compiler has no __try, so the guard puts its own record on the thread's handler chain.
struct GuardFrame {
  EXCEPTION_REGISTRATION_RECORD link{};
  DelayLoadRecord* record = nullptr;
  DelayLoadResult code = DelayLoadResult::Returned;
  void* landing[5]{};
};

EXCEPTION_REGISTRATION_RECORD*& HandlerChain() {
  // The compiler takes `NtCurrentTeb` for an access out of bounds.
  NT_TIB* block = nullptr;
  asm("movl %%fs:%c1, %0" : "=r"(block) : "i"(offsetof(NT_TIB, Self)));
  return block->ExceptionList;
}

// Lets the handlers between the raise and `frame` clean up. RtlUnwind keeps no register.
void UnwindTo(GuardFrame* frame) {
  auto* unwind = &RtlUnwind;
  asm volatile(
      "pushl %%ebp\n\tpushl $0\n\tpushl $0\n\tpushl $1f\n\tpushl %0\n\tcall *%1\n"
      "1:\tpopl %%ebp"
      : "+a"(frame), "+c"(unwind)
      :
      : "ebx", "edx", "esi", "edi", "cc", "memory");
}

EXCEPTION_DISPOSITION NTAPI HandleException(EXCEPTION_RECORD* exception, void* link, CONTEXT*,
                                            void*) {
  if ((exception->ExceptionFlags & kUnwindingFlags) != 0) return ExceptionContinueSearch;

  auto* frame = static_cast<GuardFrame*>(link);
  std::span<char> libraryName;
  std::span<char> functionName;
  if (frame->record != nullptr) {
    libraryName = frame->record->libraryName;
    functionName = frame->record->functionName;
  }
  if (!DelayLoadFilter(*exception, frame->code, libraryName, functionName)) {
    return ExceptionContinueSearch;
  }
  UnwindTo(frame);
  __builtin_longjmp(frame->landing, 1);
}

[[gnu::noinline]] void RunUntilJump(const std::function<void()>& function, GuardFrame& frame) {
  if (__builtin_setjmp(frame.landing) == 0) function();
}

void CopyName(const EXCEPTION_RECORD& exception, DWORD parameter, std::span<char> buffer) {
  const char* name = nullptr;
  if (parameter < exception.NumberParameters) {
    name = reinterpret_cast<const char*>(exception.ExceptionInformation[parameter]);
  }
  CopyText(buffer.data(), buffer.size(), name != nullptr ? name : "");
}

void Raise(DWORD code, std::initializer_list<const char*> names) {
  RaiseException(code, 0, names.size(), reinterpret_cast<const ULONG_PTR*>(names.begin()));
}

// False when the function is missing and the failure hook does not accept that.
bool BindFunction(const DelayLoadDescriptor& descriptor, const char* name, FARPROC& address) {
  const FARPROC found = GetProcAddress(descriptor.module, name);
  if (found == nullptr) {
    const DelayLoadFailureHook hook = currentFailureHook;
    if (hook == nullptr || hook(name, descriptor.libraryName) != 0) return false;
  }
  address = found;
  return true;
}

// False when a failure was raised and its handler went on.
bool BindLibrary(DelayLoadDescriptor& descriptor) {
  const DelayLoadHook hook = currentLoadHook;
  descriptor.module = hook != nullptr ? hook(descriptor.libraryName, currentHookArgument)
                                      : LoadProductLibrary(descriptor.libraryName);
  if (descriptor.module == nullptr) {
    Raise(kLibraryMissingException, {descriptor.libraryName});
    return false;
  }
  for (size_t index = 0; descriptor.addresses[index] != nullptr; ++index) {
    const uintptr_t entry = descriptor.names[index];
    if (IMAGE_SNAP_BY_ORDINAL32(entry)) continue;
    const auto* name = reinterpret_cast<const char*>(entry + offsetof(IMAGE_IMPORT_BY_NAME, Name));
    if (!BindFunction(descriptor, name, descriptor.addresses[index])) {
      Raise(kFunctionMissingException, {descriptor.libraryName, name});
      return false;
    }
  }
  return true;
}

}  // namespace

DelayLoadResult CallWithDelayLoadGuard(const std::function<void()>& function,
                                       DelayLoadRecord* record) {
  return CallGuarded(function, record, nullptr, nullptr);
}

DelayLoadResult CallGuarded(const std::function<void()>& function, DelayLoadRecord* record,
                            DelayLoadHook loadHook, void* hookArgument) {
  currentLoadHook = loadHook;
  currentHookArgument = hookArgument;

  GuardFrame frame{.link = {}, .record = record};
  frame.link.Next = HandlerChain();
  frame.link.Handler = HandleException;
  HandlerChain() = &frame.link;
  const ScopeGuard unlink([&] { HandlerChain() = frame.link.Next; });
  RunUntilJump(function, frame);

  if (frame.code != DelayLoadResult::Returned && record != nullptr) record->result = frame.code;
  return frame.code;
}

bool DelayLoadFilter(const EXCEPTION_RECORD& exception, DelayLoadResult& code,
                     std::span<char> libraryName, std::span<char> functionName) {
  switch (exception.ExceptionCode) {
    case kLibraryMissingException: code = DelayLoadResult::LibraryMissing; break;
    case kFunctionMissingException:
      code = DelayLoadResult::FunctionMissing;
      CopyName(exception, 1, functionName);
      break;
    default: return false;
  }
  CopyName(exception, 0, libraryName);
  return true;
}

FARPROC BindDelayLoadModule(DelayLoadDescriptor& descriptor, const FARPROC* slot) {
  if (descriptor.module == nullptr && !BindLibrary(descriptor)) return nullptr;
  return slot != nullptr ? *slot : nullptr;
}

void SetDelayLoadFailureHook(DelayLoadFailureHook hook) { currentFailureHook = hook; }

CString GetDelayLoadPath(const char* libraryName) {
  RegistryKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDelayLoadingKey, 0, KEY_READ, key.Receive()) !=
      ERROR_SUCCESS) {
    return {};
  }
  // The last byte ends a text that was stored without its NUL.
  char path[MAX_PATH + 2]{};
  DWORD size = MAX_PATH + 1;
  const LONG status = RegQueryValueExA(key.Get(), libraryName, nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(path), &size);
  return status == ERROR_SUCCESS ? path : "";
}

HMODULE LoadProductLibrary(const char* libraryName) {
  if (const CString hostFolder = FolderOf(GetModulePath(nullptr)); !hostFolder.IsEmpty()) {
    if (const HMODULE library = LoadLibraryA(JoinPath(hostFolder, libraryName).GetString())) {
      return library;
    }
  }
  const CString path = GetDelayLoadPath(libraryName);
  return path.IsEmpty() ? nullptr : LoadLibraryA(path.GetString());
}
