/*
 * Lets a test observe and steer a launched tool through files: ReportLaunch writes the log line
 * first, then obeys the other files. ShowLaunch turns to a message box when no launch folder is
 * named.
 */
#include "standins/services/launch_log.h"

#include <array>
#include <cstdlib>

#include "framework/format.h"
#include "framework/handles.h"
#include "framework/path.h"
#include "standins/services/files.h"

namespace standin {
namespace {

constexpr DWORD kHoldPollMs = 20;

// A missing variable leaves the zeroed buffer untouched, so the result is empty and IsUnderTest
// gives false.
CString LaunchFolder() {
  std::array<char, MAX_PATH> folder{};
  GetEnvironmentVariableA(kLaunchFolderVariable, folder.data(), folder.size());
  return folder.data();
}

// One write, so that tools which run at the same time do not mix their lines.
void AppendLine(const CString& path, const CString& text) {
  const KernelHandle file(CreateFileA(path.GetString(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                                      nullptr));
  const CString line = text + "\n";
  DWORD written = 0;
  WriteFile(file.Get(), line.GetString(), static_cast<DWORD>(line.GetLength()), &written, nullptr);
}

}  // namespace

bool IsUnderTest() { return !LaunchFolder().IsEmpty(); }

int ReportLaunch(const char* tool, const CString& arguments) {
  const CString stem = JoinPath(LaunchFolder(), tool);
  AppendLine(stem + kLogExtension, arguments);
  // Polled after the log is written, so a test can see the launch while the tool is still held.
  while (GetFileAttributesA((stem + kHoldExtension).GetString()) != INVALID_FILE_ATTRIBUTES) {
    Sleep(kHoldPollMs);
  }
  // Read only once the hold is gone, so a test may still choose the code during the hold. Without
  // a readable file the code is 0.
  return std::atoi(ReadFileStart(stem + kExitCodeExtension).value_or("0").c_str());
}

int ShowLaunch(const char* tool, const char* title, const char* lead, const CString& arguments) {
  if (IsUnderTest()) return ReportLaunch(tool, arguments);
  MessageBoxA(nullptr, Format("%s\n\n%s", lead, arguments).GetString(), title,
              MB_ICONINFORMATION | MB_SETFOREGROUND);
  return 0;
}

}  // namespace standin
