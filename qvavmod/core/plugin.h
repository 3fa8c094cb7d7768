// The plug-in object: the hidden property sheet, and the running state of the module. Each group
// below is one source file, and says which thread may use it. Other threads reach what the UI
// thread owns through `GetUiMailbox`.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "framework/mailbox.h"
#include "framework/property_sheet.h"
#include "framework/runtime_class.h"
#include "framework/worker_thread.h"
#include "qvavmod/bus/scan_records.h"
#include "qvavmod/core/action_context.h"
#include "qvavmod/resources/text_ids.h"
#include "qvavmod/scanwizard/detected_item.h"
#include "sdk/qvma32.h"

class CPluginBusModule;
class CPolicyOidMapper;
class CQAVStatisticsODSPage;
class CQAVUpdatesPage;

class QVMPropertiesDialog : public CPropertySheet {
 public:
  // The sheet (plugin.cpp). UI thread, but for the first group.

  QVMPropertiesDialog(CString caption, const Window& parent, UINT firstPage);
  QVMPropertiesDialog(Text captionId, const Window& parent, UINT firstPage);
  ~QVMPropertiesDialog() override;

  [[nodiscard]] Mailbox& GetUiMailbox() { return uiMailbox; }
  [[nodiscard]] bool IsReady() const { return ready; }
  [[nodiscard]] QvmaModuleHandle GetBusModuleHandle() const { return busModuleHandle; }

  // See `CWinThread::DeleteLater`.
  void DeleteLater(std::shared_ptr<void> object);

  // Start-up and shut-down (startup.cpp, shutdown.cpp).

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
  bool GetDatabaseDate(time_t& date);
  bool HasEngineTableKind2();
  bool AddToPolicyList(const CString& text);
  bool AddPolicyTableRow(const CString& text1, const CString& text2, const CString& text3,
                         const CString& text4);
  uint32_t GetPolicyRestriction(const char* oid);
  bool CanUserChangeSettings();
  // What `GetExtraActionRights` means for this user: may they exclude an item?
  bool MayUseExtraAction();
  static bool IsCurrentUserAdmin();

  // Policy changes (policy_worker.cpp).

  // The console's menu (console_menu.cpp).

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

  // The updates page (updates_settings.cpp).

  // The scan pages (scan_pages.cpp). UI thread.

  CQAVStatisticsODSPage* FindScanPage(uint32_t taskId, bool create);
  CQAVStatisticsODSPage* CreateScanPage(uint32_t taskId, bool singleItem);
  // Unlists and closes the page at once; it is deleted when its code has returned.
  QvmaStatus RemoveScanPage(CQAVStatisticsODSPage* page);
  void StopAllScanPages();
  [[nodiscard]] CQAVStatisticsODSPage* GetCurrentScanPage() const;
  void SetCurrentScanPage(CQAVStatisticsODSPage* page);
  [[nodiscard]] CString GetRecentTarget(size_t index) const;
  void SaveStatisticsToPolicy(const CQAVStatisticsODSPage& page);

  // Scan commands (scan_commands.cpp). UI thread.

  // The service's scan messages (scan_task_handlers.cpp). UI thread, in order of arrival.

  // Item actions (item_actions.cpp).

  // Any thread: it waits for the UI thread, which reads the context's list meanwhile. True when a
  // request went out.
  bool ProcessActionRequest(const ActionContext& context, bool cancel);
  // UI thread. Tells the page of the context's task that its runner has ended.
  void NotifyActionsCompleted(const ActionContext& context);

  // The alert and the restart prompt (alert_threads.cpp).

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  bool OnInitDialog() override;

 private:
  // The sheet.

  Mailbox uiMailbox;
  std::atomic<bool> ready = false;

  // Start-up and shut-down.

  std::atomic<QvmaModuleHandle> busModuleHandle = 0;

  // Settings and policy changes.

  // The console's menu.

  // The updates page.

  // The scan pages.

  // Scan commands.

  // The service's scan messages.

  // Item actions.

  // The alert and the restart prompt.
};
