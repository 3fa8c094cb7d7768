/*
 * Measures leaks by counting threads, kernel handles, GDI objects and C runtime heap blocks before
 * and after repeated work. LeaksOf takes its baseline after a first run and then polls GrowthSince
 * until nothing is left over or the time is up. The counts cover the whole process, so other
 * threads that are at work meanwhile show up in them.
 */
#include "tests/support/leaks.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "framework/format.h"
#include "framework/handles.h"
#include "tests/support/wait.h"

#include <tlhelp32.h>
#include <winternl.h>

namespace test {
namespace {

// For threads that have been joined but are not quite gone.
constexpr DWORD kSettleMs = 2000;

int CountKernelHandles() {
  constexpr size_t kMostHandles = 65'536;
  std::vector<SYSTEM_HANDLE_INFORMATION> buffer(kMostHandles);
  ULONG size = buffer.size() * sizeof buffer[0];
  // Any status but 0 fails the test, also the one for a buffer that is too small, so a cut-off
  // list is never counted.
  if (NtQuerySystemInformation(SystemHandleInformation, buffer.data(), size, &size) != 0) {
    FAIL("the system does not list its handles");
  }
  // The struct declares a single entry, but the others follow it directly in the buffer.
  const std::span handles(&buffer[0].Handle[0], buffer[0].Count);
  return std::ranges::count(handles, GetCurrentProcessId(), &SYSTEM_HANDLE_ENTRY::OwnerPid);
}

int CountGdiObjects() {
  constexpr size_t kTableOffsetInPeb = 0x94;
  constexpr size_t kTypeOffset = 14;
  using Entry = std::array<BYTE, 24>;
  using Table = std::array<Entry, 65'536>;

  PROCESS_BASIC_INFORMATION process{};
  NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process,
                            nullptr);
  const BYTE* peb = reinterpret_cast<const BYTE*>(process.PebBaseAddress);
  const Table* table = *reinterpret_cast<const Table* const*>(peb + kTableOffsetInPeb);
  return std::ranges::count_if(*table, [](const Entry& entry) { return entry[kTypeOffset] != 0; });
}

// Adds up what `measure` says of each block in use.
int SumOverHeap(int (*measure)(const PROCESS_HEAP_ENTRY& block)) {
  const HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  PROCESS_HEAP_ENTRY entry{};
  int sum = 0;
  // The lock keeps other threads from changing the heap during the walk. `measure` runs inside it
  // and must not allocate or free.
  HeapLock(heap);
  while (HeapWalk(heap, &entry)) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) sum += measure(entry);
  }
  HeapUnlock(heap);
  return sum;
}

int CountHeapBlocks() {
  return SumOverHeap([](const PROCESS_HEAP_ENTRY& /*block*/) { return 1; });
}

Resources GrowthSince(const Resources& before) {
  const Resources now = CountResources();
  // A count that has shrunk is taken as 0, so 5 threads before and 4 now are no leak, and cannot
  // spoil the comparison with `kNoLeaks`.
  return {std::max(now.threads - before.threads, 0),
          std::max(now.kernelHandles - before.kernelHandles, 0),
          std::max(now.gdiObjects - before.gdiObjects, 0),
          std::max(now.heapBlocks - before.heapBlocks, 0)};
}

}  // namespace

doctest::String toString(const Resources& resources) {
  return Format("{%d threads, %d kernel handles, %d GDI objects, %d heap blocks}",
                resources.threads, resources.kernelHandles, resources.gdiObjects,
                resources.heapBlocks)
      .GetString();
}

Resources CountResources() {
  return {CountThreads(), CountKernelHandles(), CountGdiObjects(), CountHeapBlocks()};
}

int CountThreads() {
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
}

int CountHeapBytes() {
  return SumOverHeap(
      [](const PROCESS_HEAP_ENTRY& block) { return static_cast<int>(block.cbData); });
}

void FillDeviceContextCache() {
  std::vector<HDC> contexts(100);
  // All are held at once, because one released early could be handed out again and the cache would
  // stay small.
  for (HDC& dc : contexts) dc = GetDC(nullptr);
  for (HDC dc : contexts) ReleaseDC(nullptr, dc);
}

Resources LeaksOf(const std::function<void()>& work, int rounds) {
  work();
  PumpMessages();
  // A thread's first wait for messages gives it a handle for good.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  const Resources before = CountResources();
  // Leaks add up over the rounds: one block lost in each of 3 rounds is reported as 3 heap blocks.
  for (int round = 0; round < rounds; ++round) work();

  const bool clean = WaitUntil([&before] { return GrowthSince(before) == kNoLeaks; }, kSettleMs);
  // Counts afresh, so the result can differ slightly from the last one polled.
  return clean ? kNoLeaks : GrowthSince(before);
}

}  // namespace test
