// The plug-in object: the hidden property sheet, and the running state of the module. Each group
// below is one source file, and says which thread may use it. Other threads reach what the UI
// thread owns through `GetUiMailbox`. The application object holds the one that exists.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/mailbox.h"
#include "framework/property_sheet.h"
#include "framework/runtime_class.h"
#include "framework/serial_job_queue.h"
#include "framework/sync.h"
#include "framework/worker_thread.h"
#include "qvavmod/bus/scan_records.h"
#include "qvavmod/core/action_context.h"
#include "qvavmod/core/action_queue.h"
#include "qvavmod/core/alert_routing.h"
#include "qvavmod/core/console_menu_items.h"
#include "qvavmod/core/detection_index.h"
#include "qvavmod/core/held_handlers.h"
#include "qvavmod/core/policy_oid_mapper.h"
#include "qvavmod/core/policy_table.h"
#include "qvavmod/core/recent_targets.h"
#include "qvavmod/core/scan_request.h"
#include "qvavmod/items/detected_item.h"
#include "qvavmod/resources/text_ids.h"
#include "sdk/qvma32.h"

class CBrowseForFolder;
class CPluginBusModule;
class CQAVMalwareAlertDialog;
class CQAVStatisticsODSPage;
class CQAVUpdatesPage;
struct UpdateResult;

class QVMPropertiesDialog : public CPropertySheet {
 public:
  // The sheet (plugin.cpp). Any thread.

  // Messages to the sheet's window.
  static constexpr UINT kEndAllDialogsMessage = WM_USER + 1001;
  static constexpr UINT kCreateScanPageMessage = WM_USER + 1002;
  static constexpr UINT kScanPathMessage = WM_USER + 1003;

  QVMPropertiesDialog(CString caption, const Window& parent, UINT firstPage);
  QVMPropertiesDialog(Text captionId, const Window& parent, UINT firstPage);
  ~QVMPropertiesDialog() override;

  [[nodiscard]] Mailbox& GetUiMailbox() { return uiMailbox; }
  [[nodiscard]] bool IsReady() const { return ready; }
  [[nodiscard]] QvmaModuleHandle GetBusModuleHandle() const { return busModuleHandle; }
  // While it is not registered, its senders give QVMA_E_NOT_REGISTERED.
  [[nodiscard]] CPluginBusModule& GetBusModule() const { return *busModule; }
  [[nodiscard]] virtual const CRuntimeClass& GetRuntimeClass() const;

  // The work of `QVMPI_ShowPropertyDialog`; false when there is no window to show.
  bool ShowPropertyDialog();
  bool ShowUpdatesPage();
  // Runs the command of a hidden button later, on the UI thread.
  void PressCommandButton(int buttonId);

  // The sheet. UI thread.

  void ShowWindow(int showCommand);
  void ActivateUpdatesPage() const;
  // Lets go of the pages and destroys the sheet's window.
  void OnClose();
  // See `CWinThread::DeleteLater`.
  void DeleteLater(std::shared_ptr<void> object);

  // The console's statistics window (statistics_window.cpp). Any thread.

  virtual bool GetStatisticsWindowName(char* buffer, size_t size);
  // Waits for the policy manager and the state module. `buffer` and `textId` may be null.
  virtual void GetStatisticsWindowDescription(CString& text, char* buffer, size_t size,
                                              Text* textId);

  // Start-up and shut-down (startup.cpp, shutdown.cpp). Console thread; any may ask the state.

  // Start-up goes on in the background. False when its thread could not be made.
  bool StartPlugin();
  // False when a thread has not ended in time: the object must then stay. May be tried again.
  [[nodiscard]] bool Shutdown();

  [[nodiscard]] bool IsInitialised() const { return pluginInitialised; }
  // From then on no page, alert or other window may open.
  [[nodiscard]] bool IsShuttingDown() const { return shuttingDown; }
  [[nodiscard]] bool IsConnected() const { return connectionStatus == QVMA_OK; }
  // INVALID_HANDLE_VALUE when it could not be opened. For the threads that start-up has made.
  [[nodiscard]] HANDLE GetProcessToken() const;

  // The entries of policy_table.h (policy_access.cpp). Any thread; each waits for the policy
  // manager.

  [[nodiscard]] int GetPolicy(const IntPolicyWithDefault& policy);
  [[nodiscard]] std::optional<int> ReadPolicy(const IntPolicy& policy);
  [[nodiscard]] std::optional<CString> ReadPolicy(const TextPolicy& policy);
  // Empty when it cannot be fetched.
  [[nodiscard]] PolicyVariable OpenPolicy(const PolicyEntry& policy);
  bool WritePolicy(const IntPolicy& policy, int value);
  bool WritePolicy(const TextPolicy& policy, const CString& text);
  void SubscribePolicies(bool subscribe);

