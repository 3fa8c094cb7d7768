#include "qvavmod/system/registry.h"

#include <string>
#include <vector>

#include <doctest/doctest.h>

#include "framework/path.h"
#include "qvavmod/system/product_info.h"
#include "qvavmod/system/product_programs.h"
#include "qvavmod/system/ui_modes.h"
#include "tests/support/import_patch.h"
#include "tests/support/leaks.h"
#include "tests/support/printing.h"
#include "tests/support/private_registry.h"
#include "tests/support/shell_spy.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace {

const HKEY kRoot = HKEY_LOCAL_MACHINE;

CString ProductKey(const char* name) { return JoinPath(R"(Software\Vantrell\Quorvane)", name); }

LONG WINAPI DenyAccess(HKEY, const char*, DWORD, REGSAM, HKEY*) { return ERROR_ACCESS_DENIED; }

}  // namespace

TEST_CASE("registry values read back whole, and missing ones give the default") {
  const test::PrivateRegistry registry;
  for (const size_t length : {0, 259, 260, 261, 1000}) {
    const std::string text(length, 'x');
    REQUIRE(RegSetString(kRoot, "Key\\A", "text", text));
    registry.SetBytes("Key\\A", "unterminated", REG_BINARY, text);
    CHECK(RegGetString(kRoot, "Key\\A", "text", "default") == text);
    CHECK(RegGetString(kRoot, "Key\\A", "unterminated", "default") == text);
  }
  const uint32_t number = 0x80000001;
  REQUIRE(RegSetDword(kRoot, "Key\\B", "number", &number));
  CHECK(RegGetDword(kRoot, "Key\\B", "number", 7) == number);
  CHECK(RegGetDword(kRoot, "Key\\A", "text", 7) == 7);

  std::vector<CString> names{"old"};
  RegEnumSubkeys(kRoot, "Key", names);
  CHECK(names == std::vector<CString>{"A", "B"});

  CHECK(test::LeaksOf([] {
          for (const char* key : {"Key", "Absent"}) {
            CHECK(RegGetDword(kRoot, key, "absent", 7) == 7);
            CHECK(RegGetString(kRoot, key, "absent", "default") == "default");
            CHECK_FALSE(RegValueExists(kRoot, key, "absent"));
          }
        }) == test::kNoLeaks);
}

TEST_CASE("removing a registry value fails when its key cannot be opened") {
  const test::PrivateRegistry registry;
  registry.SetText("Key", "value", "text");
  {
    const test::ImportPatch denied("RegOpenKeyExA", DenyAccess);
    CHECK(RegRemoveValue(kRoot, "Key", "value") == ERROR_ACCESS_DENIED);
  }
  CHECK(RegValueExists(kRoot, "Key", "value"));
  CHECK(RegRemoveValue(kRoot, "Key", "value") == ERROR_SUCCESS);
  CHECK(RegRemoveValue(kRoot, "Key", "value") == ERROR_FILE_NOT_FOUND);
  CHECK(RegRemoveValue(kRoot, "Absent", "value") == ERROR_SUCCESS);
}

TEST_CASE("component versions compare as text, and modes match by substring") {
  const test::PrivateRegistry registry;
  const struct {
    const char* version;
    bool atLeast500, atLeast540, atLeast700;
  } cases[] = {{"", false, false, false},     {"4.99", false, false, false},
               {"4.1.2", true, false, false}, {"5.40", true, true, false},
               {"5.5", true, true, false},    {"7.00", true, true, true},
               {"10.00", true, false, false}};
  for (const auto& each : cases) {
    CAPTURE(CString(each.version));
    registry.SetText(ProductKey("QVPC"), "CurrentVersion", each.version);
    registry.SetText(ProductKey("Netbarrow"), "CurrentVersion", each.version);
    CHECK(IsQVPCInstalled() == (*each.version != '\0'));
    CHECK(IsQVPCVersionAtLeast500() == each.atLeast500);
    CHECK(IsNetbarrowVersionAtLeast540() == each.atLeast540);
    CHECK(IsQVPCVersionAtLeast700() == each.atLeast700);
  }

  registry.SetText(ProductKey("Quorvane GUI"), "Modes",
                   "SettingsLockedMode,PolicyManagerMode,inamode");
  CHECK(IsSettingsLockedMode());
  CHECK(IsPolicyManagerMode());
  CHECK_FALSE(IsInaMode());
  CHECK_FALSE(IsModeEnabled(nullptr));
}

TEST_CASE("the help folder is the language's when that help is installed") {
  const test::PrivateRegistry registry;
  const test::TempFolder root;
  registry.SetText(R"(Software\Vantrell\Quorvane)", "InstallationRootDirectory", root.Path());
  registry.SetText(ProductKey("Help"), "InstallationDirectory", "C:\\english");
  root.AddFile(R"(Localization\fin\Help\index.html)");
  root.AddFile(R"(Localization\eng\Help\index.html)");
  root.AddFolder(R"(Localization\deu\Help)");

  const auto folderFor = [&](const char* language) {
    registry.SetText(ProductKey("Quorvane GUI"), "Lang", language);
    return GetHelpDirectory();
  };
  CHECK(folderFor("FIN") == root.PathOf(R"(Localization\fin\Help)"));
  CHECK(folderFor("ENG") == "C:\\english\\Help");
  CHECK(folderFor("DEU") == "C:\\english\\Help");
}

TEST_CASE("the uninstall command needs an application id and its version") {
  const test::PrivateRegistry registry;
  registry.SetText(R"(Software\BackWeb\BackWeb-Client\Applications\77\General)", "Version", "6.3");
  CHECK(GetBackWebUninstallCommand("") == "");
  registry.SetText(R"(Software\Quorvane\BackWeb)", "BwAppId", "77");
  CHECK(GetBackWebUninstallCommand("").EqualsNoCase(R"(C:\windows\BWUnin-6.3.exe -AppId 77)"));
  CHECK(GetBackWebUninstallCommand("78") == "");
}

TEST_CASE("the GUI's programs are started from its folder or not at all") {
  const test::PrivateRegistry registry;
  const test::TempFolder folder;
  const test::ShellSpy shell;
  const CString makeFolder = CString("cmd /c mkdir ") + folder.PathOf("made");
  CHECK(ShellOpenGuiFile("readme.txt", "") == 0);
  CHECK_FALSE(LaunchGuiExecutable("cmd.exe", makeFolder, true, false));
  CHECK(shell.Requests().empty());

  registry.SetText(ProductKey("Quorvane GUI"), "InstallationDirectory", R"(C:\windows\system32)");
  CHECK(ShellOpenGuiFile("readme.txt", "-a") > 32);
  CHECK(shell.Requests().at(0).target == R"(C:\windows\system32\readme.txt)");
  CHECK_FALSE(LaunchPostInstall());
  REQUIRE(LaunchGuiExecutable("cmd.exe", makeFolder, true, false));
  CHECK(test::WaitUntil([&] { return test::Exists(folder.PathOf("made")); }));
}
