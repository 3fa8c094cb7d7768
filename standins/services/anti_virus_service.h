// The stand-in anti-virus service. It is no scanner: it walks real folders, finds the sample files
// of samples.h, and really acts on them. Each scan and each action runs on a thread of its own.
// Any thread may use it.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/cstring.h"
#include "framework/sync.h"
#include "standins/services/bus_peer.h"
#include "standins/services/findings.h"
#include "standins/services/installation.h"
#include "standins/services/policy_manager.h"
#include "standins/services/scan_requests.h"

namespace standin {

class AntiVirusService : public BusPeer {
 public:
  static constexpr uint32_t kFirstTask = 101;
  static constexpr uint32_t kAllObjects = 0xFFFFFFFF;

  // Scans that name no target, for spyware or hidden objects, look in `samplesFolder`. Reports and
  // quarantined files go into folders within `workFolder`.
  AntiVirusService(const Installation& installation, PolicyManager& policy, CString samplesFolder,
                   const CString& workFolder);
  ~AntiVirusService() override { Stop(); }

  // A scripted service answers and logs, and sends only what it is told to.
  void SetScripted(bool on) { scripted = on; }

  // Sends to the user-interface module: a `Message`, or a record of scan_records.h.
  Answer Tell(const Message& message) { return Send(moduleOid, message); }
  Answer Tell(const auto& record) { return Tell(Encode(record)); }

  // The scan and action requests in the log that can be decoded.
  [[nodiscard]] std::vector<ScanRequest> Requests() const;

  // The task that the next request gets. They count upwards from `kFirstTask`.
  [[nodiscard]] uint32_t NextTask() const;
  void SetNextTask(uint32_t task);

  // Reports a sample as found outside any scan. False when it is none, or the module refused.
  bool ReportRealTime(const CString& path);
  // The user's answer is only logged: nothing is ever restarted.
  bool AskForRestart() { return Tell(Message{MSG_RESTART_PROMPT}).status == QVMA_OK; }

  // A scan of a whole fixed drive then looks in the samples folder only.
  void ConfineDriveScans() { confined = true; }
  // The time that a scan spends on each object, so that it can be watched.
  void SetPace(DWORD milliseconds) { pace = milliseconds; }

  // Scans wait, until they are resumed or cancelled, after so many objects or else before their
  // end.
  void HoldScans(uint32_t afterObjects = kAllObjects);
  void ResumeScans() { scansHeld = false; }

  // How long an action on a slow sample takes, those under way too: INFINITE holds them, 0 lets go.
  void SetSlowActionTime(DWORD milliseconds) { slowActionTime = milliseconds; }

  // No scan or action is under way.
  [[nodiscard]] bool IsIdle() const;

  [[nodiscard]] const CString& QuarantineFolder() const { return quarantineFolder; }

 private:
  class Scan;

  struct Task {
    [[nodiscard]] bool ShouldEnd() const { return cancelled || IsStopRequested(); }

    uint32_t id = 0;
    ScanRequest request;
    std::atomic<bool> cancelled = false;
  };

  static constexpr DWORD kSlowActionMs = 8000;
  static constexpr DWORD kPollMs = 10;

  Answer Handle(const Message& message) override;
  Answer OnRequest(const Message& message);
  void Cancel(uint32_t task);
  void CloseResults(uint32_t task);

  void RunScan(Task& task);

  void RunAction(const Task& task);
  void AnswerAction(const Task& task, const Finding& finding);
  Finding Act(const Task& task, Finding finding, uint32_t action);

  [[nodiscard]] CString ReportFile(uint32_t task) const;
  void KeepReport(uint32_t task, const ScanReport& report);
  void UpdateReport(uint32_t task, const Finding& finding);
  bool WriteReport(uint32_t task) const;

  const Installation& installation;
  PolicyManager& policy;
  const CString samplesFolder;
  const CString reportFolder;
  const CString quarantineFolder;
  const CString moduleOid = UiModuleOid();

  std::atomic<bool> scripted = false;
  std::atomic<bool> confined = false;
  std::atomic<bool> scansHeld = false;
  std::atomic<uint32_t> heldAfterObjects = kAllObjects;
  std::atomic<DWORD> pace = 0;
  std::atomic<DWORD> slowActionTime = kSlowActionMs;

  mutable CCriticalSection lock;
  uint32_t nextTask = kFirstTask;
  std::vector<std::shared_ptr<Task>> tasks;
  std::map<uint32_t, ScanReport> reports;
};

}  // namespace standin
