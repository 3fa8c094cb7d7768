// For its lifetime, notes the faults that would otherwise pass unseen: an exception that the module
// has swallowed, and a hardware fault, which Wine forgives inside a window procedure. One at a
// time.
#pragma once

#include <cstdint>

#include "framework/win32.h"
#include "tests/support/import_patch.h"

namespace test {

class FaultWatch {
 public:
  // `module` must stay loaded for as long as the watch lives. Its debugger lines go no further.
  explicit FaultWatch(HMODULE module);
  FaultWatch(const FaultWatch&) = delete;
  FaultWatch& operator=(const FaultWatch&) = delete;
  ~FaultWatch();

  // On any thread so far. Each is also printed at once, since it may end the process.
  [[nodiscard]] int Count() const;
  // No faults: the records that the module has refused to decode.
  [[nodiscard]] uint32_t DroppedRecords() const;

 private:
  ImportPatch debugLines;
  void* handler;
};

}  // namespace test
