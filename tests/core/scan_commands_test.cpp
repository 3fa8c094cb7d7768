/*
 * Plays the user and other programs against the module: menu choices, scan commands, window
 * messages and paths go in, and the bytes that reach a scripted service are checked. The fixture
 * replaces two Windows drive functions, so the disks found do not depend on the machine. Requests
 * are read by a running number, so a test must take them in the order in which its commands were
 * given. That a command was ignored is shown by sending one more and finding that its request
 * comes next.
 */
#include <doctest/doctest.h>

#include <string>

#include "framework/multibyte.h"
#include "qvavmod/core/scan_request.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "tests/support/controls.h"
#include "tests/support/english_texts.h"
#include "tests/support/folder_browser.h"
#include "tests/support/module_host.h"
#include "tests/support/pretence.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using standin::Bytes;
using standin::WordAt;
using Texts = std::vector<CString>;
namespace kind = standin::kind;
namespace option = standin::option;

constexpr uint32_t kHardDisks = option::kHardDisks;
constexpr uint32_t kDiskette = option::kDiskettes;
constexpr uint32_t kPath = option::kRecentTarget;
constexpr uint32_t kSpyware = option::kSpyware;
constexpr uint32_t kRootkit = option::kHidden;
constexpr int kAdministratorsOnly = 1;

// C: and D: are fixed drives, E: is a CD-ROM drive and any other is removable.
DWORD presentDrives = 0;
// Bit 0 is A:, bit 1 is B: and so on, as in GetLogicalDrives. So 0b11111 gives A: to E:, and
// 0b11100 leaves C:, D: and E:, none of which is removable.
DWORD WINAPI ListDrives() { return presentDrives; }
UINT WINAPI TypeOfDrive(const char* root) {
  const std::string_view name = root;
  if (name == "C:\\" || name == "D:\\") return DRIVE_FIXED;
  return name == "E:\\" ? DRIVE_CDROM : DRIVE_REMOVABLE;
}

struct Commands : test::ModuleHost {
  // The drive patches are members with initializers, so they are in place before this body runs
  // and starts the module.
  Commands() {
    presentDrives = 0b11111;
    service.SetScripted(true);
    Start();
  }

  // QVMA_OK says no more than that the message was taken. Commands that are later ignored get the
  // same answer, so a test has to look at what the service receives.
  void Give(const standin::ScanCommand& command) {
    REQUIRE(Send(Encode(command)).status == QVMA_OK);
  }

  // Waits for the request numbered one higher than the last one taken. A request that a test
  // leaves untaken would be returned by the next call in place of the expected one.
  Bytes NextRequest() {
    return test::WaitForMessage(service, standin::MSG_SCAN_REQUEST, ++requestsSeen).data;
  }

  // Commands are carried out in turn, so one more shows that those before it sent nothing.
  void CheckNothingWasSent() {
    // The closing scan uses up one request number as well. The count of target messages covers the
    // whole test, so this check has to come before a step that does post targets.
    ScanPath("C:\\last");
    CHECK(standin::TextAt(NextRequest(), 1308) == "C:\\last");
    CHECK(service.Count(standin::MSG_SCAN_TARGETS) == 0);
  }

  size_t requestsSeen = 0;
  test::ImportPatch drives{"GetLogicalDrives", ListDrives, Library()};
  test::ImportPatch types{"GetDriveTypeA", TypeOfDrive, Library()};
};

struct Expected {
  // Counts the whole record. With 1318 for C:\One, ten bytes are left from offset 1308, of which
  // the text and its zero need seven.
  uint32_t size;
  uint32_t kind;
  uint32_t taskOptions;
  uint32_t options;
  uint32_t spywareAction;
  Texts targets{};
};

// The expected record starts as zeros and gets just the words that the module should fill, so a
// stray value elsewhere fails the comparison too. The number of targets is at 1304 and their texts
// start at 1308.
void CheckRequest(const Bytes& request, const Expected& expected) {
  CAPTURE(expected.taskOptions);
  // The handle's value cannot be known beforehand. It is taken from the request, proved to be an
  // open token of this process, and then copied into the expected bytes.
  const auto token = static_cast<HANDLE>(ULongToHandle(WordAt(request, 12)));
  TOKEN_TYPE type{};
  DWORD size = 0;
  CHECK(GetTokenInformation(token, TokenType, &type, sizeof type, &size));

  Bytes bytes(expected.size);
  standin::PutWord(bytes, 0, expected.size);
  standin::PutWord(bytes, 4, expected.kind);
  standin::PutWord(bytes, 8, GetCurrentProcessId());
  standin::PutWord(bytes, 12, WordAt(request, 12));
  standin::PutWord(bytes, 16, expected.taskOptions);
  standin::PutWord(bytes, 36, expected.options);
  standin::PutWord(bytes, 56, expected.spywareAction);
  standin::PutWord(bytes, 1304, expected.targets.size());
  standin::PutTexts(bytes, 1308, bytes.size() - 1308, expected.targets);
  CHECK(request == bytes);
}

