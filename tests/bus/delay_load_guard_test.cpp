/*
 * Simulated and real delay-load failures are run through the guard, which must turn them into a
 * result code and a record of names. Binding builds the import tables by hand so that the binder
 * can be called directly on a real library. The remaining tests cover the failure hook, the load
 * hook and the registry path of a library, and compare the thread's handler chain before and after
 * guarded calls.
 */
#include "qvavmod/bus/delay_load_guard.h"

#include <stdexcept>
#include <string>

#include <doctest/doctest.h>

#include "framework/path.h"
#include "framework/scope_guard.h"
#include "tests/support/printing.h"
#include "tests/support/private_registry.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr char kDelayLoadingKey[] = R"(Software\Vantrell\Quorvane\delay loading)";

// The guard finds the two names as the exception's arguments, library first. The flags are 0,
// which keeps the exception continuable; the test with the unhandled-exception filter depends on
// that.
void Raise(DWORD code, const char* library, const char* function) {
  const ULONG_PTR names[] = {reinterpret_cast<ULONG_PTR>(library),
                             reinterpret_cast<ULONG_PTR>(function)};
  RaiseException(code, 0, 2, names);
}

// The head of the thread's list of structured exception handlers. If it is the same after a call,
// the guard has unlinked its own handler.
const void* HandlerChain() { return reinterpret_cast<NT_TIB*>(NtCurrentTeb())->ExceptionList; }

// A library's tables with a function by name, one by ordinal, and a last one by name.
struct Binding {
  // An import by name points at a two-byte hint followed by the name, hence the two zero bytes.
  // The name table points into `last`, which must therefore be declared before it.
  Binding(const char* library, const char* lastFunction)
      : last(std::string(2, '\0') + lastFunction),
        names{reinterpret_cast<uintptr_t>("\0\0QVLD_GetIconHandle"), IMAGE_ORDINAL_FLAG32 | 1,
              reinterpret_cast<uintptr_t>(last.c_str())},
        descriptor{library, nullptr, addresses, names} {}

  DelayLoadResult Bind(DelayLoadHook hook = nullptr, void* argument = nullptr) {
    return CallGuarded([&] { result = BindDelayLoadModule(descriptor, addresses); }, &record, hook,
                       argument);
  }

  // A marker that is not null, so that a slot left alone differs from one set to null.
  FARPROC unbound = reinterpret_cast<FARPROC>(1);
  FARPROC addresses[4] = {unbound, unbound, unbound, nullptr};
  std::string last;
  uintptr_t names[3];
  DelayLoadDescriptor descriptor;
  DelayLoadRecord record;
  FARPROC result = nullptr;
};

}  // namespace

TEST_CASE("the delay-load guard turns the two failures into codes and names") {
  const void* chain = HandlerChain();
  DelayLoadRecord record{DelayLoadResult::FunctionMissing, "old", "old"};

  CHECK(CallWithDelayLoadGuard([] {}, &record) == DelayLoadResult::Returned);
  // A call that returns normally leaves the record as it was.
  CHECK(record.result == DelayLoadResult::FunctionMissing);

  CHECK(CallWithDelayLoadGuard([] { Raise(0xC06D007E, "qvlapi.dll", "unused"); }, &record) ==
        DelayLoadResult::LibraryMissing);
  CHECK(record.result == DelayLoadResult::LibraryMissing);
  CHECK(CString(record.libraryName) == "qvlapi.dll");
  // A missing library involves no function name, so the old one stays.
  CHECK(CString(record.functionName) == "old");

  const std::string longName(500, 'x');
  const auto raiseLong = [&] { Raise(0xC06D007F, longName.c_str(), longName.c_str()); };
  CHECK(CallWithDelayLoadGuard(raiseLong, &record) == DelayLoadResult::FunctionMissing);
  // Names are cut to fit the record: 31 and 127 characters remain of 500.
  CHECK(CString(record.libraryName) == std::string(31, 'x'));
  CHECK(CString(record.functionName) == std::string(127, 'x'));
  CHECK(CallWithDelayLoadGuard(raiseLong) == DelayLoadResult::FunctionMissing);
  CHECK(HandlerChain() == chain);
}

