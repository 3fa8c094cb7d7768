// The window of one scan task: it shows the scan live, and afterwards leads the user through what
// was found. The plug-in object owns it, and it belongs to the UI thread. The page of task 0, which
// collects the real-time detections, never gets a window, and any page bears calls after its window
// has gone. Each group below is one source file.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "framework/lifetime.h"
#include "framework/runtime_class.h"
#include "framework/sync.h"
#include "qvavmod/bus/scan_records.h"
#include "qvavmod/core/action_runner.h"
#include "qvavmod/gui/bitmap_static.h"
#include "qvavmod/gui/caption_frame.h"
#include "qvavmod/gui/gradient.h"
#include "qvavmod/gui/report_list_ctrl.h"
#include "qvavmod/gui/shell_paths.h"
#include "qvavmod/items/detected_item_list.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/scanwizard/item_choices.h"
#include "qvavmod/scanwizard/item_results.h"
#include "qvavmod/scanwizard/refresh_throttle.h"
#include "qvavmod/scanwizard/scan_counters.h"
#include "qvavmod/scanwizard/scan_layout.h"
#include "qvavmod/scanwizard/scan_outcome.h"
#include "qvavmod/scanwizard/step_panel.h"
#include "qvavmod/scanwizard/wizard_walk.h"
#include "qvavmod/system/resource_handler.h"
#include "sdk/qvma32.h"

class QVMPropertiesDialog;

class CQAVStatisticsODSPage : public CDialog {
 public:
  // The window and its end (scan_page.cpp).

  explicit CQAVStatisticsODSPage(HINSTANCE module);
  ~CQAVStatisticsODSPage() override;

  [[nodiscard]] static const CRuntimeClass& GetRuntimeClass();

  bool ShowPage();
  bool BringToFront();
  void ClosePage();
  // Stops the running task; without one, or when that was asked for already, closes the page.
  void OnCancelButton();
  QvmaStatus OnCloseRequest();

  // A control of the page. Each one is looked for among the page's children once and then
  // remembered, for as long as it is still the page's child of that id: a step change asks for
  // over a hundred of them, and each search is a call to the window server (scan_labels.cpp).
  [[nodiscard]] Window GetDlgItem(int id) const;

  [[nodiscard]] uint32_t GetTaskId() const { return taskId; }
  [[nodiscard]] uint32_t GetCurrentTaskId() const { return currentTaskId; }
  [[nodiscard]] uint32_t GetTaskVirusAction() const { return taskVirusAction; }
  [[nodiscard]] bool IsTaskReportOnly() const { return taskVirusAction == kActionReportOnly; }
  [[nodiscard]] const ScanCounters& GetCounters() const { return counters; }
  // The plug-in object files detections here, and its action queue and the alert take answers
  // into these items.
  [[nodiscard]] DetectedItemList& GetItems();
  [[nodiscard]] const DetectedItemList& GetItems() const { return allItems; }
  [[nodiscard]] bool IsSpywarePending() const { return spywarePending; }
  [[nodiscard]] bool IsRiskwarePending() const { return riskwarePending; }
  [[nodiscard]] bool IsItemsBusy() const { return itemsBusy; }
  [[nodiscard]] bool IsActionTaskRunning() const { return actionTaskRunning; }
  [[nodiscard]] bool IsScanDone() const { return scanDone; }
  [[nodiscard]] bool IsPageDestroyed() const { return pageDestroyed; }
  [[nodiscard]] bool IsClosing() const { return closing; }

  // What the plug-in object changes. Each of these asserts the UI thread in the checked build.

  void SetTaskId(uint32_t id);
  void SetReportPath(const CString& path);
  void SetSpywarePending(bool pending);
  void SetRiskwarePending(bool pending);
  // A new scan starts with no spyware and no riskware waiting.
  void ClearPendingMarks();
  void SetItemsBusy(bool busy);
  // Also clears `scanDone`, which the end of the phase or of the alert sets again.
  void SetActionTaskRunning(bool running);
  // The request for a new scan did not go out, so no task will start and none is to be stopped.
  void OnScanRequestFailed();
  // A restart prompt waits until the page's action task has ended.
  void DeferRestartPrompt();
  // The alert no longer uses the items of the task-0 page. Its action task is over unless an item
  // that it left still waits for its answer.
  void OnAlertEnded(bool actionTaskOver);

  // What an item-action request changes on the page before it goes out.
  struct ActionMarks {
    bool actionTaskRunning = false;
    bool scanDone = false;
  };
  [[nodiscard]] ActionMarks GetActionMarks() const { return {actionTaskRunning, scanDone}; }
  // A request that did not go out starts no task, whose end would otherwise undo its marks.
  void WithdrawActionRequest(const ActionMarks& before);

