#include "tests/support/launches.h"

#include <doctest/doctest.h>

#include "framework/format.h"
#include "framework/path.h"
#include "tests/support/wait.h"

namespace test {

// The name is never used twice, so a tool that an earlier test started late cannot write here.
Launches::Launches() : folder(temp.AddFolder(Format("launches%u", GetTickCount()))) {
  SetEnvironmentVariableA(standin::kLaunchFolderVariable, folder.GetString());
}

Launches::~Launches() { SetEnvironmentVariableA(standin::kLaunchFolderVariable, nullptr); }

std::vector<CString> Launches::Of(const char* tool) const {
  CString log = ReadWholeFile(FileOf(tool, standin::kLogExtension)).value_or("");
  std::vector<CString> launches;
  // Only lines that have their newline count, so a launch that is still being written is left for
  // the next look: "a\nb" gives just "a".
  for (int end = log.Find('\n'); end != CString::kNotFound; end = log.Find('\n')) {
    launches.push_back(log.Left(end));
    log = log.Mid(end + 1);
  }
  return launches;
}

CString Launches::WaitFor(const char* tool, size_t nth) const {
  if (!WaitUntil([&] { return Of(tool).size() >= nth; })) {
    FAIL("launch ", nth, " of ", std::string(tool), " did not come");
  }
  return Of(tool).at(nth - 1);
}

void Launches::SetExitCode(const char* tool, int code) const {
  WriteWholeFile(FileOf(tool, standin::kExitCodeExtension), Format("%d", code));
}

void Launches::Hold(const char* tool) const {
  WriteWholeFile(FileOf(tool, standin::kHoldExtension), "");
}

void Launches::Release(const char* tool) const {
  DeleteFileA(FileOf(tool, standin::kHoldExtension).GetString());
}

CString Launches::FileOf(const char* tool, const char* extension) const {
  return JoinPath(folder, tool) + extension;
}

}  // namespace test
