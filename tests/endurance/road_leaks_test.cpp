/*
 * Walks the roads repeatedly and compares what the process keeps with an allowance. The first case
 * wants no growth beyond it; the second plants leaks through patched imports and wants each kind
 * of growth to exceed it, which proves that the first can fail.
 */
#include "tests/support/road_leaks.h"

#include <doctest/doctest.h>
#include <process.h>

#include <string>

#include "framework/worker_thread.h"
#include "tests/support/import_patch.h"

namespace {

using test::Road;

// A global, because the replacement must have the signature of _beginthreadex and has no parameter
// to spare for it.
WorkerThread* sleepers = nullptr;

uintptr_t __cdecl BeginThreadAndSleeper(void* security, unsigned stackSize,
                                        _beginthreadex_proc_type start, void* context,
                                        unsigned flags, unsigned* id) {
  static_cast<void>(sleepers->Start([] { static_cast<void>(SleepUnlessStopped(INFINITE)); }));
  return _beginthreadex(security, stackSize, start, context, flags, id);
}

// Reports success, so the module carries on as if the object were gone.
BOOL WINAPI KeepObject(HGDIOBJ /*object*/) { return TRUE; }

}  // namespace

TEST_CASE("scans and alerts leave nothing behind") {
  test::ModuleHost host;
  host.Start();
  for (const test::Growth& growth :
       GrowthOverWalks(host, std::array{Road::Scan, Road::Restart}, 5)) {
    CHECK_MESSAGE(growth.kept <= growth.allowance, std::string(growth.what));
  }
}

TEST_CASE("leaks that are planted in the module are all seen") {
  // Declared first and so destroyed last, after the patches that lead to it and the host.
  WorkerThread threads;
  sleepers = &threads;
  test::ModuleHost host;
  host.Start();
  // Each sleeper keeps a handle and some of the heap, too.
  const test::ImportPatch threadLeak("_beginthreadex", BeginThreadAndSleeper, host.Library());
  const test::ImportPatch gdiLeak("DeleteObject", KeepObject, host.Library());
  // Enough rounds that a leak of one object in each is more than the allowance.
  constexpr int kRounds = 3;
  for (const test::Growth& growth : GrowthOverWalks(host, std::array{Road::Restart}, kRounds)) {
    CHECK_MESSAGE(growth.kept > growth.allowance, std::string(growth.what));
  }
}
