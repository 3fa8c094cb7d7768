// The real DLL with a service that says only what the test tells it to.
#pragma once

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

}  // namespace test
