// While one of these lives, the stand-in tools that this process starts show no window and tell it
// their arguments. Tools are named as in standins/services/launch_log.h. The test's thread uses it.
#pragma once

#include <vector>

#include "framework/cstring.h"
#include "standins/services/launch_log.h"
#include "tests/support/temp_folder.h"

namespace test {

class Launches {
 public:
  Launches();
  Launches(const Launches&) = delete;
  Launches& operator=(const Launches&) = delete;
  ~Launches();

  // The arguments of each launch so far. For the download tool they are its whole command line, for
  // the viewer the path or address without quotes.
  [[nodiscard]] std::vector<CString> Of(const char* tool) const;
  // Those of the n-th launch, counted from 1. Fails the test when it does not come.
  CString WaitFor(const char* tool, size_t nth = 1) const;

  void SetExitCode(const char* tool, int code) const;

  // The tool goes on running until it is released, at the latest when this object goes.
  void Hold(const char* tool) const;
  void Release(const char* tool) const;

 private:
  [[nodiscard]] CString FileOf(const char* tool, const char* extension) const;

  TempFolder temp;
  CString folder;
};

}  // namespace test