  // Virus-type items, the suspected ones among them, and riskware. Each walks the list.
  [[nodiscard]] int CountItems(bool includeDone) const;
  [[nodiscard]] int CountSuspectedItems(bool includeDone) const;
  [[nodiscard]] int CountRiskwareItems(bool includeDone) const;

  // The running scan (scan_progress.cpp). The counters take every message at once; the controls
  // follow about 30 times a second.

  QvmaStatus OnScanStarted(const ScanStartRecord& record, bool customLabels);
  QvmaStatus OnScanTaskStarted(const ScanTaskStartRecord& record);
  QvmaStatus OnScanTaskInfo(uint32_t shownTaskId, const ScanTaskInfoRecord& record);
  QvmaStatus OnStatistics(const ScanStatisticsRecord* record);
  QvmaStatus OnProgress(const ScanStatisticsRecord& record);
  QvmaStatus OnScanObject(const ScanObjectRecord& record);
  QvmaStatus OnInfectionReport(const InfectionReport& report, bool isDrive);
  QvmaStatus OnSpywareItem(const SpywareItemReport& report);
  // An object that the scan passed over. The report, when there is one, goes to the counters.
  void OnSkippedObject(const InfectionReport* report);
  void UpdateCounters(bool withStatusText);
  QvmaStatus ResetForNewScan();

  // The end of the scan, and its report (scan_end.cpp). Either end may close the page.

  QvmaStatus OnScanFinished(const ScanFinishedRecord* record);
  QvmaStatus OnScanStatus(const ScanStatisticsRecord* record, bool offerReport);

  // The wizard's action phases (action_phases.cpp).

  void AddDetection(DetectedItem item);
  // Takes the answer for an item, which finds it by its id, its action task or else its name. Null
  // says that the task of the last request has ended, and only that gives true.
  bool UpdateItemResult(const DetectedItem* answer);
  // For the runner. The end of a phase may start the next one, or close the page.
  void OnActionsCompleted();
  void ShowActionProgress(const DetectedItem& item, int row, int count) const;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  // Timer 1 is the refresh throttle's.
  static constexpr UINT_PTR kReportTimer = 2;
  static constexpr UINT_PTR kStopTimer = 3;

  // The page's state. "The plug-in object" below means its handlers and its item actions, which
  // run on the UI thread as the page does.

  ThreadOwner owner;  // The thread that made the page.
  ScanCounters counters;
  DetectedItemList allItems;
  // From the service's message, else the default report once the user asks for it.
  CString reportPath;
  // The key under which the page is filed; kUnknownTask while it waits for its task. Set by the
  // plug-in object when it files the page, and when a waiting page takes a task.
  uint32_t taskId = kRealTimeTask;
  // A restart prompt waits for the end of the page's work. Set by the plug-in object while an
  // action task runs, and by the end of a phase that left an item needing a restart. Cleared, and
  // the prompt started, after the last phase, at the finish step and when the page is handed back.
  bool restartPromptPending = false;
  // The page's scan has ended; while clear, the page owns a running task. Set by the end of the
  // scan, by Next, by the end of a stopped phase's task and by the plug-in object when the scan's
  // request failed. Cleared with every `SetActionTaskRunning`, when a phase starts and when the
  // alert ends; `WithdrawActionRequest` puts back what it was.
  bool scanDone = false;
  // The service was asked to stop the task, and scan updates are ignored. Set by `StopTask`;
  // cleared by every scan start, task start and task information, and when a phase starts.
  bool closing = false;
  // The window was closed while the scan ran, and the counters are no longer drawn. Set by the
  // close and the destruction of the window; cleared when the counters are reset.
  bool pageDestroyed = false;
  // A request for an item went out and its task has not ended: scan progress leaves the page
  // alone, and detections are answers. Set by the plug-in object's senders; cleared by it when
  // the task ends or the alert ends, or put back when the request did not go out.
  bool actionTaskRunning = false;
  // The wizard, an item action or the alert uses the items. Set by Next when it leaves the scan
  // step, and by the plug-in object when an action task of the page is announced or, on the
  // task-0 page, when the alert starts. Cleared by Back to the scan step, at the end of a phase,
  // when the page is closed or handed back, and when the alert ends.
  bool itemsBusy = false;
  // An unhandled spyware item other than riskware, or a riskware item, has come. Set by the plug-in
  // object's spyware handler; cleared by it when a scan or a scan task starts.
  bool spywarePending = false;
  bool riskwarePending = false;