  [[nodiscard]] ProductFlavour GetProductFlavour() const { return oidMapper.GetFlavour(); }

  // Settings and rights (policy_settings.cpp). Any thread; each waits for the policy manager.

  int GetAlertSetting1();
  int GetAlertSetting2();
  int GetUpdateAgentStatus();
  int GetReminderDays();
  int GetUpdateRoutingPolicy();
  int GetExtraActionRights();
  int GetSpywareActionPolicy();
  int GetScanActionPolicy();
  int GetScanLabelPolicy();
  int GetRootkitDisplayPolicy();
  int GetRootkitScanPolicy();
  int GetProductMode();
  int GetProductVariant();
  bool IsProductVariant1();
  bool GetDatabaseDate(time_t& date);
  bool HasEngineTableKind2();
  bool AddToPolicyList(const CString& text);
  bool AddPolicyTableRow(const CString& text1, const CString& text2, const CString& text3,
                         const CString& text4);
  bool ExcludeSpyware(const RawBlock& item);
  // UI thread. The policy worker does the writing.
  void SaveStatisticsToPolicy(const CQAVStatisticsODSPage& page);
  uint32_t GetPolicyRestriction(const char* oid);
  // On the control's thread.
  static void ApplyRestrictionToControl(const Window& control, uint32_t restriction, bool locked);
  bool CanUserChangeSettings();
  static bool CanCurrentUserChangeSettings();
  // What `GetExtraActionRights` means for this user: may they exclude an item?
  bool MayUseExtraAction();
  static bool IsCurrentUserAdmin();

  // Policy changes (policy_worker.cpp). Any thread; none of these waits.

  // Pump thread.
  void OnPolicyChanged(QvmaMessage message);
  // The worker applies the OID.
  void QueuePolicyChange(const CString& oid);
  // For other work that waits for the policy manager; it runs in turn with the changes. False
  // while the worker takes none: before it has started, and once shut-down has begun.
  bool QueuePolicyJob(std::function<void()> job);
  void ReapplyAllPolicies();

  // The console's menu (console_menu.cpp).

  // Pump thread.
  void OnConsoleMenuItem(uint32_t itemId);

  // Small requests to the service (service_requests.cpp). Any thread.

  bool PingService();
  uint32_t QueryModuleState();
  bool SendScanReportRequest(uint32_t taskId);
  bool SendScanResultsClosed(uint32_t taskId);
  void SendScanPageClosed(uint32_t taskId);
  bool SendDatabaseUpdated();
  void SendRestartAnswer(uint32_t answer);
  QvmaStatus SendStopScanTask(uint32_t taskId);
  QvmaStatus SendCancelScan(uint32_t taskId);

  // The updates page (updates_settings.cpp). Any thread.

  // These wait for the policy manager, and hand what they have read to the page.
  bool LoadEngineTable();
  void ReadUpdatesLockPolicy();
  // This one waits for the UI thread too.
  static bool CanChangeUpdateSettings();
  // `followUp` runs on the UI thread once the page has the databases' date and the engines anew.
  void QueueDatabaseRefresh(Mailbox::Task followUp);
  void OnUpdateResult(const UpdateResult& result);

  // UI thread. The policy worker does the writing; false when it was not asked to.
  bool StoreReminderTime();
  bool SaveUpdatesPage();

  // The scan pages (scan_pages.cpp). UI thread.

  // A page that waits for its task takes any task that no other page has.
  CQAVStatisticsODSPage* FindScanPage(uint32_t taskId, bool create);
  // Only the page that is filed under this task; it makes none and changes none.
  [[nodiscard]] CQAVStatisticsODSPage* GetPageOfTask(uint32_t taskId) const;
  CQAVStatisticsODSPage* CreateScanPage(uint32_t taskId, bool singleItem);
  // Unlists and closes the page at once; it is deleted when its code has returned.
  QvmaStatus RemoveScanPage(CQAVStatisticsODSPage* page);
  void StopAllScanPages();
  [[nodiscard]] CQAVStatisticsODSPage* GetCurrentScanPage() const;
  void SetCurrentScanPage(CQAVStatisticsODSPage* page);
  [[nodiscard]] CString GetRecentTarget(size_t index) const { return recentTargets.Get(index); }
  QvmaStatus OpenFreeScanPage();
  static void BringPageToFront(CQAVStatisticsODSPage* page);

