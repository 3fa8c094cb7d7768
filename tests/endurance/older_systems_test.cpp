// The real module where Wine itself reports an older Windows or a double-byte code page.

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

#include "framework/path.h"
#include "framework/scope_guard.h"
#include "tests/support/fault_watch.h"
#include "tests/support/flows.h"
#include "tests/support/shell_spy.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"
#include "tests/support/wizard.h"

namespace {

using namespace standin;
using test::Road;

struct System {
  // Needed beside the version, since Windows 98 and NT 4.0 both report major version 4.
  DWORD platform;
  DWORD majorVersion;
  // Decides what the checks expect of the rootkit menu item, the hidden kind of scan, the mutex's
  // name, the sender of the policy subscription and the greetings to the service.
  bool hasSessions;
};

// Tells only whether the mutex can be opened: one that exists but denies SYNCHRONIZE counts as
// absent, too.
bool MutexExists(const char* name) {
  return static_cast<bool>(KernelHandle(OpenMutexA(SYNCHRONIZE, FALSE, name)));
}

// A page without the report button counts as not ended, as GetDlgItem then gives null and
// IsWindowVisible says no to that.
bool HasEnded(HWND page) { return IsWindowVisible(GetDlgItem(page, IDC_SCAN_SHOW_REPORT)); }

// By order number, which is also the order in which they are added. A menu that lacks any of the
// others may still be being built, or rebuilt, and tells nothing of the rootkit scan's item.
std::vector<int> ExpectedMenu(bool hasSessions) {
  std::vector<int> orders = {kMenuFreeTarget, kMenuHardDisks, kMenuSpyware};
  // The place matters, because the lists are compared in order: the rootkit item comes fourth of
  // six, and without sessions the full check moves up to fourth of five.
  if (hasSessions) orders.push_back(kMenuRootkit);
  orders.insert(orders.end(), {kMenuFullCheck, kMenuFlyer});
  return orders;
}

// Keeps the order in which the session lists the items, unsorted, so that an item in the wrong
// place fails the comparison.
std::vector<int> MenuOrders(const UserSession& session) {
  std::vector<int> orders;
  for (const MenuItem& item : session.Menu()) orders.push_back(item.order);
  return orders;
}

struct OlderSystem : test::ModuleHost {
  void TakeMainRoads(const System& system) {
    OSVERSIONINFOA version{};
    // GetVersionExA fails unless the size is set before the call.
    version.dwOSVersionInfoSize = sizeof version;
    REQUIRE(GetVersionExA(&version));
    // On a wrongly configured Wine the rest would test another system than the case names, so this
    // ends the case before the module starts.
    REQUIRE(version.dwPlatformId == system.platform);
    REQUIRE(version.dwMajorVersion == system.majorVersion);

    // Set up before Start and read after Stop, so that faults during start-up and shutdown count
    // as well.
    const test::FaultWatch watch(Library());
    Start();
    CHECK(test::WaitUntil([&] { return MenuOrders(session) == ExpectedMenu(system.hasSessions); }));
    const CString sender = test::WaitForMessage(policy, MSG_POLICY_SUBSCRIBE).sender;
    // The subscription comes from OID_AV_UI_MODULE itself only where there are no sessions.
    CHECK((sender != OID_AV_UI_MODULE) == system.hasSessions);
    CheckFullCheck(system);
    for (const Road road : {Road::Scan, Road::Alert, Road::Update}) {
      INFO(test::NameOf(road));
      test::Flow flow(*this, road);
      // A road that stops halfway ends the case, since the next road would begin among what it
      // left open.
      REQUIRE_MESSAGE(flow.Run(), "it ends after step ", flow.StepsTaken());
      CHECK(flow.IsComplete());
      CHECK(flow.Untruths().empty());
    }
    Stop();
    // Counted after Stop, so that a goodbye sent during shutdown is included. Without sessions
    // neither message may have been sent at all.
    CHECK(service.Count(MSG_UI_HELLO) == (system.hasSessions ? 1 : 0));
    CHECK(service.Count(MSG_UI_BYE) == (system.hasSessions ? 1 : 0));
    CHECK(watch.Count() == 0);
  }

  void CheckFullCheck(const System& system) {
    // Commands are carried out in order, so the second request shows what became of the first.
    Send(Encode(ScanCommand{.type = option::kHidden}));
    Send(Encode(ScanCommand{.type = option::kHardDisks | option::kSpyware}));
    // Without sessions the hidden scan comes to nothing and the full check is the first request;
    // with them it is the second.
    const size_t scans = system.hasSessions ? 2 : 1;
    // The second command does not ask for the hidden kind, yet the full check includes it where
    // there are sessions.
    CHECK(WaitForRequest(scans).kind ==
          (kind::kTargets | kind::kSpyware | (system.hasSessions ? kind::kHidden : 0)));
    REQUIRE(test::WaitUntil([&] { return test::VisibleWindows().size() == scans; }));
    CHECK(test::WaitUntil(
        [&] { return MutexExists(system.hasSessions ? "Global\\qvavmod_app" : "qvavmod_app"); }));
    // Looked up only once the expected name exists, so that the absence of the other one means
    // something.
    CHECK_FALSE(MutexExists(system.hasSessions ? "qvavmod_app" : "Global\\qvavmod_app"));
    // A page that is closed before it has heard of its task's start is opened again by that.
    REQUIRE(test::WaitUntil([] { return std::ranges::all_of(test::VisibleWindows(), HasEnded); }));
    REQUIRE(test::WaitUntil([this] { return service.IsIdle(); }));
    REQUIRE(test::user::CloseEverything().empty());
  }
};

// In Shift JIS the second bytes of these are a backslash, a closing bracket and a capital letter.
const CString kTable = "\x95\x5C";
const CString kZo = "\x83\x5D";
const CString kA = "\x83\x41";

// The paths are built before the constructor's body checks for code page 932, which is harmless as
// they are plain bytes.
struct DoubleByte : test::ModuleHost {
  DoubleByte() { REQUIRE(GetACP() == 932); }