  // The window and its end.

  [[nodiscard]] static QVMPropertiesDialog& GetPlugin();
  [[nodiscard]] bool OwnsRunningTask() const { return !scanDone && !closing; }
  // False when the request did not reach the service.
  bool StopTask();
  void OnStopOverdue();
  void AllowClosing() const;
  void HandBack();
  void ReleaseResults();
  void EnableCloseCommand(bool enable) const;
  void OnClose();
  void OnDestroy();
  void OnHelp();
  LRESULT OnHelpInfo();
  void OnLinkNotify() {}
  bool OnTimer(UINT_PTR timerId);

  Lifetime lifetime;
  uint32_t currentTaskId = kUnknownTask;
  CImageList itemImages;
  CReportListCtrl reportList;
  CProgressCtrl progressBar;
  DetectedItemList autoVirusItems;
  DetectedItemList autoSpywareItems;

  // Pictures, fonts and colours (scan_page_look.cpp).

  void SetUpPictures();
  void SetUpFrame();
  void SetUpTexts();
  void SetUpSteps();
  [[nodiscard]] bool IsOnPanelPicture(const Window& control) const;
  HBRUSH OnCtlColor(HDC dc, Window control, UINT request);
  bool OnDrawItem(const DRAWITEMSTRUCT& item);
  bool OnSetCursor(Window underPointer);

  GradientFillScope gradientFill;
  std::unique_ptr<CResourceHandler> resourceHandler;
  CFont titleFont;
  CFont choiceFont;
  CFont boldFont;
  CFont stepFont;
  COLORREF accentColour = RGB(90, 110, 210);
  CBitmapStatic sidePicture;
  CBitmapStatic panelPicture;
  std::array<CBitmapStatic, kStepPlaces.size()> stepMarkers;
  CThemedCaptionFrame captionFrame;
  CStatic excludedArea;
  // For `GetDlgItem`, on the page's own thread.
  mutable std::unordered_map<int, HWND> foundControls;

  // Labels, counter rows and the step panel (scan_labels.cpp). The labels are transparent: change
  // their texts only through these.

  void SetItemText(int id, const CString& text) const;
  void SetItemText(int id, Text text) const;
  void ShowItems(std::initializer_list<int> ids, bool show) const;
  bool LoadShlwapi();
  // Shortened to fit where the shell can do that, else as it is.
  void SetDlgItemPath(int id, const CString& path) const;
  [[nodiscard]] CString CompactPath(int id, const CString& path, int width) const;
  void CompactTargetList(int id, std::span<const CString> targets, uint32_t count) const;

  // An empty text leaves the label's own. Gives the text as it is shown, shortened to fit.
  CString SetStepLabel(int id, const CString& text, bool active) const;
  // Makes that label the active one and all others inactive.
  void MarkStep(int id, const CString& text = {}) const;
  // The label of the finish step; 0 while the panel has none.
  [[nodiscard]] int GetLastStepLabel() const;
  // Whether an inactive step label is greyed depends on the system's colours.
  void OnSysColorChange();

  void ApplyLayout(const ScanLayout& next);
  void ShowTarget(TargetLine target, uint32_t options) const;
  void ShowSteps() const;
  // Shows the rows that this kind of scan has, or hides them all.
  void ShowCounterRows(bool show) const;
  void WriteCounts() const;

  std::optional<ShellPaths> shlwapiModule;  // Only while it is usable.
  ScanLayout layout;
  std::array<int, kRowPlaceCount> rowTops{};

  // The running scan.

  void ResetCounters(bool redraw);
  void EnsureScanLabels(uint32_t options);
  [[nodiscard]] ScanSettings ReadScanSettings(uint32_t options) const;
  void ShowTargetList(std::span<const CString> targets, uint32_t count) const;
  void ClearTaskRecord();
  void ClearClosing();
  void WritePending(const RefreshThrottle::Pending& due);

  ScanTaskInfoRecord taskRecord;
  uint32_t taskVirusAction = ACTION_NONE;
  CString targetCaption;
  RefreshThrottle refresh{[this] { return Exists() && !pageDestroyed ? GetSafeHwnd() : nullptr; },
                          [this](const RefreshThrottle::Pending& due) { WritePending(due); }};

  // The end of the scan.

  [[nodiscard]] bool BeginScanEnd(bool hasRecord);
  [[nodiscard]] ScanOutcome ConcludeScan(const ScanFinishedRecord& record);
  void ShowOutcome(const ScanOutcome& outcome, const CString& status, bool offerReport);
  void OfferChoice();
  void MarkScanDone();
  void OnShowReport();
  void OnReportReady();
  bool OpenReport();

