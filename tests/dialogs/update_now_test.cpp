/*
 * Presses Update Now on the updates page and checks what goes out, which box answers and whether
 * the button is offered again. The click leads either to the download tool or to the update agent,
 * depending on the policy. The tool's exit code decides what follows: a failure brings a box at
 * once, while a success is reported to the service, whose own result then brings the box. The
 * fixture supplies the sheet, the service and the record of launches, and policy values that the
 * page needs from the start are set before it opens. The building of the command line is also
 * tested directly.
 */
#include <string>

#include <doctest/doctest.h>

#include "framework/path.h"
#include "qvavmod/dialogs/download_tool.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "tests/support/controls.h"
#include "tests/support/english_texts.h"
#include "tests/support/shell_spy.h"
#include "tests/support/updates_sheet.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using namespace standin::policy;
using standin::kAntiVirusKey;
using standin::kDownloadTool;

constexpr char kInstallFolder[] = "InstallationDirectory";
constexpr char kDownloadFolder[] = "DatabaseUpdateDirectoryHttp";

struct Updating : test::UpdatesSheet {
  // The expected messages are loaded as texts in this program, so its language must match that of
  // the boxes.
  Updating() { test::UseEnglishTexts(); }

  // A click on a disabled button does nothing, so this waits until an earlier update is over.
  void UpdateNow() const {
    REQUIRE(WaitUntilEnabled(IDC_UPDATES_UPDATE_NOW));
    test::Click(sheet, IDC_UPDATES_UPDATE_NOW);
  }

  // Looks just once. A check that the button is off needs Settle before it, or it could pass or
  // fail too early.
  [[nodiscard]] bool IsOffered() const { return test::IsEnabled(sheet, IDC_UPDATES_UPDATE_NOW); }

  // Moves the anti-virus installation to a folder that the test may write to.
  void InstallTool() const {
    // A tool that has not been built makes value() throw, and so fails the test here.
    temp.AddFile("av\\updfetch.exe", test::ReadWholeFile(test::BuiltFile("updfetch.exe")).value());
    installation.Set(kAntiVirusKey, kInstallFolder, temp.PathOf("av"));
  }

  // True when it has left nothing behind that keeps it in memory.
  [[nodiscard]] bool UnloadsCleanly() {
    Unload();
    return GetModuleHandleA("qvavmod.dll") == nullptr;
  }
};

}  // namespace

TEST_CASE_FIXTURE(Updating, "Update Now runs the tool and waits for the service's word") {
  // The service sends no result of its own accord, so the state between the tool's end and the
  // result can be examined.
  service.SetScripted(true);
  policy.Set(kDatabaseDate, "2005-03-01");
  policy.Set(kReminderOn, 0);
  Open();
  UpdateNow();
  // Without a language file beside the tool the line says -gui=1, and without a download folder it
  // has no -dst.
  CHECK(WaitForLaunch(kDownloadTool) ==
        " -ver=QVAV5_20 -gui=1 -url=http://updates.quorvane.example/updates/"
        " -x=sign.def,qvsign2.def");
  test::WaitForMessage(service, standin::MSG_DATABASE_UPDATED);
  // Gives a box or an enabled button time to appear, as the next two checks are that neither has.
  Settle();
  CHECK_FALSE(IsOffered());
  CHECK(test::FindWindowHolding(IDC_MESSAGE_TEXT) == nullptr);

  // Nobody is told of this date, so only the result can bring it to the page.
  policy.Set(kDatabaseDate, "2006-04-02");
  // The sender is told that the message is unknown, yet the result takes effect, as the box and
  // the new date show.
  CHECK(service.Tell(standin::UpdateResult{}).status == QVMA_E_UNKNOWN_MESSAGE);
  const HWND box = test::WaitForWindowHolding(IDC_MESSAGE_TEXT);
  CHECK(test::TextOf(sheet, IDC_UPDATES_DATE) == "2006-04-02");
  CHECK(test::TextOf(box) == LoadText(Text::UpdatesTitle));
  CHECK(DismissBox() == LoadText(Text::UpdateInstalled));
  CHECK(WaitUntilEnabled(IDC_UPDATES_UPDATE_NOW));
  CHECK(IsWindowEnabled(sheet));
}

TEST_CASE_FIXTURE(Updating, "the tool gets its language file, download folder and default server") {
  InstallTool();
  // A file named after the tool and ending in the current language is passed on as -gui.
  temp.AddFile("av\\updfetch.ENG");
  const CString downloads = temp.PathOf("new databases");
  installation.Set(kAntiVirusKey, kDownloadFolder, downloads);
  policy.Set(kUpdateServer, "");
  Open();
  UpdateNow();
  const CString line = WaitForLaunch(kDownloadTool);
  char shortForm[MAX_PATH] = "";
  // Only a path that exists has a short form, so this also proves that the update has created the
  // folder. The short form is what the tool gets, since the long one contains a blank.
  REQUIRE(GetShortPathNameA(downloads.GetString(), shortForm, MAX_PATH) != 0);
  CHECK(line == Format(" -ver=QVAV5_20 -gui=updfetch.ENG -url=http://update.quorvane.example/"
                       "updates/ -dst=%s -x=sign.def,qvsign2.def",
                       shortForm));
  CHECK(DismissBox() == LoadText(Text::UpdateInstalled));

  // The folder is there now, however it is written.
  installation.Set(kAntiVirusKey, kDownloadFolder, downloads + "\\");
  // A file for this language exists, but its name is too long to be used, so the line falls back
  // to -gui=1.
  const test::ScopedLanguage language("MUCHTOOLONGNAME");
  temp.AddFile("av\\MUCHTOOLONGNAME");
  const std::optional<ToolCommand> command = BuildUpdFetchCommandLine(temp.PathOf("av"), "u");
  REQUIRE(command);
  CHECK(command->commandLine.Contains(" -gui=1 "));
}

