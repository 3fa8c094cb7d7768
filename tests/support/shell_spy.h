// For its lifetime, records what a module asks the shell to open, and opens nothing. One at a time.
#pragma once

#include <vector>

#include "framework/cstring.h"
#include "framework/library.h"
#include "tests/support/import_patch.h"

namespace test {

struct ShellRequest {
  CString verb;
  CString target;
  CString parameters;
  int showCommand = 0;
  HWND owner = nullptr;
};

class ShellSpy {
 public:
  // `module` must stay loaded for as long as the spy lives.
  explicit ShellSpy(HMODULE module = GetOwnModule());

  // Those made so far, by any thread.
  [[nodiscard]] std::vector<ShellRequest> Requests() const;

 private:
  ImportPatch patch;
};

}  // namespace test
