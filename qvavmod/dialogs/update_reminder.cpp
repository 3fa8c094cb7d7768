// CQAVUpdatesPage: the update reminder: its settings, its timers, and its checks, which run on a
// thread of their own.

#include <utility>

#include "framework/diagnostics.h"
#include "framework/scope_guard.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/dialogs/download_tool.h"
#include "qvavmod/dialogs/reminder_dialog.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

namespace {

constexpr UINT kCheckIntervalMs = 3'600'000;
constexpr UINT kPostInstallDelayMs = 600'000;
constexpr DWORD kPostInstallWaitMs = 5000;
constexpr char kPostInstallRunEvent[] = R"(Local\QVSW-RUN-7F3B9A52-4C1E-4A07-93D5-6E2F8B0C4D19)";

constexpr int kModeRemindingByRights = 2;

bool IsPostInstallPending() {
  return RegValueExists(HKEY_LOCAL_MACHINE, regkey::kGui, regvalue::kRunPostInstall);
}

bool WaitForPostInstallRunEvent() {
  const KernelHandle event(CreateEventA(nullptr, FALSE, FALSE, kPostInstallRunEvent));
  return event && WaitUnlessStopped(event.Get(), kPostInstallWaitMs);
}

bool KillTimerIfSet(UINT_PTR& timer) {
  return timer == 0 || KillTimer(nullptr, std::exchange(timer, 0)) != FALSE;
}

}  // namespace

bool CQAVUpdatesPage::ApplyReminderSettings() {
  if (!AreControlsAllowed()) return siteDirty && userMayChangeSettings;

  const int days = ParseReminderDays(GetDlgItem(IDC_UPDATES_DAYS).GetText());
  ShowDays(days);
  const uint32_t interval = IntervalOfDays(days);
  const bool enabled = GetDlgItem(IDC_UPDATES_REMIND).IsChecked();
  intervalDirty = std::exchange(reminderInterval, interval) != interval;
  reminderFlagDirty = std::exchange(reminderEnabled, enabled) != enabled;

  if (intervalDirty || reminderFlagDirty) GetPlugin().StoreReminderTime();
  FollowReminderSwitch();
  return intervalDirty || reminderFlagDirty || siteDirty;
}

void CQAVUpdatesPage::FollowReminderSwitch() {
  if (reminderEnabled && updatesAllowed) {
    StartReminderTimers();
  } else {
    KillReminderTimers();
  }
}

bool CQAVUpdatesPage::StartReminderTimers() {
  if (!updatesAllowed || hourlyTimer != 0 || !Exists()) return true;
  hourlyTimer = SetTimer(nullptr, 0, kCheckIntervalMs, ReminderTimerProc);
  if (hourlyTimer == 0) return false;
  if (!checkSemaphore) checkSemaphore.Reset(CreateSemaphoreA(nullptr, 1, 1, nullptr));
  if (firstCheckDone) return true;
  if (IsPostInstallPending()) {
    startupTimer = SetTimer(nullptr, 0, kPostInstallDelayMs, ReminderTimerProc);
    return startupTimer != 0;
  }
  firstCheckDone = true;
  return StartReminderCheck();
}

bool CQAVUpdatesPage::KillReminderTimers() {
  const bool hourlyKilled = KillTimerIfSet(hourlyTimer);
  return KillTimerIfSet(startupTimer) && hourlyKilled;
}

void CALLBACK CQAVUpdatesPage::ReminderTimerProc(HWND /*window*/, UINT /*message*/, UINT_PTR timer,
                                                 DWORD /*time*/) {
  // A tick may have been queued before its timer was killed.
  if (instance == nullptr || instance->hourlyTimer == 0) return;
  RunGuarded([] { instance->StartReminderCheck(); });
  if (timer != instance->startupTimer) return;
  instance->firstCheckDone = true;
  KillTimerIfSet(instance->startupTimer);
}

bool CQAVUpdatesPage::StartReminderCheck() {
  // Taken here, so that no schedule is copied while an answer that changes it is still to come.
  if (WaitForSingleObject(checkSemaphore.Get(), 0) != WAIT_OBJECT_0) return true;
  ReminderSchedule schedule{reminderInterval};
  if (lastReminderTimeKnown) schedule.lastReminder = lastReminderTime;
  if (reminderThread.Start([this, schedule] { ReminderThreadProc(schedule); })) return true;
  ReleaseSemaphore(checkSemaphore.Get(), 1, nullptr);
  return false;
}

void CQAVUpdatesPage::ReminderThreadProc(const ReminderSchedule& schedule) {
  const ScopeGuard release([this] { ReleaseSemaphore(checkSemaphore.Get(), 1, nullptr); });
  if (!CheckReminder(schedule) && !IsStopRequested()) DebugLine("The reminder got no answer.");
}

bool CQAVUpdatesPage::CheckReminder(const ReminderSchedule& schedule) {
  time_t date = 0;
  if (schedule.lastReminder) GetPlugin().GetDatabaseDate(date);
  const std::optional<int> ageDays = DecideReminder(schedule, date, time(nullptr));
  if (IsPostInstallPending() && WaitForPostInstallRunEvent()) return true;
  if (!ageDays || IsUpdFetchRunning()) return true;

  const Window sheetOwner(GetWindow(GetPlugin().GetSafeHwnd(), GW_OWNER));
  const int answer = CQAVUpdateReminderDialog(sheetOwner, *ageDays).DoModal();
  if (answer != IDOK && answer != IDCANCEL) return false;
  GetPlugin().GetUiMailbox().Call([this, answer] {
    GetPlugin().StoreReminderTime();
    if (answer == IDOK) OnUpdateNow();
  });
  return true;
}

bool CQAVUpdatesPage::IsReminderDue() {
  QVMPropertiesDialog& plugin = GetPlugin();
  time_t date = 0;
  return plugin.GetDatabaseDate(date) &&
         GetAgeInDays(date, time(nullptr)) > plugin.GetReminderDays() &&
         (plugin.GetProductMode() != kModeRemindingByRights ||
          QVMPropertiesDialog::CanChangeUpdateSettings());
}