TEST_CASE_FIXTURE(Updating, "each failure of the tool has its message") {
  Open();
  // Three exit codes have a text of their own. Any other, such as 3 or 1000, is put as a number
  // into the general one.
  const std::pair<int, CString> cases[] = {
      {10, LoadText(Text::UpdateServerUnreachable)},
      {11, LoadText(Text::UpdateDownloadDamaged)},
      {12, LoadText(Text::UpdateNotSaved)},
      {3, FormatText(Text::UpdateToolFailedFormat, 3)},
      {1000, FormatText(Text::UpdateToolFailedFormat, 1000)},
  };
  for (const auto& each : cases) {
    launches.SetExitCode(kDownloadTool, each.first);
    UpdateNow();
    CHECK(DismissBox() == each.second);
  }
  CHECK(service.Count(standin::MSG_DATABASE_UPDATED) == 0);
}

TEST_CASE_FIXTURE(Updating, "a tool that cannot or must not start is reported") {
  InstallTool();
  Open();
  const auto outcome = [&] {
    UpdateNow();
    return DismissBox();
  };
  const CString missing = FormatText(Text::UpdateToolNotStartedFormat, 2);

  // The parent folder is missing, so the download folder cannot be created and the tool is not
  // started.
  installation.Set(kAntiVirusKey, kDownloadFolder, temp.PathOf("no\\parent"));
  CHECK(outcome() == missing);
  // Each hindrance is taken away again, so that the next case fails for its own reason.
  installation.Remove(kAntiVirusKey, kDownloadFolder);

  // The blank would end the address and turn the rest into a further argument, so such an address
  // is refused.
  policy.Set(kUpdateServer, "http://a.example/ -dst=C:\\windows");
  Settle();
  CHECK(outcome() == missing);
  policy.Set(kUpdateServer, "http://a.example/");
  Settle();

  temp.AddFile("broken\\updfetch.exe", "no program");
  installation.Set(kAntiVirusKey, kInstallFolder, temp.PathOf("broken"));
  const CString refused = outcome();
  CHECK(refused != missing);
  // The same message with another number: the part before the 2 must agree, while the code is that
  // of a file that is there but is no program.
  CHECK(refused.StartsWith(missing.Left(missing.Find('2'))));

  installation.Set(kAntiVirusKey, kInstallFolder, temp.AddFolder("empty"));
  CHECK(outcome() == missing);
  installation.Remove(kAntiVirusKey, kInstallFolder);
  CHECK(outcome() == missing);
  CHECK(launches.Of(kDownloadTool).empty());
}

TEST_CASE("an address that would not reach the tool whole is refused (in ja_JP)") {
  // In this code page 0x83 opens a character of two bytes. A blank or a quotation mark within the
  // address would change where the tool sees the argument end.
  const std::pair<const char*, bool> cases[] = {
      {"http://a.example/", true},
      {"http://a.example/\x83\x41", true},  // One character, whose second byte is a letter.
      {"http://a.example/\x83", false},     // Its character would take the blank that follows.
      {"http://a.example/ x", false},
      {"http://a.example/\"", false},
  };
  for (const auto& each : cases) {
    CAPTURE(each.first);
    CHECK(FormatUpdFetchArguments("1", each.first, "").has_value() == each.second);
  }
}

TEST_CASE_FIXTURE(Updating, "the agent route asks the agent and opens the product's window") {
  policy.Set(kUpdateAgentState, 1);
  Open();
  UpdateNow();
  CHECK(test::WaitForMessage(agent, standin::MSG_START_AUTOMATIC_UPDATE).data.empty());
  CHECK(WaitForLaunch(standin::kProductGui) == "/CATEGORY:AU");
  REQUIRE(WaitUntilEnabled(IDC_UPDATES_UPDATE_NOW));

  const test::ShellSpy shell(Library());
  // Without its registration the product's window cannot be opened. The agent is asked all the
  // same, and the button comes back.
  installation.Remove(standin::kGuiKey, kInstallFolder);
  UpdateNow();
  test::WaitForMessage(agent, standin::MSG_START_AUTOMATIC_UPDATE, 2);
  CHECK(WaitUntilEnabled(IDC_UPDATES_UPDATE_NOW));
  CHECK(shell.Requests().empty());
  CHECK(launches.Of(kDownloadTool).empty());
}