TEST_CASE("the delay-load guard lets every other exception pass") {
  const void* chain = HandlerChain();
  static DWORD unhandled = 0;
  // Continuing the execution makes RaiseException return, so the guarded call ends normally and
  // reports Returned. A filter without captures can reach `unhandled` because that is static.
  const auto previous = SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* exception) WINAPI {
    unhandled = exception->ExceptionRecord->ExceptionCode;
    return LONG{EXCEPTION_CONTINUE_EXECUTION};
  });
  CHECK(CallWithDelayLoadGuard([] { Raise(EXCEPTION_ACCESS_VIOLATION, "", ""); }) ==
        DelayLoadResult::Returned);
  SetUnhandledExceptionFilter(previous);
  CHECK(unhandled == EXCEPTION_ACCESS_VIOLATION);

  CHECK_THROWS_AS(CallWithDelayLoadGuard([] { throw std::runtime_error("passes"); }),
                  std::runtime_error);
  CHECK(HandlerChain() == chain);
}

TEST_CASE("the binder fills the address table, or says which function is missing") {
  Binding whole("qvlapi.dll", "QVLD_GetBitmapHandle");
  REQUIRE(whole.Bind() == DelayLoadResult::Returned);
  const HMODULE library = whole.descriptor.module;
  CHECK((whole.result == GetProcAddress(library, "QVLD_GetIconHandle")));
  // The slot of the import by ordinal keeps its marker; the binder fills in those by name.
  CHECK((whole.addresses[1] == whole.unbound));
  CHECK((whole.addresses[2] == GetProcAddress(library, "QVLD_GetBitmapHandle")));

  Binding lacking("qvlapi.dll", "Absent");
  CHECK(lacking.Bind() == DelayLoadResult::FunctionMissing);
  CHECK(CString(lacking.record.functionName) == "Absent");

  // For "Absent" lstrcmpA gives 0, which tells the binder not to fail: it goes on and leaves null
  // in the slot.
  SetDelayLoadFailureHook([](const char* name, const char*) { return lstrcmpA(name, "Absent"); });
  const ScopeGuard unhook([] { SetDelayLoadFailureHook(nullptr); });
  Binding accepted("qvlapi.dll", "Absent");
  CHECK(accepted.Bind() == DelayLoadResult::Returned);
  CHECK((accepted.addresses[2] == nullptr));

  Binding hooked("qvlapi.dll", "QVLD_GetBitmapHandle");
  const auto giveArgument = [](const char*, void* module) { return static_cast<HMODULE>(module); };
  // What the hook returns takes the place of loading, so null counts as a missing library.
  CHECK(hooked.Bind(giveArgument, nullptr) == DelayLoadResult::LibraryMissing);
  CHECK(hooked.Bind(giveArgument, library) == DelayLoadResult::Returned);
}

TEST_CASE("a late library comes from the registry's path, never from the current folder") {
  const test::PrivateRegistry registry;
  const test::TempFolder folder;
  const CString copy = folder.PathOf("elsewhere.dll");
  REQUIRE(CopyFileA(test::BuiltFile("qvlapi.dll").GetString(), copy.GetString(), FALSE));
  REQUIRE(SetCurrentDirectoryA(folder.Path().GetString()));
  // Declared after the folder, so it runs first: Windows does not delete a folder that is still
  // the current one.
  const ScopeGuard leave([] { SetCurrentDirectoryA("C:\\"); });

  Binding binding("elsewhere.dll", "QVLD_GetBitmapHandle");
  // The copy lies in the current folder, where a plain search by name could find it; the failure
  // shows that this folder is not used.
  CHECK(binding.Bind() == DelayLoadResult::LibraryMissing);
  CHECK(CString(binding.record.libraryName) == "elsewhere.dll");

  registry.SetText(kDelayLoadingKey, "elsewhere.dll", copy);
  // The same tables bind at the second try, so a failed one leaves them usable.
  REQUIRE(binding.Bind() == DelayLoadResult::Returned);
  const LibraryHandle library(binding.descriptor.module);
  CHECK(GetModulePath(library.Get()).EqualsNoCase(copy));
}
