#include "qvavmod/system/installation.h"

#include <string>

#include <doctest/doctest.h>

#include "qvavmod/core/application.h"
#include "qvavmod/system/file_tests.h"
#include "qvavmod/system/help.h"
#include "standins/services/installation.h"
#include "tests/support/printing.h"
#include "tests/support/private_registry.h"
#include "tests/support/shell_spy.h"
#include "tests/support/temp_folder.h"

using standin::kAntiVirusKey;
using standin::kGuiKey;

TEST_CASE("an installation folder is given whole and terminated, or not at all") {
  const test::PrivateRegistry registry;
  char buffer[6] = "#####";
  CHECK_FALSE(GetAVInstallDir(buffer, sizeof buffer));
  CHECK(GetAVFilePath("tool.exe") == "");

  registry.SetBytes(kAntiVirusKey, "InstallationDirectory", REG_BINARY, "C:\\av");
  CHECK(GetAVInstallDir(buffer, sizeof buffer));
  CHECK(CString(buffer) == "C:\\av");
  CHECK(GetAVFilePath("tool.exe") == "C:\\av\\tool.exe");
  CHECK_FALSE(GetAVInstallDir(buffer, sizeof buffer - 1));
  CHECK(CString(buffer) == "");
  CHECK_FALSE(GetGUIInstallDir(buffer, sizeof buffer));
}

TEST_CASE("the installation's switches are bit 0 of their values") {
  const test::PrivateRegistry registry;
  CHECK_FALSE(IsAVPExtFlagSet());
  CHECK_FALSE(IsQuarantineFlagSet());
  for (const DWORD flags : {2, 3}) {
    registry.SetNumber(kAntiVirusKey, "AVPExtFlags", flags);
    registry.SetNumber(kAntiVirusKey, "QuarantineFlags", flags ^ 1);
    CHECK(IsAVPExtFlagSet() == (flags == 3));
    CHECK(IsQuarantineFlagSet() == (flags == 2));
  }
}

TEST_CASE("help starts the viewer of the GUI folder and no other") {
  const test::PrivateRegistry registry;
  const test::ShellSpy shell;
  LaunchGUIHelp(kUserHelp, help_topic::kScan);
  registry.SetText(kGuiKey, "InstallationDirectory", "");
  LaunchGUIHelp(kUserHelp, help_topic::kScan);
  CHECK(shell.Requests().empty());

  registry.SetText(kGuiKey, "InstallationDirectory", "C:\\gui\\");
  LaunchGUIHelp(kUserHelp, help_topic::kScan);
  LaunchGUIHelp(kUserHelp, std::string(400, 'x'));
  CQvavmodApp::GetInstance().SendCommand(ID_HELP);
  const auto requests = shell.Requests();
  REQUIRE(requests.size() == 3);
  CHECK(requests[0].target == "C:\\gui\\qvhelp.exe");
  CHECK(requests[0].parameters == "user IDHELP_DIA_SCW_SCAN");
  CHECK(requests[0].showCommand == SW_SHOW);
  CHECK(requests[1].parameters.GetLength() == 269);
  CHECK(requests[2].parameters == "user IDHELP_DIA_UPDREM");
}

TEST_CASE("the file tests tell files, folders and drives apart") {
  const test::TempFolder folder;
  const struct {
    CString path;
    bool directory;
    bool exists;
  } cases[] = {
      {folder.AddFile("file"), false, true},
      {folder.Path(), true, true},
      {folder.PathOf("absent"), false, false},
      {"C:", true, true},
      {"c:\\", true, true},
      {"Q:", false, false},
      {"\\\\server\\share", true, true},
      {"", false, false},
  };
  for (const auto& each : cases) {
    CAPTURE(each.path);
    CHECK(IsValidDirectory(each.path) == each.directory);
    CHECK(PathExists(each.path) == each.exists);
  }

  char buffer[8];
  CutAtColon("name:a:b", buffer);
  CHECK(CString(buffer) == "name");
  CutAtColon("name", buffer);
  CHECK(CString(buffer) == "");
}
