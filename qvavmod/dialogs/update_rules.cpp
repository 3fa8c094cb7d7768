#include "qvavmod/dialogs/update_rules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "qvavmod/resources/texts.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86'400;
constexpr uint32_t kIntervalOfOneSecond = kIntervalOfOneDay / kSecondsPerDay;
constexpr int kBaseYear = 1900;
constexpr int kDecimal = 10;

constexpr int kLastFreshDay = 7;
constexpr int kLastOldDay = 30;

constexpr int kModeUpdatedByAgent = 1;
constexpr int kRoutingToRunningAgent = 20;
constexpr int kRunningAgentStatuses[] = {1, 2};

constexpr std::pair<uint32_t, UpdateCode> kExitCodes[] = {
    {0, UpdateCode::Downloaded},
    {10, UpdateCode::ServerUnreachable},
    {11, UpdateCode::DownloadDamaged},
    {12, UpdateCode::NotSaved},
};

struct ResultMessage {
  UpdateCode code;
  Text text;
  bool takesDetail = false;
};

constexpr ResultMessage kResultMessages[] = {
    {UpdateCode::Installed, Text::UpdateInstalled},
    {UpdateCode::NotNeeded, Text::UpdateNotNeeded},
    {UpdateCode::InstallFailed, Text::UpdateInstallFailedFormat, true},
    {UpdateCode::Rejected, Text::UpdateRejected},
    {UpdateCode::ToolNotStarted, Text::UpdateToolNotStartedFormat, true},
    {UpdateCode::ToolFailed, Text::UpdateToolFailedFormat, true},
    {UpdateCode::ServerUnreachable, Text::UpdateServerUnreachable},
    {UpdateCode::DownloadDamaged, Text::UpdateDownloadDamaged},
    {UpdateCode::NotSaved, Text::UpdateNotSaved},
};

// Very large when the clock has been set back, so that this holds no reminder back.
uint32_t SecondsSince(time_t then, time_t now) {
  return static_cast<uint32_t>(now) - static_cast<uint32_t>(then);
}

}  // namespace

bool FormatDatabaseDate(time_t date, CString& text) {
  // The runtime keeps this record for each thread.
  const tm* local = date != 0 ? localtime(&date) : nullptr;
  text = local != nullptr ? Format("%04d-%02d-%02d", local->tm_year + kBaseYear, local->tm_mon + 1,
                                   local->tm_mday)
                          : LoadText(Text::DatabaseDateUnknown);
  return local != nullptr;
}

int GetAgeInDays(time_t date, time_t now) {
  return now < date ? 0 : static_cast<int>(SecondsSince(date, now) / kSecondsPerDay);
}

Text DescribeDatabaseAge(int days) {
  if (days == kUnknownAge || days > kLastOldDay) return Text::DatabasesVeryOld;
  return days > kLastFreshDay ? Text::DatabasesOld : Text::DatabasesCurrent;
}

uint32_t IntervalOfDays(int days) {
  return static_cast<uint32_t>(std::clamp(days, 0, kMaxReminderDays)) * kIntervalOfOneDay;
}

int DaysOfInterval(uint32_t interval) { return static_cast<int>(interval / kIntervalOfOneDay); }

int ParseReminderDays(const CString& entry) {
  return std::clamp<int>(std::strtol(entry.GetString(), nullptr, kDecimal), 1, kMaxReminderDays);
}

std::optional<int> DecideReminder(const ReminderSchedule& schedule, time_t databaseDate,
                                  time_t now) {
  if (!schedule.lastReminder) return kUnknownAge;
  const uint32_t interval = schedule.interval / kIntervalOfOneSecond;
  const uint32_t sinceLast = SecondsSince(*schedule.lastReminder, now);
  if (databaseDate == 0) return sinceLast < interval ? std::nullopt : std::optional(kUnknownAge);
  if (now < databaseDate || SecondsSince(databaseDate, now) < interval ||
      sinceLast < kSecondsPerDay) {
    return std::nullopt;
  }
  return GetAgeInDays(databaseDate, now);
}

UpdateRoute ChooseUpdateRoute(int productMode, int routing, int agentStatus) {
  const bool agentRuns = std::ranges::count(kRunningAgentStatuses, agentStatus) != 0;
  return productMode == kModeUpdatedByAgent || (routing == kRoutingToRunningAgent && agentRuns)
             ? UpdateRoute::Agent
             : UpdateRoute::DownloadTool;
}

UpdateResult ResultOfExitCode(uint32_t exitCode) {
  for (const auto& [known, code] : kExitCodes) {
    if (known == exitCode) return {code};
  }
  return {UpdateCode::ToolFailed, exitCode};
}

bool MayHaveChangedDatabases(UpdateCode code) {
  return code == UpdateCode::Installed || code == UpdateCode::NotNeeded;
}

CString DescribeUpdateResult(const UpdateResult& result) {
  const ResultMessage* found =
      std::ranges::find(kResultMessages, result.code, &ResultMessage::code);
  if (found == std::end(kResultMessages)) return {};
  return found->takesDetail ? FormatText(found->text, result.detail) : LoadText(found->text);
}
