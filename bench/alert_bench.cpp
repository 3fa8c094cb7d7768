#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

#include "framework/dialog.h"
#include "framework/worker_thread.h"
#include "tests/support/alerts.h"
#include "tests/support/module_host.h"
#include "tests/support/ratio.h"
#include "tests/support/wait.h"

namespace {

constexpr int kRuns = 15;

double Median(const std::function<double()>& measure) {
  std::vector<double> times(kRuns);
  std::ranges::generate(times, measure);
  std::ranges::sort(times);
  return times[kRuns / 2];
}

// Until the window is visible and has nothing left to paint.
HWND WaitUntilPainted() {
  HWND window = nullptr;
  for (const test::Stopwatch watch; window == nullptr && watch.Seconds() < 30; Sleep(1)) {
    window = test::FindAlert();
  }
  REQUIRE(window != nullptr);
  do {
    SendMessageA(window, WM_NULL, 0, 0);
  } while (GetUpdateRect(GetDlgItem(window, IDOK), nullptr, FALSE) != FALSE);
  return window;
}

INT_PTR CALLBACK BareProc(HWND window, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (message == WM_CLOSE) EndDialog(window, IDCANCEL);
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

double TimeBareDialog(HMODULE module) {
  WorkerThread thread;
  const test::Stopwatch watch;
  REQUIRE(thread.Start(
      [module] { DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_ALERT), nullptr, BareProc, 0); }));
  HWND dialog = WaitUntilPainted();
  const double seconds = watch.Seconds();
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  REQUIRE(thread.Join(test::kPatienceMs));
  return seconds;
}

double TimeAlert(test::ModuleHost& host) {
  const size_t ended = host.service.Count(standin::MSG_SCAN_RESULTS_CLOSED);
  const test::Stopwatch watch;
  host.service.Tell(standin::AsRealTime({}));
  HWND alert = WaitUntilPainted();
  const double seconds = watch.Seconds();
  test::LeaveAlert(alert);
  test::WaitForMessage(host.service, standin::MSG_SCAN_RESULTS_CLOSED, ended + 1);
  return seconds;
}

}  // namespace

TEST_CASE("alert") {
  test::ModuleHost host;
  host.service.SetScripted(true);
  host.Start();
  const double bare = Median([&] { return TimeBareDialog(host.Library()); });
  const double quiet = Median([&] { return TimeAlert(host); });

  host.service.Tell(standin::ScanStart{});
  test::WaitForWindowHolding(IDC_SCAN_STATUS);
  WorkerThread flood;
  REQUIRE(flood.Start([&host] {
    for (uint32_t count = 1; !IsStopRequested(); ++count) {
      host.service.Tell(standin::ScanObject{.scanned = count, .path = Format("C:\\%u", count)});
    }
  }));
  const double flooded = Median([&] { return TimeAlert(host); });

  test::ReportRatio("detection to alert / bare dialog", quiet / bare, test::Better::Lower, 3, 2);
  test::ReportRatio("detection to alert in a flood / bare dialog", flooded / bare,
                    test::Better::Lower, 6, 4);
}
