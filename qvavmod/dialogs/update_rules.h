// The rules of the updates page, of Update Now and of the reminder. No bus, no window and no clock
// of their own; any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "framework/cstring.h"
#include "qvavmod/resources/text_ids.h"
#include "sdk/qvavmsg.h"

// The databases' date and age.

// As "2005-03-01", in local time. False, with the text for an unknown date, for 0 and for a time
// that cannot be converted.
bool FormatDatabaseDate(time_t date, CString& text);

// In whole days; 0 for a date in the future.
[[nodiscard]] int GetAgeInDays(time_t date, time_t now);

[[nodiscard]] Text DescribeDatabaseAge(int days);

// The reminder. Its interval counts hundredths of a second.

constexpr uint32_t kIntervalOfOneDay = 8'640'000;
constexpr int kMaxReminderDays = UINT32_MAX / kIntervalOfOneDay;
constexpr int kUnknownAge = -1;

// Days that do not fit become the nearest that do.
[[nodiscard]] uint32_t IntervalOfDays(int days);
[[nodiscard]] int DaysOfInterval(uint32_t interval);

// The number that the user's entry begins with, brought into 1 to `kMaxReminderDays`.
[[nodiscard]] int ParseReminderDays(const CString& entry);

struct ReminderSchedule {
  uint32_t interval = 0;
  std::optional<time_t> lastReminder{};
};

// The age in days to tell the user, which may be `kUnknownAge`; nothing while no reminder is due.
// A `databaseDate` of 0 is unknown.
[[nodiscard]] std::optional<int> DecideReminder(const ReminderSchedule& schedule,
                                                time_t databaseDate, time_t now);

// Update Now.

enum class UpdateRoute { Agent, DownloadTool };

[[nodiscard]] UpdateRoute ChooseUpdateRoute(int productMode, int routing, int agentStatus);

// The service sends those below 1000, and may send others.
enum class UpdateCode : uint32_t {
  Installed = QVAV_UPDATE_INSTALLED,
  NotNeeded = QVAV_UPDATE_NOT_NEEDED,
  InstallFailed = QVAV_UPDATE_INSTALL_FAILED,
  Rejected = QVAV_UPDATE_REJECTED,
  Downloaded = 1000,
  ToolNotStarted = 1002,
  ToolFailed = 1003,
  ServerUnreachable = 1004,
  DownloadDamaged = 1005,
  NotSaved = 1006,
};

struct UpdateResult {
  UpdateCode code = UpdateCode::Installed;
  uint32_t detail = 0;
};

[[nodiscard]] UpdateResult ResultOfExitCode(uint32_t exitCode);

// The page then reads their date again before it tells the user.
[[nodiscard]] bool MayHaveChangedDatabases(UpdateCode code);

// Empty for a result that the user is not told of.
[[nodiscard]] CString DescribeUpdateResult(const UpdateResult& result);