  // Scan commands (scan_commands.cpp). Any thread.

  // Does not wait.
  void OnScanCommand(const ScanCommand& command);
  // Waits for the state module and the policy manager.
  bool IsScanningAvailable();

  // The service's scan messages (scan_task_handlers.cpp). UI thread, in order of arrival, and only
  // while the sheet is ready.

  QvmaStatus OnScanStartedMsg(const ScanStartRecord& record);
  QvmaStatus OnScanTaskStartedMsg(const ScanTaskStartRecord& record);
  QvmaStatus OnScanTaskInfoMsg(const ScanTaskInfoRecord& record);
  QvmaStatus OnScanFinishedMsg(const ScanFinishedRecord& record);
  QvmaStatus OnScanStatusMsg(const ScanStatisticsRecord& record);
  QvmaStatus OnScanProgressMsg(const ScanStatisticsRecord& record);
  QvmaStatus OnScanProgressNoticeMsg(const ScanStatisticsRecord& record);
  QvmaStatus OnScanObjectMsg(const ScanObjectRecord& record);
  QvmaStatus OnScanReportPathMsg(const ScanReportPathRecord& record);

  // Its detections and answers (detection_handlers.cpp). Likewise.

  QvmaStatus OnInfectionMsg(const InfectionReport& report, bool inScanMessage);
  QvmaStatus OnSpywareItemMsg(const SpywareItemReport& report);
  QvmaStatus OnItemActionStatusMsg(const ItemActionStatusRecord& record);
  QvmaStatus OnItemActionResultMsg(const ItemActionResultRecord& record);

  // Item actions (item_actions.cpp).

  // Any thread: it waits for the UI thread, which reads the context's list meanwhile. True only
  // when an item action went out; a cancel gives false, also when it has sent a request to stop.
  bool ProcessActionRequest(const ActionContext& context, bool cancel);
  // UI thread. Tells the page of the context's task that its runner has ended.
  void NotifyActionsCompleted(const ActionContext& context);
  // UI thread. The page waits no longer for its requests; a late answer still reaches its item.
  void GiveUpActions(uint32_t pageTaskId) { actionQueue.GiveUp(pageTaskId); }
  // UI thread. Of the earlier requests for these items, only a success is still of interest.
  void SupersedeActions(DetectedItemList& pageItems, ItemKind kind) {
    actionQueue.Supersede(pageItems, kind);
  }

  // The alert and the restart prompt (alert_threads.cpp). UI thread.

  bool ShowDetectionAlert(CQAVStatisticsODSPage* page);
  void OnRestartPromptMsg();
  bool StartQuestionThread();
  // The alert's thread holds it too, and deletes it when its last run has ended.
  [[nodiscard]] CQAVMalwareAlertDialog* GetAlertDialog() const { return alertRouting.GetDialog(); }
  void SetAlertDialog(std::shared_ptr<CQAVMalwareAlertDialog> dialog) {
    alertRouting.SetDialog(std::move(dialog));
  }
  void DeleteAlertDialog() { alertRouting.DeleteDialog(); }

  // The same, for their own threads. Only the first two wait for the UI thread.

  void MarkAlertItemDone(ItemId id);
  void CloseAlertWaitBox();
  [[nodiscard]] bool IsRestartPromptShowing() const { return restartPromptCount > 0; }

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  bool OnInitDialog() override;

 private:
  // The sheet.

  void InitMembers();
  void CreateCommandButtons();
  LRESULT OnEndAllDialogs();
  void OnOK();
  void OnApply();
  void OnCancel();
  bool OnSysCommand(WPARAM command, LPARAM position);
  void OnSessionChange();

  // Keeps the code in memory for our threads, should the console unload it without shutting down.
  LibraryHandle ownLibrary;
  Mailbox uiMailbox;
  std::atomic<bool> ready = false;
  std::array<CWnd, 7> commandButtons;
  // Made by start-up, before there is a UI thread.
  std::unique_ptr<CQAVUpdatesPage> updatesPage;

  // Start-up and shut-down.

  static void StartupThreadProc(QVMPropertiesDialog* plugin) { plugin->StartupThread(); }
  void StartupThread();
  bool InitializeWorker();
  bool RegisterBusModule();
  [[nodiscard]] QvmaStatus JoinBus();
  [[nodiscard]] std::vector<WorkerThread*> GetDialogThreads();
  [[nodiscard]] bool StopDialogThreads();
  void EndWorkOfWindows();
  [[nodiscard]] bool UnregisterBusModule();

