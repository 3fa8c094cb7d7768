// For its lifetime, leads a module's calls of one imported function to another function.
#pragma once

#include "framework/library.h"

namespace test {

class [[nodiscard]] ImportPatch {
 public:
  // `module` must import `name`, and stay loaded for as long as the patch lives.
  template <typename Function>
  ImportPatch(const char* name, Function* replacement, HMODULE module = GetOwnModule())
      : slot(FindSlot(module, name)), original(Exchange(reinterpret_cast<void*>(replacement))) {}
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  ~ImportPatch() { Exchange(original); }

 private:
  static void** FindSlot(HMODULE module, const char* name);
  void* Exchange(void* function);

  void** slot;
  void* original;
};

}  // namespace test
