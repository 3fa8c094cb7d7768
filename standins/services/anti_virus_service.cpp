// AntiVirusService: what the tests set and ask, the requests and their dispatch, and the reports.
#include "standins/services/anti_virus_service.h"

#include "framework/format.h"
#include "framework/path.h"
#include "framework/scope_guard.h"
#include "standins/services/files.h"

namespace standin {

AntiVirusService::AntiVirusService(const Installation& installation, PolicyManager& policy,
                                   CString samplesFolder, const CString& workFolder)
    : BusPeer(OID_AV_SERVICE),
      installation(installation),
      policy(policy),
      samplesFolder(std::move(samplesFolder)),
      reportFolder(JoinPath(workFolder, "Reports")),
      quarantineFolder(JoinPath(workFolder, "Quarantine")) {}

// Filters the received messages anew on each call. Those that do not decode are skipped, so a
// request that OnRequest refused as invalid does not show up.
std::vector<ScanRequest> AntiVirusService::Requests() const {
  std::vector<ScanRequest> requests;
  for (const Message& message : Received()) {
    if (const auto request = DecodeScanRequest(message)) requests.push_back(*request);
  }
  return requests;
}

uint32_t AntiVirusService::NextTask() const {
  const ScopedLock guard(lock);
  return nextTask;
}

// After setting 7, the next valid request is answered with task 7 and the one after it with 8.
void AntiVirusService::SetNextTask(uint32_t task) {
  const ScopedLock guard(lock);
  nextTask = task;
}

// False means either that the file holds no known sample or that the report was not answered with
// QVMA_OK. The finding goes out under the fixed real-time task, so no task number is used up.
bool AntiVirusService::ReportRealTime(const CString& path) {
  const std::optional<Sample> sample = Examine(path).sample;
  return sample &&
         Tell(EncodeFinding({path, *sample}, kRealTimeTask, MSG_INFECTION_FOUND)).status == QVMA_OK;
}

void AntiVirusService::HoldScans(uint32_t afterObjects) {
  heldAfterObjects = afterObjects;
  scansHeld = true;
}

bool AntiVirusService::IsIdle() const {
  const ScopedLock guard(lock);
  // A task is listed before its request is answered and unlisted only when its work has ended, so
  // there is no idle moment in between.
  return tasks.empty();
}

CString AntiVirusService::ReportFile(uint32_t task) const {
  return JoinPath(reportFolder, Format("scan-%u.htm", task));
}

Answer AntiVirusService::Handle(const Message& message) {
  switch (message.id) {
    case MSG_SCAN_REQUEST:
    case MSG_SCAN_TARGETS: return OnRequest(message);
    case MSG_STOP_SCAN_TASK:
    case MSG_CANCEL_SCAN: Cancel(TaskOf(message)); return {};
    case MSG_SCAN_PAGE_CLOSED:
    case MSG_SCAN_RESULTS_CLOSED: CloseResults(TaskOf(message)); return {};
    case MSG_SCAN_REPORT_REQUEST:
      // A scripted service claims success without writing a file.
      return {scripted || WriteReport(TaskOf(message)) ? QVMA_OK : QVMA_E_FAILED};
    case MSG_DATABASE_UPDATED:
      if (scripted) return {};
      // The age is set before the result is posted, so whoever reacts to the result already finds
      // the new policy value.
      policy.SetDatabaseAge(0);
      // Posted: the module's pump may be waiting for this one.
      Post(moduleOid, Encode(UpdateResult{}));
      return {};
    // These need no action, but are named so that the default refuses only ids the service does
    // not know.
    case MSG_UI_HELLO:
    case MSG_UI_BYE:
    case MSG_SERVICE_QUERY:
    case MSG_RESTART_PROMPT_ANSWER: return {};
    default: return {QVMA_E_UNKNOWN_MESSAGE};
  }
}

Answer AntiVirusService::OnRequest(const Message& message) {
  const std::optional<ScanRequest> request = DecodeScanRequest(message);
  // Refused before a number is taken, so a malformed request leaves the numbering as it was.
  if (!request) return {QVMA_E_INVALID_PARAMETER};

  // Shared by the list and the background work, so the task stays alive until both have let go of
  // it.
  const auto task = std::make_shared<Task>();
  task->request = *request;
  // Held to the end, so numbering and listing are one step, and work that finishes at once has to
  // wait here before it can unlist itself.
  const ScopedLock guard(lock);
  task->id = nextTask++;
  if (!scripted) {
    tasks.push_back(task);
    RunInBackground([this, task] {
      // The guard takes the task off the list however the work ends, or IsIdle would never be true
      // again.
      const ScopeGuard unlist([&] {
        const ScopedLock ended(lock);
        std::erase(tasks, task);
      });
      task->request.IsItemAction() ? RunAction(*task) : RunScan(*task);
    });
  }
  constexpr uint32_t kAnswerSize = 2 * kWordSize;
  // The body is two words: its own size in bytes, then the task number.
  return {QVMA_OK, Words({kAnswerSize, task->id})};
}

// A page names its own task also when it means the action that runs for it.
void AntiVirusService::Cancel(uint32_t task) {
  const ScopedLock guard(lock);
  for (const auto& each : tasks) {
    const ScanRequest& request = each->request;
    // If action 6 runs for scan 5, cancelling either 5 or 6 marks the action. The loop goes on
    // after a match, since the scan and its actions may all be listed.
    if (each->id == task || (request.IsItemAction() && request.actsFor == task)) {
      // This is only a mark: the task stays listed until its own work returns.
      each->cancelled = true;
    }
  }
}

void AntiVirusService::CloseResults(uint32_t task) {
  const ScopedLock guard(lock);
  // From here on UpdateReport does nothing for this task and WriteReport fails.
  reports.erase(task);
}

void AntiVirusService::KeepReport(uint32_t task, const ScanReport& report) {
  const ScopedLock guard(lock);
  reports[task] = report;
}

void AntiVirusService::UpdateReport(uint32_t task, const Finding& finding) {
  const ScopedLock guard(lock);
  const auto report = reports.find(task);
  // The results may have been closed while the action ran, and then there is nothing left to
  // update.
  if (report == reports.end()) return;
  for (Finding& each : report->second.findings) {
    // The loop does not stop at the first match, so every finding with this path gets the outcome.
    if (each.path != finding.path) continue;
    each.action = finding.action;
    each.error = finding.error;
  }
}

bool AntiVirusService::WriteReport(uint32_t task) const {
  // Held while rendering and saving, so the file shows one state of the report and the report
  // cannot be erased midway.
  const ScopedLock guard(lock);
  const auto report = reports.find(task);
  return report != reports.end() && SaveFile(ReportFile(task), RenderHtml(report->second));
}

}  // namespace standin
