#include "qvavmod/system/product_programs.h"

#include <string>

#include "framework/handles.h"
#include "framework/library.h"
#include "framework/path.h"
#include "qvavmod/system/product_info.h"
#include "qvavmod/system/shell.h"

INT_PTR ShellOpenGuiFile(const CString& fileName, const CString& parameters) {
  const CString folder = GetGuiInstallationDirectory();
  if (folder.IsEmpty()) return 0;
  return OpenWithShellForResult(JoinPath(folder, fileName), {.parameters = parameters});
}

bool LaunchGuiExecutable(const CString& fileName, const CString& arguments, bool hidden,
                         bool wait) {
  const CString folder = GetGuiInstallationDirectory();
  if (folder.IsEmpty()) return false;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  std::string commandLine(arguments);
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(JoinPath(folder, fileName).GetString(), commandLine.data(), nullptr, nullptr,
                      FALSE, 0, nullptr, nullptr, &startup, &started)) {
    return false;
  }
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);
  if (wait) WaitForInputIdle(process.Get(), INFINITE);
  return true;
}

bool LaunchPostInstall() {
  return LaunchGuiExecutable("INSTMGRUI.EXE", "/tPostInstall", /*hidden=*/true, /*wait=*/false);
}

void LaunchHelp(const CString& firstParameter, const CString& secondParameter) {
  const CString folder = FolderOf(GetModulePath(GetOwnModule()));
  if (folder.IsEmpty()) return;
  OpenWithShell(JoinPath(folder, kHelpViewer),
                {.parameters = firstParameter + " " + secondParameter, .showCommand = SW_SHOW});
}
