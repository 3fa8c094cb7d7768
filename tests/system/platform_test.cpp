#include "qvavmod/system/platform.h"

#include <doctest/doctest.h>

#include "framework/wnd.h"
#include "qvavmod/gui/window_placement.h"
#include "qvavmod/system/drive_paths.h"
#include "qvavmod/system/fonts.h"
#include "qvavmod/system/product_mutex.h"
#include "qvavmod/system/user_rights.h"
#include "tests/support/english_texts.h"
#include "tests/support/import_patch.h"
#include "tests/support/leaks.h"
#include "tests/support/pretence.h"
#include "tests/support/printing.h"
#include "tests/support/temp_folder.h"

namespace {

SC_HANDLE WINAPI RefuseServiceManager(const char*, const char*, DWORD) { return nullptr; }

// A list that outgrows the first buffer, with one group in it.
template <WELL_KNOWN_SID_TYPE Group>
BOOL WINAPI ReportGroup(HANDLE, TOKEN_INFORMATION_CLASS, void* buffer, DWORD size, DWORD* needed) {
  *needed = 3000;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  if (size < *needed) return FALSE;
  auto* groups = static_cast<TOKEN_GROUPS*>(buffer);
  *groups = {1, {{groups + 1, SE_GROUP_USE_FOR_DENY_ONLY}}};
  DWORD sidSize = SECURITY_MAX_SID_SIZE;
  return CreateWellKnownSid(Group, nullptr, groups + 1, &sidSize);
}

// Answers only a request of the plain record's size, as Windows 95 and NT 4 do.
template <DWORD Platform, DWORD Major>
BOOL WINAPI DescribeVersion(OSVERSIONINFOA* version) {
  if (version->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
  version->dwPlatformId = Platform;
  version->dwMajorVersion = Major;
  return TRUE;
}

BOOL WINAPI RefuseVersion(OSVERSIONINFOA* /*version*/) { return FALSE; }

}  // namespace

TEST_CASE("Windows 2000 and later are told apart by the platform and the major version") {
  static_assert(sizeof(OSVERSIONINFOA) == 148);
  const struct {
    const char* system;
    BOOL(WINAPI* describe)(OSVERSIONINFOA*);
    bool answer;
  } cases[] = {
      {"Windows 98", DescribeVersion<VER_PLATFORM_WIN32_WINDOWS, 4>, false},
      {"Windows NT 4.0", DescribeVersion<VER_PLATFORM_WIN32_NT, 4>, false},
      {"Windows 2000", DescribeVersion<VER_PLATFORM_WIN32_NT, 5>, true},
      {"Windows 7", DescribeVersion<VER_PLATFORM_WIN32_NT, 6>, true},
      {"no answer", RefuseVersion, false},
  };
  for (const auto& c : cases) {
    CAPTURE(CString(c.system));
    const test::ImportPatch version("GetVersionExA", c.describe);
    CHECK(IsWindows2000OrLater() == c.answer);
    CHECK(IsWindowsNt5OrLater() == c.answer);
  }
}

TEST_CASE("sessions are known from Windows 2000 on") {
  DWORD session = 99;
  CHECK(GetProcessSessionId(GetCurrentProcessId(), &session));
  CHECK(GetActiveConsoleSessionId() == static_cast<int32_t>(session));
  CHECK(RegisterSessionNotification(GetDesktopWindow(), 0));
  CHECK_FALSE(IsRemoteSession());

  const test::PretendNt4 nt4;
  CHECK_FALSE(GetProcessSessionId(GetCurrentProcessId(), &session));
  CHECK(GetActiveConsoleSessionId() == -1);
  CHECK_FALSE(RegisterSessionNotification(GetDesktopWindow(), 0));
}

TEST_CASE("a product mutex is global from Windows 2000 on, and says when it existed") {
  const ProductMutex first = CreateProductMutex("mutex_test");
  CHECK_FALSE(first.AlreadyExisted());
  CHECK(ReleaseMutex(first.handle.Get()));
  CHECK(KernelHandle(OpenMutexA(SYNCHRONIZE, FALSE, "Global\\mutex_test")));
  CHECK(CreateProductMutex("mutex_test").AlreadyExisted());
  DWORD flags = 0;
  GetHandleInformation(first.handle.Get(), &flags);
  CHECK(flags == HANDLE_FLAG_INHERIT);

  const test::PretendNt4 nt4;
  const ProductMutex plain = CreateProductMutex("mutex_test");
  CHECK_FALSE(plain.AlreadyExisted());
  CHECK(KernelHandle(OpenMutexA(SYNCHRONIZE, FALSE, "mutex_test")));
}

TEST_CASE("rights follow the token and the service manager, except on Windows 9x") {
  CHECK(CanManageServices());
  CHECK(test::LeaksOf([] { CHECK(IsAdministratorsGroupMember()); }) == test::kNoLeaks);
  {
    const test::ImportPatch token("GetTokenInformation", ReportGroup<WinBuiltinAdministratorsSid>);
    CHECK(IsAdministratorsGroupMember());
  }
  const test::ImportPatch token("GetTokenInformation", ReportGroup<WinBuiltinUsersSid>);
  const test::ImportPatch services("OpenSCManagerA", RefuseServiceManager);
  CHECK_FALSE(IsAdministratorsGroupMember());
  CHECK_FALSE(CanManageServices());

  const test::PretendWindows98 windows98;
  CHECK(IsAdministratorsGroupMember());
  CHECK(CanManageServices());
}

TEST_CASE("a language chooses its code page and character set") {
  CHECK(CodePageForLanguage("JPN") == 932);
  CHECK(CodePageForLanguage("deu") == 1252);
  CHECK(CodePageForLanguage("en") == 0);
  CHECK(ConvertUtf8ToAnsi("\xCE\xB1!", "ell") == "\xE1!");
  CHECK(ConvertUtf8ToAnsi("\xE3\x81\x82", "jpn") == "\x82\xA0");
  CHECK(ConvertUtf8ToAnsi("caf\xE9", "ell") == "caf\xE9");

  CHECK(FontExists("Tahoma"));
  CHECK_FALSE(FontExists("No Such Face"));
  CHECK(GetCharsetForUILanguage() == DEFAULT_CHARSET);
  const test::ScopedLanguage polish("Plk");
  CHECK(GetCharsetForUILanguage() == EASTEUROPE_CHARSET);
}

TEST_CASE("paths are told apart by their drive") {
  const test::TempFolder folder;
  CHECK(GetPathDriveType("A:file") == DRIVE_REMOVABLE);
  CHECK(GetPathDriveType("file") == DRIVE_UNKNOWN);
  CHECK(IsNetworkPath("\\\\server\\share"));
  CHECK(IsNetworkPath("W:\\file"));
  CHECK_FALSE(IsNetworkPath(folder.Path()));
  CHECK(IsPathPresent(folder.Path()));
  CHECK_FALSE(IsPathPresent(folder.PathOf("absent\\file")));
}

TEST_CASE("controls are placed in their parent's client area and keep their size") {
  CWnd parent;
  CWnd control;
  CWnd reference;
  REQUIRE(parent.CreateEx(0, "static", "", WS_POPUP, {50, 60, 350, 260}, {}));
  REQUIRE(control.CreateEx(0, "static", "", WS_CHILD, {10, 20, 50, 40}, parent));
  REQUIRE(reference.CreateEx(0, "static", "", WS_CHILD, {100, 0, 120, 10}, parent));

  CHECK(AlignWindowRight(control, parent, 1, 5));
  CHECK(control.GetRect() == CRect(10, 20, 50, 40));
  CHECK(AlignWindowRight(control, parent, 0, 5));
  CHECK(control.GetRect() == CRect(255, 20, 295, 40));
  CHECK_FALSE(PlaceWindowLeftOf(parent, control, reference, 1, 61));
  CHECK(PlaceWindowLeftOf(parent, control, reference, 1, 60));
  CHECK(MoveWindowUp(control, 3));
  CHECK(MoveWindowRight(control, 2));
  CHECK(control.GetRect() == CRect(2, 17, 42, 37));
  CHECK_FALSE(MoveWindowUp({}, 3));
}
