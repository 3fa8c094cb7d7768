#include "tests/support/alerts.h"
#include "tests/support/module_host.h"
#include "tests/support/screen.h"

namespace {

using standin::AsRealTime;
using standin::Infection;
using standin::Spyware;

void ShowDetails(HWND alert, const CString& scene) {
  // SendMessage returns after the alert has handled the command, so the picture shows the details
  // opened.
  SendMessageA(alert, WM_COMMAND, IDC_ALERT_DETAILS, 0);
  test::Snapshot(scene, alert);
}

}  // namespace

TEST_CASE("alert") {
  test::ModuleHost host;
  host.Start();
  // The slow trouble keeps the action pending long enough to picture the waiting state.
  host.service.ReportRealTime(host.AddSample(
      "invoice.exe", {.name = "Sample.Trojan.B", .trouble = standin::Trouble::Slow}));
  HWND alert = test::WaitForAlert("Sample.Trojan.B");
  test::Snapshot("alert-virus", alert);
  ShowDetails(alert, "alert-virus-details");

  test::ChooseAction(alert, IDC_ALERT_ACTION_3);
  host.WaitForRequest();
  test::DeliverTicks(alert, 10);
  test::WaitForBox("Please wait");
  test::Snapshot("alert-waiting", alert);
  // Ends the delay, and must follow the waiting picture, since the result box may appear at once.
  host.service.SetSlowActionTime(0);
  HWND result = test::WaitForBox("quarantined");
  test::Snapshot("alert-result", alert);
  test::DismissBox(result);

  // This sample needs a restart, which is what brings up the prompt pictured at the end.
  host.service.ReportRealTime(
      host.AddSample("samplebar.dll",
                     {standin::SampleKind::Spyware, "SampleBar", standin::Trouble::NeedsRestart}));
  alert = test::WaitForAlert("SampleBar");
  test::Snapshot("alert-spyware", alert);
  ShowDetails(alert, "alert-spyware-details");
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  test::Snapshot("restart-prompt", test::WaitForRestartPrompt());
}

TEST_CASE("alert with long names and few choices") {
  // The name and the path both contain "&", which Windows controls can take for a shortcut mark
  // instead of showing it.
  const CString name =
      "Sample.Trojan-Downloader.Win32.With-A-Name-That-Goes-On-And-On.And-On.Gen!A&B";
  const CString path =
      R"(C:\Documents and Settings\Somebody with a long name\Local Settings\Temporary Internet )"
      R"(Files\Content\Q&A\the quarterly figures of the whole department, final version (2).doc.exe)";
  test::ModuleHost host;
  host.Start();

  // Told to the service as a raw record, because no sample file has to exist at this path.
  host.service.Tell(AsRealTime(Infection{
      .path = path, .name = name, .itemFlags = standin::item_flag::kNoAction, .actionFlags = 0}));
  HWND alert = test::WaitForAlert(name);
  ShowDetails(alert, "alert-no-action");
  test::LeaveAlert(alert);

  // A record holds 63 bytes of it.
  const CString family = "SAMPLE.MONITOR.WIN32.WITH-THE-LONGEST-NAME-THAT-A-RECORD-HOLDS!";
  // The name has exactly 63 characters, so it arrives uncut and WaitForAlert can search for the
  // whole of it.
  host.service.Tell(
      Spyware{.task = 0, .path = path, .type = "monitoring tool", .category = family});
  alert = test::WaitForAlert(family);
  ShowDetails(alert, "alert-long-names");
  test::LeaveAlert(alert);

  host.service.Tell(Spyware{.task = 0,
                            .path = "",
                            .type = "riskware",
                            .category = "RemoteHelper",
                            .flags = standin::spyware_flag::kNoAction,
                            .score = -1});
  ShowDetails(test::WaitForAlert("RemoteHelper"), "alert-riskware");
}

TEST_CASE("alert of a file that real-time scanning has dealt with itself") {
  test::ModuleHost host;
  host.Start();
  // The record already carries its result, so the alert is pictured as it appears, with no action
  // chosen.
  host.service.Tell(Spyware{.task = 0,
                            .path = R"(C:\Program Files\SampleBar\samplebar.dll)",
                            .result = standin::spyware_result::kQuarantined});
  test::Snapshot("alert-dealt-with", test::WaitForAlert("SampleBar"));
}