// It never runs; it is only there to hold a token.
struct OtherProgram {
  // The process is created suspended, so it stays alive with a handle table of its own for as long
  // as a test needs it, and executes nothing.
  OtherProgram() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    REQUIRE(CreateProcessA(test::BuiltFile("qvview.exe").GetString(), nullptr, nullptr, nullptr,
                           FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &started));
    process.Reset(started.hProcess);
    thread.Reset(started.hThread);
    id = started.dwProcessId;
  }
  // A suspended process would never end by itself. The members are destroyed after this body, so
  // the process handle is still open here.
  ~OtherProgram() { TerminateProcess(process.Get(), 0); }

  // Opens the program's token here and copies the handle into the program's own table. The number
  // returned therefore means something in that process, not in this one, and a second call gives a
  // different number because the first copy stays open.
  [[nodiscard]] uint32_t GiveToken() const {
    KernelHandle own;
    HANDLE theirs = nullptr;
    REQUIRE(OpenProcessToken(process.Get(), TOKEN_QUERY, own.Receive()));
    REQUIRE(DuplicateHandle(GetCurrentProcess(), own.Get(), process.Get(), &theirs, 0, FALSE,
                            DUPLICATE_SAME_ACCESS));
    return HandleToULong(theirs);
  }

  KernelHandle process;
  KernelHandle thread;
  uint32_t id = 0;
};

// Closes the box that says this.
void DismissBox(Text text) {
  // The expected wording is loaded from the same texts as the box, so both have to be in English
  // before they are compared.
  test::UseEnglishTexts();
  HWND box = test::WaitForWindowHolding(IDC_MESSAGE_FIRST_BUTTON);
  CHECK(test::TextOf(box) == LoadText(Text::ScanWizardTitle));
  CHECK(test::TextOf(box, IDC_MESSAGE_TEXT) == LoadText(text));
  PostMessageA(box, WM_CLOSE, 0, 0);
  // Without this wait, a later search for a message box could still find this one.
  REQUIRE(test::WaitUntilDestroyed(box));
}

}  // namespace

TEST_CASE_FIXTURE(Commands, "each menu command sends its request byte for byte") {
  const Texts roots{"C:\\", "D:\\"};
  const std::pair<int, Expected> cases[] = {
      {standin::kMenuHardDisks,
       {1320, kind::kTargets,
        option::kHardDisks | option::kBootSectors | option::kReport | option::kSpywareReport,
        option::kHardDisks | option::kBootSectors | option::kReport | option::kSpywareReport,
        standin::ACTION_REPORT, roots}},
      {standin::kMenuFullCheck,
       {1320, kind::kTargets | kind::kSpyware | kind::kHidden, option::kFullCheck,
        option::kFullCheck, standin::ACTION_REPORT, roots}},
      {standin::kMenuRootkit,
       {1313, kind::kHidden, option::kHidden | option::kReport | option::kSpywareReport,
        option::kHidden | option::kReport | option::kSpywareReport, standin::ACTION_REPORT}},
      {standin::kMenuSpyware,
       {1313, kind::kSpyware, option::kSpyware | option::kReport | option::kSpywareReport,
        option::kSpyware | option::kReport | option::kSpywareReport, standin::ACTION_REPORT}},
  };
  for (const auto& [item, expected] : cases) {
    SelectMenuItem(item);
    CheckRequest(NextRequest(), expected);
  }
  // The first and the last request carry the same handle value, so one token serves the whole
  // series.
  CHECK(WordAt(service.Received(standin::MSG_SCAN_REQUEST).front().data, 12) ==
        WordAt(service.Received(standin::MSG_SCAN_REQUEST).back().data, 12));

  // With rootkit scanning off by policy, a command for three things loses that part and keeps the
  // rest: the kind has targets and spyware, and the hidden option is gone from both option words.
  policy.Set(standin::policy::kRootkitScan, 0);
  Give({.type = kRootkit | kSpyware | kHardDisks});
  CheckRequest(NextRequest(), {1320, kind::kTargets | kind::kSpyware,
                               option::kHardDisks | option::kBootSectors | option::kSpyware |
                                   option::kReport | option::kSpywareReport,
                               option::kHardDisks | option::kBootSectors | option::kSpyware |
                                   option::kReport | option::kSpywareReport,
                               standin::ACTION_REPORT, roots});
}

