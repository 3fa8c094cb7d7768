/*
 * Checks how files and folders are handed to the Windows shell, how text is escaped for an
 * address, and how long paths are shortened for display. The opening tests mix real launches with
 * a spy that records requests, so a refusal can be told from a request that failed. The path tests
 * write into a hidden label and read back what it then holds.
 */
#include "qvavmod/system/shell.h"

#include <string>

#include <doctest/doctest.h>

#include "framework/gdi.h"
#include "framework/wnd.h"
#include "qvavmod/gui/shell_paths.h"
#include "tests/support/launches.h"
#include "tests/support/pretence.h"
#include "tests/support/printing.h"
#include "tests/support/shell_spy.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kLabel = 100;

struct PathLabel {
  explicit PathLabel(int width) {
    REQUIRE(dialog.CreateEx(0, "static", "", WS_POPUP, {0, 0, 5000, 50}, {}));
    REQUIRE(label.CreateEx(0, "static", "", WS_CHILD, {0, 0, width, 20}, dialog, kLabel));
  }

  CString Show(const ShellPaths& paths, const CString& path) const {
    paths.ShowPath(dialog, kLabel, path);
    return label.GetText();
  }

  CWnd dialog;
  CWnd label;
};

// Gives 2 + 10 * depth characters, so FolderOfDepth(2) is "C:\subfolder\subfolder", without a
// closing backslash.
CString FolderOfDepth(int depth) {
  CString folder = "C:";
  for (int level = 0; level < depth; ++level) folder += "\\subfolder";
  return folder;
}

}  // namespace

TEST_CASE("the shell reports a target that it cannot open") {
  const test::TempFolder folder;
  CHECK_FALSE(OpenWithShell(""));
  CHECK_FALSE(OpenWithShell(folder.PathOf("absent.exe")));
  CHECK(OpenWithShell(R"(C:\windows\system32\cmd.exe)", {"/c exit", SW_HIDE}));
}

TEST_CASE("opening a folder never opens a file or a program of its name") {
  const test::TempFolder folder;
  const test::ShellSpy shell;
  const CString program = folder.AddFile("sample.exe");
  // No folder named "sample" exists yet, so PathOf("sample") has just sample.exe to be confused
  // with. The folder is added after the loop for that reason.
  for (const CString& path : {program, program + "\\", folder.PathOf("sample"), CString(),
                              CString("."), CString("http://host.example")}) {
    CAPTURE(path);
    CHECK_FALSE(OpenExistingFolder(path));
  }
  CHECK(shell.Requests().empty());

  CHECK(OpenExistingFolder(folder.AddFolder("sample")));
  // A bare "C:" means the current folder of that drive, hence the request must name "C:\".
  CHECK(OpenExistingFolder("C:"));
  CHECK(shell.Requests().at(0).target == folder.PathOf("sample\\"));
  CHECK(shell.Requests().at(1).target == "C:\\");
}

TEST_CASE("a folder reaches the program that shows folders") {
  const test::TempFolder folder;
  const test::Launches launches;
  // The program differs from the folder by its extension alone and has a space in its name, so a
  // loosely passed path could start it instead.
  folder.AddFile("my sample.exe");
  CHECK(OpenExistingFolder(folder.AddFolder("my sample")));
  CHECK(launches.WaitFor(standin::kViewer).StartsWith(folder.PathOf("my sample")));
}

TEST_CASE("percent-encoding leaves nothing that could change an address") {
  CHECK(PercentEncode("Az09-._~") == "Az09-._~");
  CHECK(PercentEncode("W32/a b&c=%#\"\n\xE9") == "W32%2Fa%20b%26c%3D%25%23%22%0A%E9");
}

TEST_CASE("the shell's path functions keep the file name of a path of any length") {
  const ShellPaths paths;
  REQUIRE(paths.IsCurrent());
  const PathLabel narrow(200);
  const PathLabel wide(5000);
  CHECK(narrow.Show(paths, "C:\\a.exe") == "C:\\a.exe");
  // The root keeps its backslash, while the deeper folders below lose theirs.
  CHECK(paths.RemoveFileSpec("C:\\a.exe") == "C:\\");

  // With "\ab.exe" the path has 10 * depth + 9 characters. Depth 25 gives 259, the most that fits
  // in MAX_PATH with its terminator, and depth 26 gives 269, the first that does not.
  for (const int depth : {10, 25, 26, 100}) {
    CAPTURE(depth);
    const CString path = FolderOfDepth(depth) + "\\ab.exe";
    CHECK(paths.FindFileName(path) == "ab.exe");
    CHECK(paths.RemoveFileSpec(path) == FolderOfDepth(depth));
    CHECK(narrow.Show(paths, path).Contains("...\\ab.exe"));
    CHECK(MeasureText(CClientDC(nullptr), narrow.label.GetText()).cx <= 200);
    CHECK(wide.Show(paths, path).Contains("\\ab.exe"));
    CHECK(paths.CompactPath(CClientDC(nullptr), path, 200).value_or("").Contains("...\\ab.exe"));
  }
  CHECK(narrow.Show(paths, std::string(1000, 'x')).Contains("xxx..."));
  // The middle of a long file name is dropped and its end kept, so the real extension after ".doc"
  // stays visible.
  const CString longName = narrow.Show(paths, "C:\\dir\\" + std::string(100, 'x') + "(2).doc.exe");
  CHECK(longName.Contains("x...x"));
  CHECK(std::string_view(longName).ends_with("(2).doc.exe"));
}

TEST_CASE("without the shell's path functions a path is shown whole") {
  const PathLabel narrow(200);
  // Must stand before ShellPaths is built, so that the pretence covers its construction as well as
  // the calls.
  const test::PretendNoLibraries missing;
  const ShellPaths paths;
  CHECK(narrow.Show(paths, FolderOfDepth(10)) == FolderOfDepth(10));
  CHECK_FALSE(paths.FindFileName("C:\\a.exe"));
  CHECK_FALSE(paths.IsDirectory("C:\\"));
}