  std::unique_ptr<CPluginBusModule> busModule;
  std::atomic<QvmaModuleHandle> busModuleHandle = 0;
  std::atomic<QvmaStatus> connectionStatus = QVMA_OK;
  std::atomic<bool> busSessionOpen = false;
  std::atomic<bool> pluginInitialised = false;
  std::atomic<bool> shuttingDown = false;
  KernelHandle processToken;
  WorkerThread startupThread;

  // Settings and policy changes.

  static constexpr int kVariantUnknown = -1;

  static void PolicyWorkerThreadProc(QVMPropertiesDialog* plugin) { plugin->PolicyWorker(); }
  void PolicyWorker() { changedOids.RunUntilStopped(); }
  // Reads again every setting that the OID touches. It runs once at start-up and from then on only
  // on the worker, so no two runs overlap.
  void ApplyPolicyChange(const CString& oid);

  CPolicyOidMapper oidMapper;
  std::atomic<int> productVariant = kVariantUnknown;
  // The policy worker: its thread, and its queue with the lock that guards nothing else. The
  // changed OIDs wait there, each as the job that applies it, among the worker's other jobs.
  CCriticalSection changedOidsLock;
  WorkerThread workerThread;
  SerialJobQueue changedOids{SerialJobQueue::Mode::kLasting, changedOidsLock, workerThread};

  // The console's menu. The requests are made by whoever applies policy, and by shut-down.

  void AddConsoleMenuItems(bool add);
  bool UpdateConsoleMenuItems(bool enabled);
  void ApplyMenuRights();
  void RebuildConsoleMenu();
  [[nodiscard]] bool IsMenuItemOffered(int buttonId);
  void OnFlyer();

  ConsoleMenuItems menuItems;

  // The updates page. The `Load...` operations are steps of `ApplyPolicyChange`.

  struct UpdatesEdits {
    std::optional<bool> reminderEnabled;
    std::optional<int> reminderDays;
    std::optional<CString> site;
  };

  void CreateUpdatesPage();
  // Runs `news` on the UI thread, when there is a page.
  void TellUpdatesPage(std::function<void(CQAVUpdatesPage&)> news);
  void LoadDatabaseDate();
  void LoadSites();
  void LoadPageText(CString CQAVUpdatesPage::*member, const std::optional<CString>& text);
  void LoadInfoDomain();
  void LoadInfoPath();
  void LoadInfoExtra();
  void LoadInfoUrl();
  void LoadUpdateServerUrl();
  void LoadReminderSwitch();
  void LoadReminderInterval();
  void LoadReminderTime();
  void LoadUpdatesLock();
  [[nodiscard]] bool WriteUpdatesEdits(const UpdatesEdits& edits);

  std::atomic<bool> hasUpdatesPage = false;

  // The scan pages.

  struct ScanPageEntry {
    std::shared_ptr<CQAVStatisticsODSPage> page;
    bool shown = false;
    bool singleItem = false;
  };

  [[nodiscard]] CQAVStatisticsODSPage* GetPageOfActionTask(uint32_t taskId) const;
  [[nodiscard]] CQAVStatisticsODSPage* GetPageOf(const ActionRequest& request) const;
  LRESULT OnCreateScanPage(WPARAM unused, LPARAM taskId);
  CQAVStatisticsODSPage* OpenWaitingPage(bool singleItem);
  void RetirePage(std::shared_ptr<CQAVStatisticsODSPage> page);
  void DeleteScanPages();
  void CreateInstanceMutex();
  void CloseInstanceMutex();

  std::deque<ScanPageEntry> scanPages;  // The newest first.
  std::shared_ptr<CQAVStatisticsODSPage> task0Page;
  CQAVStatisticsODSPage* currentPage = nullptr;
  bool currentPageClosed = false;  // There has been a current page, though it may have gone.
  KernelHandle instanceMutex;
  RecentTargets recentTargets;

  // Scan commands. What tells them apart is in scan_command_table.h.

  friend struct ScanCommandTable;

  // A command on its way to its request, with the identity of the program that gave it, if any.
  struct ScanOrder {
    int buttonId = 0;
    CallerIdentity caller{};
    std::optional<CString> scanPath{};
  };