TEST_CASE_FIXTURE(Commands, "policy chooses what a scan does with its findings") {
  // A policy value without a matching option adds no bit. Disinfect for spyware, in the third row,
  // leaves just the rename bit and turns the spyware action into none; zeros in the last row leave
  // the scan's own bit alone.
  const struct {
    int virus;
    int spyware;
    uint32_t options;
    uint32_t spywareAction;
  } cases[] = {
      {standin::ACTION_DISINFECT, standin::ACTION_DELETE,
       option::kSpywareDelete | option::kDisinfect, standin::ACTION_DELETE},
      {standin::ACTION_DELETE, standin::ACTION_QUARANTINE,
       option::kSpywareQuarantine | option::kDelete, standin::ACTION_QUARANTINE},
      {standin::ACTION_RENAME, standin::ACTION_DISINFECT, option::kRename, standin::ACTION_NONE},
      {standin::ACTION_QUARANTINE, standin::ACTION_REPORT,
       option::kQuarantine | option::kSpywareReport, standin::ACTION_REPORT},
      {0, 0, 0, 0}};
  for (const auto& [virus, spyware, options, spywareAction] : cases) {
    policy.Set(standin::policy::kVirusAction, virus);
    policy.Set(standin::policy::kSpywareAction, spyware);
    // Policy is set anew before each command, so the module has to use the current values for each
    // request and not those from its start.
    Give({.type = kRootkit});
    CheckRequest(NextRequest(), {1313, 4, options | kRootkit, options | kRootkit, spywareAction});
  }
}

TEST_CASE_FIXTURE(Commands, "each piece of a path is a request, and its page shows that piece") {
  policy.Set(standin::policy::kBootSectorScan, 0);
  // Empty pieces, such as those from the leading and the doubled semicolon, are skipped, so this
  // text makes three requests.
  ScanPath(R"(;C:\One;;E:\Two;\\host\three)");
  // From bit 20 up, the first option word counts the pieces: 0x008A18, 0x108A08 and 0x208A08 are
  // numbers 0, 1 and 2, and the count goes on to 3 with the next path. The second option word has
  // no such number. Bit 0x10 is set for C: although the boot sector policy is off, but not for the
  // CD-ROM drive or the network path.
  CheckRequest(NextRequest(), {1318, 1, 0x008A18, 0x8218, 8, {R"(C:\One)"}});
  CheckRequest(NextRequest(), {1318, 1, 0x108A08, 0x8208, 8, {R"(E:\Two)"}});
  CheckRequest(NextRequest(), {1324, 1, 0x208A08, 0x8208, 8, {R"(\\host\three)"}});

  policy.Set(standin::policy::kBootSectorScan, 1);
  ScanPath(R"(A:\Four)");
  CheckRequest(NextRequest(), {1319, 1, 0x308A18, 0x8218, 8, {R"(A:\Four)"}});

  // The service sends back the options of request number 1, and that number leads to the page of
  // E:\Two, though other pieces were requested before and after it.
  service.Tell(standin::TaskStarted{.options = 0x108A08});
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  CHECK(test::WaitUntil([&] { return test::TextOf(page, IDC_SCAN_TARGET) == R"(E:\Two)"; }));
}

// A piece may have 259 characters; the one with 260 is dropped whole and c after it is still
// taken. The whole text has a limit too: 2040 semicolons and C:\Data end at 2047 and are kept, but
// D: behind them is lost. C:\Data2 would end at 2048, so nothing remains.
TEST_CASE("a target that does not fit is left out, never cut") {
  const CString longest = std::string(259, 'a');
  CHECK(SplitTargets(longest + ";" + longest + "b;c") == Texts{longest, "c"});
  const CString padding = std::string(2040, ';');
  CHECK(SplitTargets(padding + "C:\\Data;D:") == Texts{"C:\\Data"});
  CHECK(SplitTargets(padding + "C:\\Data2").empty());
}