  // Short, so that no label has to leave a part of it out.
  const CString folder = CString("c:\\") + kA + kTable;
  const CString file = kTable + kZo + kA + ".exe";
  // Declared after the folder and the file that it is made of, as members are initialised in that
  // order. The last byte 0x5C in it is the second half of the file name's first character: a split
  // there would leave the 8 bytes from kZo on instead of the file's 10.
  const CString path = folder + "\\" + file;
};

}  // namespace

TEST_CASE_FIXTURE(OlderSystem, "older systems: the main roads (on win98)") {
  TakeMainRoads({VER_PLATFORM_WIN32_WINDOWS, 4, false});
}

TEST_CASE_FIXTURE(OlderSystem, "older systems: the main roads (on nt40)") {
  TakeMainRoads({VER_PLATFORM_WIN32_NT, 4, false});
}

TEST_CASE_FIXTURE(OlderSystem, "older systems: the main roads (on winxp)") {
  TakeMainRoads({VER_PLATFORM_WIN32_NT, 5, true});
}

TEST_CASE_FIXTURE(DoubleByte, "double-byte paths: the wizard shows and cleans them (in ja_JP)") {
  const CString virus = AddSample(kTable + "\\" + file);
  // Its folder's name only adds a 2 to that of the scanned one, so a scan or a deletion that goes
  // by the start of the path would reach it.
  const CString bystander = AddSample(kTable + "2\\" + file);
  Start();
  ScanPath(FolderOf(virus));
  const test::Wizard wizard;
  // The target ends in the second byte of kTable, 0x5C. Cutting that off as a trailing backslash
  // would leave half a character and name another folder.
  CHECK(WaitForRequest().targets == std::vector{samplesFolder + "\\" + kTable});
  wizard.StartItemByItem();
  wizard.Choose(file, IDC_SCAN_DELETE);
  wizard.Apply();
  CHECK(wizard.Rows() == std::vector{file + ": Deleted"});
  CHECK_FALSE(test::Exists(virus));
  CHECK(test::Exists(bystander));
}

TEST_CASE_FIXTURE(DoubleByte, "double-byte paths: the details split them rightly (in ja_JP)") {
  const test::Wizard wizard =
      test::PlayFullCheck(*this, {{.path = path}}, {{.path = path, .category = kZo}});
  wizard.StartItemByItem();
  // The virus has its row under its file name, the spyware under its category. The virus comes
  // first and has to be dealt with before the wizard moves on to the spyware.
  for (const CString& row : {file, kZo}) {
    wizard.Select({row});
    // Posted, not sent, so that the test goes on to find and close the details even if the command
    // does not return before they are closed.
    test::user::Post(wizard.page, WM_COMMAND, ID_ITEM_DETAILS);
    const HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_INFECTION_LINK);
    CHECK(test::TextOf(details, IDC_PROPERTIES_FILE) == file);
    CHECK(test::TextOf(details, IDC_PROPERTIES_PATH_LINK) == folder);
    test::user::Close(details);
    // Otherwise the next round could find this window again and read the old item's details.
    REQUIRE(test::WaitUntilDestroyed(details));
    if (row == kZo) break;
    wizard.Choose(row, IDC_SCAN_NONE);
    wizard.Apply();
    wizard.Next();
  }
}

TEST_CASE_FIXTURE(DoubleByte, "double-byte paths: the alert shows and opens them (in ja_JP)") {
  const test::ShellSpy shell(Library());
  REQUIRE(CreateDirectoryA(folder.GetString(), nullptr));
  // Made only after the folder has been created, so it never removes one that was there before.
  const ScopeGuard removeFolder([this] { RemoveDirectoryA(folder.GetString()); });
  Start();
  const struct {
    Message detection;
    // The virus alert shows the file name in its file label, the spyware alert in its type label.
    int fileLabel;
  } cases[] = {{Encode(AsRealTime({.path = path})), IDC_ALERT_FILE},
               {Encode(Spyware{.task = kRealTimeTask, .path = path}), IDC_ALERT_TYPE}};
  // The spy's list grows over both cases, so it must hold one request after the first and two
  // after the second.
  size_t opened = 0;
  for (const auto& [detection, fileLabel] : cases) {
    service.Tell(detection);
    const HWND alert = test::WaitForWindowHolding(IDC_ALERT_DETAILS);
    CHECK(test::TextOf(alert, fileLabel) == file);
    CHECK(test::TextOf(alert, IDC_ALERT_PATH_LINK) == folder);
    // Sent, so the click has been handled when the call returns and the request can be read
    // without waiting.
    SendMessageA(alert, WM_COMMAND, IDC_ALERT_PATH_LINK, 0);
    REQUIRE(shell.Requests().size() == ++opened);
    // The folder already ends in a byte 0x5C, the second half of kTable. Code that takes this for
    // a separator would not add the real one.
    CHECK(shell.Requests().back().target == folder + "\\");
    REQUIRE(test::user::CloseEverything().empty());
  }
}
