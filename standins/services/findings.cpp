/*
 * Translates findings into bus records, totals and an HTML page. Each of them judges the outcome
 * by the finding's `action` and `error` together, as an action counts as done only when its error
 * is zero. Spyware types take a separate path with result codes of their own and stay out of the
 * totals.
 */
#include "standins/services/findings.h"

#include "framework/format.h"

namespace standin {
namespace {

uint32_t VirusResult(const Finding& finding) {
  // Checked first, since `action` names what was tried: a failed deletion must not be told as
  // deleted.
  if (finding.error != 0) return RESULT_NOT_CHANGED;
  switch (finding.action) {
    case ACTION_DISINFECT: return RESULT_DISINFECTED;
    case ACTION_RENAME: return RESULT_RENAMED;
    case ACTION_DELETE:
    // Quarantine shares the result of a deletion; `EncodeFinding` adds a flag that tells them
    // apart.
    case ACTION_QUARANTINE: return RESULT_DELETED;
    default: return RESULT_NONE;
  }
}

uint32_t SpywareResult(const Finding& finding) {
  if (finding.error != 0) return spyware_result::kFailed;
  if (finding.action == ACTION_QUARANTINE) return spyware_result::kQuarantined;
  return finding.action == ACTION_DELETE ? spyware_result::kRemoved : 0;
}

const char* OutcomeText(const Finding& finding) {
  // This code is not zero either, so it has to be tested before the general failure.
  if (finding.error == kCodeRestartNeeded) return "Waiting for a restart";
  if (finding.error != 0) return "Action failed";
  switch (finding.action) {
    case ACTION_DISINFECT: return "Disinfected";
    case ACTION_RENAME: return "Renamed";
    case ACTION_DELETE: return "Deleted";
    case ACTION_QUARANTINE: return "Quarantined";
    default: return "No action";
  }
}

CString Escaped(const CString& text) {
  // The ampersand goes first. Otherwise "<" would become "&lt;" and then "&amp;lt;".
  return text.Replaced("&", "&amp;").Replaced("<", "&lt;").Replaced(">", "&gt;");
}

}  // namespace

// A sample that needs a restart does so only once an action was tried, and only if that succeeded
// or ended with the restart code. Any other error means that nothing is pending.
bool Finding::NeedsRestart() const {
  if (sample.trouble != Trouble::NeedsRestart || action == ACTION_NONE) return false;
  return error == 0 || error == kCodeRestartNeeded;
}

Message EncodeFinding(const Finding& finding, uint32_t task, uint32_t infectionId) {
  const Sample& sample = finding.sample;
  if (sample.IsSpywareType()) {
    return Encode(Spyware{.task = task,
                          .path = finding.path,
                          .type = sample.kind == SampleKind::Riskware ? "riskware" : "adware",
                          .category = sample.name,
                          .result = SpywareResult(finding),
                          .exclusionKey = sample.name});
  }
  Infection infection{.id = infectionId,
                      .task = task,
                      .path = finding.path,
                      .name = sample.name,
                      .result = VirusResult(finding)};
  // This replaces the whole record, so the flags are added after it.
  if (sample.kind == SampleKind::Hidden) infection = AsSuspected(infection);
  if (finding.WasDone(ACTION_QUARANTINE)) infection.actionFlags |= action_flag::kQuarantined;
  // May accompany RESULT_NOT_CHANGED: an action that ended with kCodeRestartNeeded gives that
  // result and this flag.
  if (finding.NeedsRestart()) infection.actionFlags |= action_flag::kRestart;
  return Encode(infection);
}

// A failed action adds to `infected` alone. One virus deleted, one whose deletion failed and one
// adware sample give `infected` 2 and `handled3` 1.
Statistics CountFindings(const std::vector<Finding>& findings) {
  Statistics totals;
  for (const Finding& finding : findings) {
    if (finding.sample.IsSpywareType()) continue;
    ++totals.infected;
    if (finding.WasDone(ACTION_DISINFECT)) ++totals.handled1;
    if (finding.WasDone(ACTION_RENAME)) ++totals.handled2;
    if (finding.WasDone(ACTION_DELETE)) ++totals.handled3;
    if (finding.WasDone(ACTION_QUARANTINE)) ++totals.handled4;
  }
  return totals;
}

CString RenderHtml(const ScanReport& report) {
  CString html =
      "<!DOCTYPE html>\r\n<html>\r\n<head><title>Scan report</title></head>\r\n<body>\r\n"
      "<h1>Scan report</h1>\r\n";
  for (const CString& target : report.targets) {
    html += Format("<p>Target: %s</p>\r\n", Escaped(target));
  }
  // Found includes spyware types, so it can exceed the `infected` of `CountFindings`.
  html += Format("<p>Scanned: %u. Skipped: %u. Found: %u.</p>\r\n<table>\r\n", report.scanned,
                 report.skipped, report.findings.size());
  for (const Finding& finding : report.findings) {
    html += Format("<tr><td>%s</td><td>%s</td><td>%s</td></tr>\r\n", Escaped(finding.path),
                   Escaped(finding.sample.name), OutcomeText(finding));
  }
  return html + "</table>\r\n</body>\r\n</html>\r\n";
}

}  // namespace standin