TEST_CASE_FIXTURE(Updating, "after an unanswered ping Update Now waits for a policy change") {
  Open();
  service.AnswerWith(standin::MSG_PING, {QVMA_E_TIMEOUT});
  UpdateNow();
  test::WaitForMessage(service, standin::MSG_PING);
  Settle();
  // Unlike after a failure of the tool, the button does not come back by itself.
  CHECK_FALSE(IsOffered());
  // Notifies anew at each turn, so the test does not depend on a single notification arriving at
  // the right moment.
  CHECK(test::WaitUntil([&] {
    policy.Notify({kProductMode});
    Settle();
    return IsOffered();
  }));
  CHECK(launches.Of(kDownloadTool).empty());
}

TEST_CASE_FIXTURE(Updating, "Update Now is offered again when the service cannot be told") {
  launches.Hold(kDownloadTool);
  Open();
  UpdateNow();
  WaitForLaunch(kDownloadTool);
  // The service must be gone before the tool is released, or it would still be told of the
  // success.
  service.Stop();
  launches.Release(kDownloadTool);
  CHECK(WaitUntilEnabled(IDC_UPDATES_UPDATE_NOW));
  CHECK(test::FindWindowHolding(IDC_MESSAGE_TEXT) == nullptr);
}

TEST_CASE_FIXTURE(Updating, "a running tool is not started twice, and outlives shut-down") {
  launches.Hold(kDownloadTool);
  Open();
  UpdateNow();
  WaitForLaunch(kDownloadTool);
  policy.Notify({kRoot});
  Settle();
  CHECK_FALSE(IsOffered());
  // The command goes straight to the page, past the disabled button, so the page itself has to
  // turn it down.
  const HWND page = GetParent(test::Control(sheet, IDC_UPDATES_UPDATE_NOW));
  SendMessageA(page, WM_COMMAND, IDC_UPDATES_UPDATE_NOW, 0);
  Settle();

  CHECK(UnloadsCleanly());
  CHECK(IsUpdFetchRunning());
  // The one ping is from the first click. The second command has not come even that far.
  CHECK(service.Count(standin::MSG_PING) == 1);
  CHECK(service.Count(standin::MSG_DATABASE_UPDATED) == 0);
}

TEST_CASE_FIXTURE(Updating, "a failure is never followed by the news of an earlier success") {
  Open();
  // A success waits for the new date, and what comes meanwhile must not overtake it.
  policy.Hold(standin::MSG_POLICY_GET);
  // Three boxes come from four results. The success (0) is held back by its date, and no box is
  // open yet, so the first 6 gives way to the later one: installed, then not needed (2), then
  // rejected (6).
  for (const uint32_t code : {0U, 6U, 2U, 6U}) service.Tell(standin::UpdateResult{.code = code});
  ShowSheet();
  policy.Release();
  CHECK(DismissBox() == LoadText(Text::UpdateInstalled));
  CHECK(DismissBox() == LoadText(Text::UpdateNotNeeded));
  CHECK(DismissBox() == LoadText(Text::UpdateRejected));
}

TEST_CASE_FIXTURE(Updating, "news that comes again while its box is open is told again after") {
  Open();
  // Here the box of the first 6 is already open when the next one comes, so that one is kept and
  // told after the 5.
  for (const uint32_t code : {6U, 5U, 6U}) {
    service.Tell(standin::UpdateResult{.code = code, .detail = 112});
  }
  Settle();
  CHECK(DismissBox() == LoadText(Text::UpdateRejected));
  CHECK(DismissBox() == FormatText(Text::UpdateInstallFailedFormat, 112));
  CHECK(DismissBox() == LoadText(Text::UpdateRejected));
}

TEST_CASE_FIXTURE(Updating, "the service's results come in turn, and their box holds up nothing") {
  Open();
  // Neither this message, with just one word of data, nor code 1 brings a box: the first to appear
  // is that of code 5.
  Send({standin::MSG_UPDATE_RESULT, standin::Words({0})});
  service.Tell(standin::UpdateResult{.code = 1});
  service.Tell(standin::UpdateResult{.code = 5, .detail = 112});
  // Twenty equal results waiting together make one box.
  for (int repeat = 0; repeat < 20; ++repeat) service.Tell(standin::UpdateResult{.code = 6});
  service.Tell(standin::UpdateResult{.code = 2});
  Settle();
  CHECK(DismissBox() == FormatText(Text::UpdateInstallFailedFormat, 112));
  CHECK(DismissBox() == LoadText(Text::UpdateRejected));

  const HWND box = test::WaitForWindowHolding(IDC_MESSAGE_TEXT);
  CHECK(test::TextOf(box, IDC_MESSAGE_TEXT) == LoadText(Text::UpdateNotNeeded));
  // The open box must not keep an alert from appearing.
  REQUIRE(service.ReportRealTime(AddSample("a.exe")));
  test::WaitForWindowHolding(IDC_ALERT_SCORE_LABEL);
  // Unloads with the box still unanswered, which must end it and leave no thread behind.
  CHECK(UnloadsCleanly());
  CHECK_FALSE(IsWindow(box));
}
