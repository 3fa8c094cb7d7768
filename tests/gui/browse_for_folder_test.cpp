/*
 * Drives the modal folder dialog from outside: a worker thread sits in Browse() while the test
 * thread finds the dialog, picks a folder or cancels, and then joins the worker. The result and
 * the path are read only after that join. Several tests use folder names that the ANSI code page
 * cannot hold, where a careless conversion could name a different folder.
 */
#include "qvavmod/gui/browse_for_folder.h"

#include <doctest/doctest.h>

#include <atomic>

#include <shlobj.h>

#include "framework/multibyte.h"
#include "framework/path.h"
#include "framework/worker_thread.h"
#include "tests/support/controls.h"
#include "tests/support/folder_browser.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

// The thread is declared last and so destroyed first, while the browser and the flag that its
// function uses still exist.
struct Fixture {
  HWND Open() {
    // Browse() blocks until the dialog closes, so it cannot run on the test's own thread.
    REQUIRE(thread.Start([this] { chosen = browser.Browse(); }));
    return test::WaitForWindowHolding(IDOK);
  }

  void Choose(const std::wstring& path) {
    Open();
    test::PickFolder(path);
    REQUIRE(thread.Join(test::kPatienceMs));
    REQUIRE(chosen);
  }

  test::TempFolder folder;
  CBrowseForFolder browser;
  std::atomic<bool> chosen = false;
  WorkerThread thread;
};

}  // namespace

TEST_CASE_FIXTURE(Fixture, "folder browser: gives the chosen folder's path") {
  const CString wanted = folder.AddFolder("Letters");
  Choose(ToWide(wanted));
  CAPTURE(browser.GetPath());
  CHECK(browser.GetPath().EqualsNoCase(wanted));
  CHECK_FALSE(browser.BringToForeground());
}

TEST_CASE_FIXTURE(Fixture,
                  "folder browser: a name outside the code page never names another folder") {
  const CString lookAlike = folder.AddFolder("data");
  // In a Western code page the first character is commonly replaced by a plain "a", which would
  // yield the existing folder "data". The second has no look-alike there and becomes "?".
  for (const wchar_t* name : {L"\\d\u0101ta", L"\\d\u4e2dta"}) {
    const std::wstring wanted = ToWide(folder.Path()) + name;
    REQUIRE(CreateDirectoryW(wanted.c_str(), nullptr) != FALSE);
    Choose(wanted);
    CAPTURE(browser.GetPath());
    CHECK_FALSE(browser.GetPath().EqualsNoCase(lookAlike));
    CHECK((browser.GetPath().Contains('?') || test::Exists(browser.GetPath())));
    RemoveDirectoryW(wanted.c_str());
  }
}

TEST_CASE_FIXTURE(Fixture,
                  "folder browser: a look-alike is noticed beside a character that has none") {
  const std::wstring parent = ToWide(folder.Path()) + L"\\d\u0101ta";
  const std::wstring wanted = parent + L"\\\u4e2d";
  REQUIRE(CreateDirectoryW(parent.c_str(), nullptr) != FALSE);
  REQUIRE(CreateDirectoryW(wanted.c_str(), nullptr) != FALSE);
  // This folder exists only inside the wanted one, so finding it through the returned path proves
  // that the path leads there.
  const std::wstring mark = wanted + L"\\mark";
  REQUIRE(CreateDirectoryW(mark.c_str(), nullptr) != FALSE);
  Choose(wanted);
  CAPTURE(browser.GetPath());
  CHECK(test::Exists(JoinPath(browser.GetPath(), "mark")));
  // The innermost folder goes first, since RemoveDirectoryW removes only empty ones.
  for (const std::wstring& made : {mark, wanted, parent}) RemoveDirectoryW(made.c_str());
}

TEST_CASE_FIXTURE(Fixture, "folder browser: only a folder with a path can be confirmed") {
  HWND dialog = Open();
  Window(dialog).Send(BFFM_SETSELECTIONW, TRUE, L"C:\\");
  CHECK(test::IsEnabled(dialog, IDOK));
  const wchar_t* myComputer = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
  Window(dialog).Send(BFFM_SETSELECTIONW, TRUE, myComputer);
  CHECK_FALSE(test::IsEnabled(dialog, IDOK));
  test::PostClick(dialog, IDCANCEL);
  REQUIRE(thread.Join(test::kPatienceMs));
  CHECK_FALSE(chosen);
}

TEST_CASE_FIXTURE(Fixture, "folder browser: ends without a folder when its thread is stopped") {
  browser.SetRootFolder(folder.Path());
  Open();
  // Nobody closes the dialog here, so stopping the thread has to end it within the given time.
  CHECK(thread.Stop(test::kPatienceMs));
  CHECK_FALSE(chosen);
}

TEST_CASE_FIXTURE(Fixture, "folder browser: a missing root shows no dialog") {
  browser.SetRootFolder(folder.PathOf("missing"));
  // Called on the test's own thread: a dialog that did appear would block the test.
  CHECK_FALSE(browser.Browse());
}