TEST_CASE_FIXTURE(Commands,
                  "Diskette posts the removable drives, and nothing when there are none") {
  presentDrives = 0b11100;
  Give({.type = kDiskette});
  CheckNothingWasSent();
  CHECK(test::FindWindowHolding(IDC_SCAN_STATUS) == nullptr);

  presentDrives = 0b11111;
  // The boot sector policy adds its option to the message checked below.
  policy.Set(standin::policy::kBootSectorScan, 1);
  Give({.type = kDiskette});
  const Bytes data = test::WaitForMessage(service, standin::MSG_SCAN_TARGETS).data;
  // This word differs from run to run, so it need only be non-zero; the comparison then takes it
  // from the message itself.
  CHECK(WordAt(data, 4) != 0);
  // Drives go out in a message of another type than the requests: process, the word above, no task
  // yet, options and a count of 2, then the two roots and an empty text.
  CHECK(data ==
        standin::Join(
            {standin::Words({GetCurrentProcessId(), WordAt(data, 4), standin::kNoTask,
                             option::kDiskettes | option::kBootSectors | option::kReport, 2}),
             standin::Text("A:\\"), standin::Text("B:\\"), standin::Text("")}));

  // The page that was opened for the request takes the task.
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  service.Tell(standin::TaskInfo{});
  CHECK(test::WaitUntil([&] { return test::TextOf(page, IDC_SCAN_TARGET) == "A:\\"; }));
  // A second window would mean that the task had opened a page of its own beside the waiting one.
  CHECK(test::VisibleWindows().size() == 1);
}

