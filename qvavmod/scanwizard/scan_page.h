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
#include "qvavmod/bus/scan_records.h"
#include "qvavmod/gui/bitmap_static.h"
#include "qvavmod/gui/caption_frame.h"
#include "qvavmod/gui/gradient.h"
#include "qvavmod/gui/report_list_ctrl.h"
#include "qvavmod/gui/resource_handler.h"
#include "qvavmod/gui/shell_paths.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/scanwizard/action_runner.h"
#include "qvavmod/scanwizard/detected_item_list.h"
#include "qvavmod/scanwizard/item_choices.h"
#include "qvavmod/scanwizard/item_results.h"
#include "qvavmod/scanwizard/scan_counters.h"
#include "qvavmod/scanwizard/scan_layout.h"
#include "qvavmod/scanwizard/scan_outcome.h"
#include "qvavmod/scanwizard/step_panel.h"
#include "qvavmod/scanwizard/wizard_walk.h"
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

  [[nodiscard]] uint32_t GetTaskId() const { return taskId; }
  [[nodiscard]] uint32_t GetCurrentTaskId() const { return currentTaskId; }
  [[nodiscard]] uint32_t GetTaskVirusAction() const { return taskVirusAction; }
  [[nodiscard]] bool IsTaskReportOnly() const { return taskVirusAction == kActionReportOnly; }
  [[nodiscard]] bool IsSpywarePending() const { return spywarePending; }
  [[nodiscard]] bool IsRiskwarePending() const { return riskwarePending; }
  [[nodiscard]] bool IsItemsBusy() const { return itemsBusy; }
  [[nodiscard]] bool IsActionTaskRunning() const { return actionTaskRunning; }
  [[nodiscard]] bool IsPageDestroyed() const { return pageDestroyed; }
  [[nodiscard]] bool IsClosing() const { return closing; }
  void SetTaskId(uint32_t id) { taskId = id; }
  void SetSpywarePending(bool pending) { spywarePending = pending; }
  void SetRiskwarePending(bool pending) { riskwarePending = pending; }
  void SetItemsBusy(bool busy) { itemsBusy = busy; }
  // Also clears `scanDone`.
  void SetActionTaskRunning(bool running);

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

  // What the plug-in object's handlers read and write.

  ScanCounters counters;
  DetectedItemList allItems;
  CString reportPath;
  // The key under which the page is filed; kUnknownTask while it waits for its task.
  uint32_t taskId = kRealTimeTask;
  bool restartPromptPending = false;
  bool scanDone = false;           // While clear, the page owns a running task.
  bool closing = false;            // The service was asked to stop the task.
  bool pageDestroyed = false;      // The window was closed while the scan ran.
  bool actionTaskRunning = false;  // A request for an item went out and its task has not ended.
  bool itemsBusy = false;          // The wizard, an item action or the alert uses the items.
  bool spywarePending = false;
  bool riskwarePending = false;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT_PTR kReportTimer = 2;
  static constexpr UINT_PTR kStopTimer = 3;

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
  void SetCurrentObject(const CString& name);
  void RequestRefresh();
  void FlushRefresh();
  void OnRefreshTimer();

  // What has come since the controls were last written.
  struct PendingRefresh {
    bool wanted = false;
    std::optional<CString> currentObject;
    std::optional<uint32_t> labelOptions;
  };

  ScanTaskInfoRecord taskRecord;
  uint32_t taskVirusAction = ACTION_NONE;
  CString targetCaption;
  PendingRefresh pending;
  bool refreshTimerRunning = false;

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