  bool reportAwaited = false;

  // The wizard's steps (wizard_steps.cpp). A step is shown and hidden while it is `wizardStep`.

  void OnNext();
  void OnBack();
  // Once the user has taken over, it would send what was stopped and overrule what is chosen.
  void LeaveAutomaticWay() const;
  [[nodiscard]] WalkFacts GetWalkFacts() const;
  void ShowStep(bool show);
  void ShowScanStep(bool show);
  void ShowFinishStep(bool show);
  void ShowSummary() const;
  // The title and the marked label.
  void ShowStepOf(ItemKind kind) const;
  void EnableWalking(bool enable) const;
  void OfferControl(int focusId, int defaultId) const;
  void FocusControl(int focusId) const;

  WizardStep wizardStep = STEP_SCAN;

  // The wizard's lists (wizard_lists.cpp). A row's data word is the id of its item.

  void ShowVirusStep(bool show) { ShowListStep(ItemKind::Virus, show); }
  void ShowSpywareStep(bool show) { ShowListStep(ItemKind::Spyware, show); }
  void ShowRiskwareStep(bool show) { ShowListStep(ItemKind::Riskware, show); }
  void ShowSuspectedStep(bool show) { ShowListStep(ItemKind::Suspected, show); }
  void ShowListStep(ItemKind kind, bool show);
  void ShowResultStep(bool show);
  void ShowList(bool show);
  void PrepareList();
  void FillList();
  // Only the first row, which the keyboard then starts from.
  void SelectFirstRow();
  void LockRowOrder(bool lock);
  [[nodiscard]] int GetActionColumn() const { return reportList.GetColumnCount() - 1; }
  [[nodiscard]] DetectedItem* GetRowItem(int row);
  void ShowResult(int row, const ResultCell& cell);
  // In every row but those whose request is still to go out in the running phase.
  void ShowResults();
  void ShowTally() const;
  void ApplyList();
  static void ExcludeItem(DetectedItem& item);

  // The action of each row that shows one. Its item gets it only when the list is applied.
  std::unordered_map<ItemId, uint32_t> chosenActions;

  // The action buttons, the item menu and the details (item_commands.cpp).

  void OnDeleteButton() { RunItemCommand(IDC_SCAN_DELETE); }
  void OnDisinfectButton() { RunItemCommand(IDC_SCAN_DISINFECT); }
  void OnQuarantineButton() { RunItemCommand(IDC_SCAN_QUARANTINE); }
  void OnRenameButton() { RunItemCommand(IDC_SCAN_RENAME); }
  void OnNoneButton() { RunItemCommand(IDC_SCAN_NONE); }
  [[nodiscard]] ChoiceRights ReadChoiceRights() const;
  void ShowActionButtons(bool show) const;
  // Does nothing unless the step offers the command to this user.
  void RunItemCommand(int button);
  void SetActionForSelection(uint32_t action);
  void OnListClick(const NMITEMACTIVATE& click);
  void OnListRightClick();
  bool OnContextMenu(WPARAM control, LPARAM position);
  void ShowItemMenu(POINT onScreen);
  void ShapeItemMenu(HMENU menu) const;
  void ShowItemDetails();
  void ShowRowDetails(int row);

  // The wizard's action phases.

  void StartListPhase();
  void PrepareResultSteps(bool show);
  void CollectAutomaticItems(ItemKind kind, DetectedItemList& copies);
  void StartPhase(ItemKind kind, DetectedItemList& items, bool automatic);
  void AdvancePhase();
  void StopPhase();
  void DiscardRunner();
  void ShowPosition(int row, int count) const;
  // The item whose request went out last.
  [[nodiscard]] DetectedItem* GetAwaitedItem();
  [[nodiscard]] DetectedItem* FindAnsweredItem(const DetectedItem& answer);
  void RefreshAutomaticCopy(const DetectedItem& item);
  void ShowAnswer(const DetectedItem& item);
  void OnRequestEnded();
  void NoteItemsLeftBehind();
  void AskForRestartIfDue();

  struct Phase {
    ItemKind kind = ItemKind::Virus;
    bool automatic = false;
    bool begun = false;  // The runner has been run.
    bool stopped = false;
  };

  std::unique_ptr<ActionRunner> actionRunner;  // While a phase runs.
  Phase phase;
  ItemId stoppedItem = kNoItem;  // Its phase was stopped, and its task has not ended yet.
};
