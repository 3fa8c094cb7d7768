// The real DLL with a service that says only what the test tells it to.
#pragma once

#include <atomic>
#include <optional>

#include "framework/path.h"
#include "tests/support/alerts.h"
#include "tests/support/module_host.h"
#include "tests/support/wait.h"

namespace test {

class ScriptedAlerts : public ModuleHost {
 public:
  static constexpr uint32_t kTask = 501;

  ScriptedAlerts() {
    service.SetScripted(true);
    Start();
  }

  // The virus `name`, in a file that is named after it.
  static standin::Infection Virus(const CString& name, uint32_t task = 0, uint32_t result = 0) {
    return {.id = task == 0 ? standin::MSG_INFECTION_FOUND : standin::MSG_SCAN_INFECTION,
            .task = task,
            .path = CString("C:\\Files\\") + name,
            .name = name,
            .result = result};
  }

  HWND Raise(const standin::Infection& virus) {
    service.Tell(virus);
    return WaitForAlert(virus.name);
  }

  HWND Raise(standin::Spyware spyware) {
    spyware.task = 0;
    service.Tell(spyware);
    return WaitForAlert(spyware.category);
  }

  // Chooses "delete", and announces the task of that request.
  void Delete(HWND alert, uint32_t task = kTask) {
    const size_t before = service.Requests().size();
    ChooseAction(alert, IDC_ALERT_ACTION_2);
    WaitForRequest(before + 1);
    AnnounceAction(task);
  }

  void EndTask(uint32_t task = kTask) { EndAction(task); }

  void WaitForEnd(size_t nth = 1) const {
    CHECK(standin::TaskOf(WaitForMessage(service, standin::MSG_SCAN_RESULTS_CLOSED, nth)) == 0);
  }
};

inline void LeaveWhileWaiting(ScriptedAlerts& host, HWND alert) {
  host.Delete(alert);
  LeaveAlert(alert);
}

// The same, before the service has announced the task of that request.
inline void LeaveBeforeItsTask(ScriptedAlerts& host, HWND alert) {
  const size_t before = host.service.Requests().size();
  ChooseAction(alert, IDC_ALERT_ACTION_2);
  host.WaitForRequest(before + 1);
  LeaveAlert(alert);
}

// The time in which a service announces the task of a request that it has answered, or never, as
// the integration notes promise it. A figure, so that a module that waits otherwise fails.
inline constexpr DWORD kServiceTimeMs = 3'000;

// The module's clock, which the test puts forward while the module waits for nothing.
inline std::atomic<DWORD> clockAhead = 0;

inline DWORD WINAPI ClockAhead() { return GetTickCount() + clockAhead; }

// What is held back while it is not known whose task it is goes now, as when the service has
// announced no further task in time.
inline void EndDoubts(ScriptedAlerts& host) {
  constexpr WPARAM kDoubtTimer = 1;
  SendMessageA(host.Sheet(), WM_TIMER, kDoubtTimer, 0);
}

// Files of one spyware: each report of them has the same category.
inline standin::Spyware PartOfBar(const char* file) {
  return {.task = 0, .path = CString("C:\\bar\\") + file};
}

// What the service says of the file when the action of that task is done.
inline standin::Spyware Answered(standin::Spyware spyware, uint32_t task, uint32_t result) {
  spyware.task = task;
  spyware.result = result;
  return spyware;
}

// The alert that shows the file.
inline HWND WaitForAlertShowing(const standin::Spyware& spyware) {
  HWND alert = WaitForAlert(spyware.category);
  CHECK(TextOf(alert, IDC_ALERT_TYPE) == FileNameOf(spyware.path).ToLower());
  return alert;
}

// The same, once it has taken its action to that file.
inline HWND WaitForAlertOf(ScriptedAlerts& host, const standin::Spyware& spyware, uint32_t task) {
  HWND alert = WaitForAlertShowing(spyware);
  const size_t before = host.service.Requests().size();
  host.Delete(alert, task);
  const std::optional<standin::Spyware> item = host.WaitForRequest(before + 1).spywareItem;
  CHECK((item && item->path == spyware.path));
  return alert;
}

}  // namespace test