TEST_CASE_FIXTURE(Commands, "there is one spyware page, and none for a request that was refused") {
  // The request does go out and is taken, but the service answers it with a failure, and that must
  // keep the page from opening.
  service.AnswerWith(standin::MSG_SCAN_REQUEST, {QVMA_E_FAILED});
  Give({.type = kSpyware});
  NextRequest();
  CheckNothingWasSent();
  CHECK(test::FindWindowHolding(IDC_SCAN_STATUS) == nullptr);

  service.AnswerAsUsual();
  Give({.type = kSpyware});
  NextRequest();
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  // Sent, not posted, so the page is already minimized when the second command arrives. That
  // command must restore the page and send no request.
  SendMessageA(page, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  REQUIRE(IsIconic(page));
  Give({.type = kSpyware});
  CheckNothingWasSent();
  CHECK(test::VisibleWindows().size() == 1);
  CHECK_FALSE(IsIconic(page));
}

TEST_CASE_FIXTURE(Commands, "a caller's identity is taken on only when its token can be had") {
  const OtherProgram program;
  const uint32_t first = program.GiveToken();
  const uint32_t second = program.GiveToken();
  // Serves once as a token handle and once as a process id, and is meant to be neither.
  constexpr uint32_t kNoSuchThing = 0xFFF0;

  // All are answered, and queue up, while the service does not answer its ping.
  service.Hold(standin::MSG_PING);
  Give({kHardDisks, program.id, first});
  Give({kRootkit, program.id, second});
  Give({kHardDisks, program.id, kNoSuchThing});
  Give({kHardDisks, kNoSuchThing, first});
  // One command with two pieces makes two requests. The caller's identity goes with the first, and
  // the second is sent as this process.
  Give({kPath, program.id, first, "C:\\One;C:\\Two"});
  service.Release();

  const auto nextCaller = [this] {
    const Bytes request = NextRequest();
    return std::vector{WordAt(request, 8), WordAt(request, 12)};
  };
  CHECK(nextCaller() == std::vector{program.id, first});
  CHECK(nextCaller() == std::vector{program.id, second});
  // The module's own token value is unknown here, so the first request that falls back to it is
  // kept, and the later ones must equal it.
  const std::vector<uint32_t> own = nextCaller();
  CHECK(own.front() == GetCurrentProcessId());
  CHECK(nextCaller() == own);
  CHECK(nextCaller() == std::vector{program.id, first});
  CHECK(nextCaller() == own);
}

TEST_CASE_FIXTURE(Commands,
                  "a command that is none, or that the user has no right to, is ignored") {
  Give({.type = 0});
  Give({.type = 0x20});
  // The path consists of a separator alone, so it splits into no targets.
  Give({.type = kPath, .path = ";"});
  // One word is too short for a command. The next record is long enough, but its text is four
  // letters A with no zero to end it. Both are answered with QVMA_OK and then dropped.
  CHECK(Send({standin::MSG_START_SCAN_COMMAND, standin::Words({kHardDisks})}).status == QVMA_OK);
  CHECK(Send({standin::MSG_START_SCAN_COMMAND, standin::Words({kPath, 0, 0, 0x41414141})}).status ==
        QVMA_OK);
  SendMessageA(Sheet(), WM_USER + 1003, 0, 1);
  CheckNothingWasSent();

  // The pretence lasts to the end of the test. The rootkit command is ignored under it, while the
  // path scan inside the check still goes out, so the restriction does not cover every scan.
  const test::PretendOrdinaryUser user(Library());
  Give({.type = kRootkit});
  CheckNothingWasSent();

  // The command thread waits at the ping of the first command until the rights are gone.
  service.Hold(standin::MSG_PING);
  // Earlier commands have pinged already, so the test waits for the count to rise and not merely
  // for a ping.
  const size_t pings = service.Count(standin::MSG_PING);
  Give({.type = kPath, .path = "C:\\allowed"});
  REQUIRE(test::WaitUntil([&] { return service.Count(standin::MSG_PING) > pings; }));
  // The first command has passed its check of rights by now and must still be carried out. The
  // second one meets the new policy and must be dropped.
  policy.Set(standin::policy::kConsoleRights, kAdministratorsOnly);
  Give({.type = kHardDisks});
  service.Release();
  CHECK(standin::TextAt(NextRequest(), 1308) == "C:\\allowed");
  // The sheet's own command still works under the same policy. Its kind of 2 also shows that no
  // hard disk request came in between.
  PostMessageA(Sheet(), WM_COMMAND, ID_SCAN_SPYWARE, 0);
  CHECK(WordAt(NextRequest(), 4) == 2);
}

TEST_CASE_FIXTURE(Commands, "the user is told why a scan cannot start") {
  state.SetState(0);
  SelectMenuItem(standin::kMenuHardDisks);
  DismissBox(Text::ScanningUnavailable);
  CHECK(service.Count(standin::MSG_SCAN_REQUEST) == 0);

  service.Stop();
  SelectMenuItem(standin::kMenuSpyware);
  DismissBox(Text::ServiceUnreachable);
  CHECK(test::VisibleWindows().empty());
}

// The state stays 0 throughout. With real-time protection on, that refuses the scan; with it off,
// the scan goes out. Removing the engines policy refuses it again, until a product variant and its
// string are set.
TEST_CASE_FIXTURE(Commands, "on Windows 9x an engine or a variant scans without the state") {
  const test::PretendWindows98 windows(Library());
  state.SetState(0);
  policy.Set(standin::policy::kRealTimeProtection, 1);
  Give({.type = kHardDisks});
  DismissBox(Text::ScanningUnavailable);

  policy.Set(standin::policy::kRealTimeProtection, 0);
  Give({.type = kHardDisks});
  CHECK(WordAt(NextRequest(), 4) == 1);

  policy.Remove(standin::policy::kEngines);
  Give({.type = kHardDisks});
  DismissBox(Text::ScanningUnavailable);

  policy.Set(standin::policy::kProductVariant, 2);
  policy.Set(standin::policy::kVariantString, CString("1.3.6.1.4.1.6627.12.1.300.900"));
  Give({.type = kHardDisks});
  CHECK(WordAt(NextRequest(), 4) == 1);
}

TEST_CASE_FIXTURE(Commands, "the folder that the user picks is the target") {
  SelectMenuItem(standin::kMenuFreeTarget);
  test::PickFolder(ToWide(samplesFolder));
  CHECK(standin::TextAt(NextRequest(), 1308).EqualsNoCase(samplesFolder));
}

TEST_CASE_FIXTURE(Commands, "there is one folder browser, and shut-down ends it") {
  SelectMenuItem(standin::kMenuFreeTarget);
  REQUIRE(test::WaitUntil([] { return !test::VisibleWindows().empty(); }));
  SelectMenuItem(standin::kMenuFreeTarget);
  // The rootkit request shows that the second folder choice has been dealt with, so the count of
  // windows is meaningful. It also shows that an open browser does not hold up other commands.
  SelectMenuItem(standin::kMenuRootkit);
  CHECK(WordAt(NextRequest(), 4) == 4);
  CHECK(test::VisibleWindows().size() == 1);
  Stop();
  CHECK(test::VisibleWindows().empty());
  // The one request is the rootkit scan; ending the browser by shut-down must not count as picking
  // a folder.
  CHECK(service.Count(standin::MSG_SCAN_REQUEST) == 1);
}
