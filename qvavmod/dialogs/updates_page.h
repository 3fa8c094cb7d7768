// The property sheet's only page: the scanning engines, the age of the databases, Update Now and
// the reminder. The plug-in object owns it, and it belongs to the UI thread, where it never waits
// for a peer. Its own threads get copies of what they need, and post their news.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "framework/property_sheet.h"
#include "framework/runtime_class.h"
#include "framework/worker_thread.h"
#include "qvavmod/dialogs/update_rules.h"
#include "qvavmod/gui/list_view_wnd.h"

class QVMPropertiesDialog;

// Three columns of the engines' policy table, all of one length.
struct EngineTable {
  std::vector<CString> engineNames;
  std::vector<CString> engineColumn3Texts;
  std::vector<CString> engineColumn4Texts;
};

class CQAVUpdatesPage : public CPropertyPage {
 public:
  // The page (updates_page.cpp).

  explicit CQAVUpdatesPage(HINSTANCE module);
  ~CQAVUpdatesPage() override;

  [[nodiscard]] virtual const CRuntimeClass& GetRuntimeClass() const;
  [[nodiscard]] static std::unique_ptr<CCmdTarget> CreateObject();
  virtual bool ReturnFalse(uint32_t /*unused*/) { return false; }

  // These show the members below. What the user is editing stays until `ClearModified`.
  bool FillEngineList();
  // False while no date could be read.
  bool RefreshDatabaseDate();
  void UpdateControls();
  // False when the page has no window.
  bool OnPolicyChanged(const char* oid);

  void FreeEngineArrays() { engines = {}; }
  bool ClearModified();
  static void EnableControl(const Window& control, bool enable);

  // For shut-down, which stops and joins them before the page goes. Any thread.
  [[nodiscard]] std::array<WorkerThread*, 3> GetThreads();

  // More Information (product_information.cpp).

  bool EnsureSite();
  [[nodiscard]] CString BuildProductInfoUrl() const;
  static bool ShellOpen(const CString& target);

  // Update Now (update_now.cpp).

  void OnUpdateNow();
  // Returns at once: the box runs on a thread of its own, after those that came before.
  bool ShowUpdateResult(const UpdateResult& result);
  [[nodiscard]] bool IsUpdateRunning() const { return updateRunningEvent.IsSet(); }
  void SetUpdateRunning() const { updateRunningEvent.Set(); }
  void ClearUpdateRunning() const { updateRunningEvent.Reset(); }

  // The reminder (update_reminder.cpp).

  // Takes the check box and the days from the page. True when there is something to save.
  bool ApplyReminderSettings();
  bool StartReminderTimers();
  bool KillReminderTimers();
  // Any thread; it waits for the policy manager.
  [[nodiscard]] static bool IsReminderDue();

  // What the plug-in object reads from policy, and saves there.

  bool reminderEnabled = false;
  uint32_t reminderInterval = 7 * kIntervalOfOneDay;
  time_t lastReminderTime = 0;
  bool lastReminderTimeKnown = false;
  CString updateServerUrl;
  bool updatesAllowed = false;
  uint32_t updatesRestriction = 0;
  bool userMayChangeSettings = false;
  std::optional<time_t> databaseDate;
  EngineTable engines;
  CString site;
  std::vector<CString> siteTable;
  CString infoDomain;
  CString infoPath;
  CString infoUrl;

  // Changed by the user since the last save.
  bool siteDirty = false;
  bool reminderFlagDirty = false;
  bool intervalDirty = false;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  bool OnInitDialog() override;

 private:
  // The page.

  [[nodiscard]] static QVMPropertiesDialog& GetPlugin();
  void CreateEngineList();
  [[nodiscard]] bool AreControlsAllowed() const { return updatesAllowed && userMayChangeSettings; }
  void ShowReminderSettings();
  void ShowDays(int days);
  void EnableControls() const;
  void OnDaysChanged();
  void OnReminderCheck();
  bool OnDestroy();

  // The one that exists, for the timers.
  static inline CQAVUpdatesPage* instance = nullptr;

  std::unique_ptr<CListViewWnd> engineList;
  CString dateText;
  CString pageTitle;
  bool showingDays = false;

  // More Information.

  void OnMoreInformation();
  bool ChooseSite();

  // Update Now.

  struct ResultBox {
    CString message;
    bool refreshesDate = false;

    bool operator==(const ResultBox&) const = default;
  };

  void UpdateThreadProc(const CString& serverUrl);
  void ShowNextResultBox();
  void StartResultBox();
  void OnResultBoxClosed();
  void ReleaseUpdateNow();

  const Event updateRunningEvent = Event::ManualReset();
  // Keeps the button disabled from a click until the user has been told the outcome.
  bool awaitingOutcome = false;
  // The first is on show, or about to be.
  std::deque<ResultBox> resultBoxes;

  // The reminder.

  static void CALLBACK ReminderTimerProc(HWND window, UINT message, UINT_PTR timer, DWORD time);
  void FollowReminderSwitch();
  bool StartReminderCheck();
  // On `reminderThread`.
  void ReminderThreadProc(const ReminderSchedule& schedule);
  bool CheckReminder(const ReminderSchedule& schedule);

  bool firstCheckDone = false;
  // Held from the start of a check until its answer has been taken in.
  KernelHandle checkSemaphore;
  UINT_PTR hourlyTimer = 0;
  UINT_PTR startupTimer = 0;

  // Last, so that they have ended before any other member goes.
  WorkerThread updateThread;
  WorkerThread resultThread;
  WorkerThread reminderThread;
};
