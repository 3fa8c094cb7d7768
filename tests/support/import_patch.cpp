/*
 * Finds the pointer in a loaded module's import address table that its calls of a named function
 * go through, and swaps it. FindSlot walks the module's headers in memory, and Exchange serves
 * both ways: it puts the replacement in and returns the former pointer, which the destructor hands
 * to it again.
 */
#include "tests/support/import_patch.h"

#include <cstddef>
#include <string_view>

#include <doctest/doctest.h>

namespace test {
namespace {

template <typename Record>
Record* At(HMODULE module, DWORD offset) {
  return reinterpret_cast<Record*>(reinterpret_cast<std::byte*>(module) + offset);
}

}  // namespace

void** ImportPatch::FindSlot(HMODULE module, const char* name) {
  const auto* headers = At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
  const DWORD imports =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name != 0;
       ++library) {
    void** slot = At<void*>(module, library->FirstThunk);
    // The two tables run in step. The loader overwrites the first thunks with addresses, so the
    // names are read from the original ones.
    for (auto* entry = At<DWORD>(module, library->OriginalFirstThunk); *entry != 0;
         ++entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL32(*entry)) continue;
      const char* imported = At<char>(module, *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name));
      if (std::string_view(imported) == name) return slot;
    }
  }
  FAIL("the module does not import ", std::string_view(name));
  return nullptr;
}

void* ImportPatch::Exchange(void* function) {
  DWORD protection = 0;
  // The table's page may be read-only, so it is made writable just for the swap.
  VirtualProtect(static_cast<void*>(slot), sizeof *slot, PAGE_READWRITE, &protection);
  void* previous = InterlockedExchangePointer(slot, function);
  VirtualProtect(static_cast<void*>(slot), sizeof *slot, protection, &protection);
  return previous;
}

}  // namespace test
