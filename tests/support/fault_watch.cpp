/*
 * Counts faults from two sources. A patched import picks the reports of swallowed exceptions out
 * of the module's debugger lines, and a vectored handler sees system errors before a frame's own
 * handler can deal with them. Both callbacks can only reach counters of the whole program, which
 * each new watch sets back to 0.
 */
#include "tests/support/fault_watch.h"

#include <atomic>
#include <cstdio>
#include <string_view>

#include "framework/diagnostics.h"
#include "framework/path.h"

namespace test {
namespace {

constexpr DWORD kSeverityMask = 0xF0000000;
constexpr DWORD kSystemError = 0xC0000000;

std::atomic<int> faults = 0;
std::atomic<uint32_t> droppedRecords = 0;

void WINAPI OnDebugLine(const char* line) {
  if (CString(line).Contains(" was dropped: ")) ++droppedRecords;
  if (!std::string_view(line).starts_with(kExceptionLine)) return;
  ++faults;
  std::printf("FAULT: %s", line);
}

LONG WINAPI OnException(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  // An access violation, C0000005, masks to C0000000 and counts. A C++ exception, E06D7363, masks
  // to E0000000 and passes.
  if ((record.ExceptionCode & kSeverityMask) != kSystemError) return EXCEPTION_CONTINUE_SEARCH;
  ++faults;
  MEMORY_BASIC_INFORMATION place{};
  VirtualQuery(record.ExceptionAddress, &place, sizeof place);
  std::printf(
      "FAULT: %08lX at %p in %s, loaded at %p\n", record.ExceptionCode, record.ExceptionAddress,
      GetModulePath(static_cast<HMODULE>(place.AllocationBase)).GetString(), place.AllocationBase);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

FaultWatch::FaultWatch(HMODULE module)
    : debugLines("OutputDebugStringA", OnDebugLine, module),
      handler(AddVectoredExceptionHandler(TRUE, OnException)) {
  faults = 0;
  droppedRecords = 0;
}

FaultWatch::~FaultWatch() { RemoveVectoredExceptionHandler(handler); }

int FaultWatch::Count() const { return faults; }

uint32_t FaultWatch::DroppedRecords() const { return droppedRecords; }

}  // namespace test