  void OnHardDisks();
  void OnDiskette();
  void OnFreeTarget();
  void OnSpywareScan();
  void OnFullCheck();
  void OnRootkitScan();
  LRESULT OnApplyAndFreeTarget();
  LRESULT OnScanPathCommand(WPARAM unused, LPARAM address);
  // Any thread. Asks whether scanning can start; the UI thread then runs the order or says why not.
  void StartScan(const ScanOrder& order);
  [[nodiscard]] std::optional<Text> FindScanObstacle();
  void RunScan(const ScanOrder& order);
  void RunHardDisks(const ScanOrder& order);
  void RunDiskette(const ScanOrder& order);
  void RunFreeTarget(const ScanOrder& order);
  void RunSpywareScan(const ScanOrder& order);
  void RunFullCheck(const ScanOrder& order);
  void RunRootkitScan(const ScanOrder& order);
  // Without paths the user picks a folder.
  void ScanFreeTarget(const std::optional<CString>& paths, CallerIdentity caller);
  [[nodiscard]] CString BrowseForTarget();
  [[nodiscard]] bool ScansBootAreasOf(UINT driveType);

  std::list<ScanOrder> postedPathOrders;
  CBrowseForFolder* folderBrowser = nullptr;  // While it is open.
  // Its thread is started by the first and ends with the last; shut-down drops those that wait.
  SerialJobQueue commandJobs{SerialJobQueue::Mode::kOnDemand, [this] { return !shuttingDown; }};

  // Their requests (scan_senders.cpp). UI thread. Without a caller they go under our own identity.

  [[nodiscard]] ScanActions ReadScanActions();
  // Nothing when there is no drive of that type.
  [[nodiscard]] std::optional<ScanTargetBuffer> DriveTargetsBuffer(UINT driveType);
  QvmaStatus SendToService(const ScanRequest& request, CallerIdentity caller);
  QvmaStatus SendScanTargets(const ScanTargetBuffer& buffer, CQAVStatisticsODSPage* page,
                             bool fromAction, CallerIdentity caller);
  // The action of a spyware-type item, or without one the spyware scan.
  QvmaStatus SendSingleScanRequest(const DetectedItem* item, CQAVStatisticsODSPage* page,
                                   CallerIdentity caller);
  QvmaStatus SendScanRequest(const DetectedItem& item, CQAVStatisticsODSPage& page);

  KernelHandle requestToken;

  // The service's scan messages, detections and answers.

  static void MarkItemsBusy(CQAVStatisticsODSPage& page, const ActionRequest* request);
  void EndActionTask(CQAVStatisticsODSPage* page, uint32_t taskId);
  // False when the report answers no request.
  bool RouteAnswer(uint32_t taskId, DetectedItem& report);
  // To the page of that task, or for task 0 to the alert. Null: no further answer will come.
  void RouteItemResult(uint32_t pageTaskId, const DetectedItem* answer);
  void FileDetection(CQAVStatisticsODSPage& page, DetectedItem item);
  void FileRealTimeDetection(CQAVStatisticsODSPage& page, DetectedItem item);

  DetectionIndex realTimeIndex{[this](ItemId id) { return actionQueue.IsAwaited(id); }};

  // Item actions.

  // True also when the request is held for its turn.
  bool SendItemAction(const ActionContext& context, CQAVStatisticsODSPage& page);
  // False when the request has not gone out, and is withdrawn.
  bool SendQueuedAction(ActionRequest& request, const DetectedItem& first,
                        const std::optional<ScanTargetBuffer>& targets);
  // The held requests whose turn has come go out. One that cannot tells the alert that no answer
  // will come.
  void SendHeldActions();
  // Nothing when no item of the context needs an action.
  [[nodiscard]] static std::optional<ScanTargetBuffer> SelectedTargetsBuffer(
      const ActionContext& context);

  bool OnDoubtTimer(UINT_PTR timerId) { return heldHandlers.OnTimer(timerId); }
  const ActionRequest* AnnounceAction(uint32_t taskId, std::optional<uint32_t> pageTaskId);

  ActionQueue actionQueue;
  HeldHandlers heldHandlers{actionQueue, *this, uiMailbox,
                            [this] { return ready && !shuttingDown; },
                            [this] { SendHeldActions(); }};

  // The alert and the restart prompt.

  void AlertThreadProc(CQAVMalwareAlertDialog& alert, DetectedItemList* list, DetectedItem first);
  void QuestionThreadProc(const Window& sheet);
  // Gives the item of the next run, or ends the alert.
  std::optional<DetectedItem> EndAlertRun(ItemId shown, int result);

  AlertRouting alertRouting{actionQueue, task0Page};
  std::atomic<int> restartPromptCount = 0;
  WorkerThread alertThread;
  WorkerThread questionThread;
};
