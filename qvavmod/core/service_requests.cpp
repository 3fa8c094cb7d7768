// QVMPropertiesDialog: the small requests to the anti-virus service and the state module.

#include "qvavmod/bus/messages.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/plugin_bus_module.h"

namespace {

constexpr uint32_t kStateTimeoutMs = 10000;
constexpr uint32_t kSendTimeoutMs = 5000;
constexpr uint32_t kPostTimeoutMs = 2000;
// Well within the time that shut-down gives a thread to end.
constexpr uint32_t kShutdownSendTimeoutMs = 2000;

struct ScanTaskRef {
  uint32_t size = sizeof(ScanTaskRef);
  uint32_t taskId = 0;
  uint32_t reserved[2] = {};
};
static_assert(sizeof(ScanTaskRef) == QVAV_SCAN_TASK_REF_SIZE);

bool SendTaskRef(const QvmaModule& module, uint32_t id, uint32_t taskId, uint32_t timeoutMs) {
  const ScanTaskRef task{.taskId = taskId};
  return !QVMA_IS_ERROR(module.SendRequest(OID_AV_SERVICE, id, &task, sizeof task, timeoutMs));
}

QvmaStatus PostToService(const QvmaModule& module, uint32_t id, const void* data, uint32_t size) {
  return module.PostRequest(OID_AV_SERVICE, id, data, size, kPostTimeoutMs);
}

}  // namespace

bool QVMPropertiesDialog::PingService() {
  return !QVMA_IS_ERROR(
      busModule->SendRequest(OID_AV_SERVICE, MSG_PING, nullptr, 0, kStateTimeoutMs));
}

uint32_t QVMPropertiesDialog::QueryModuleState() {
  uint32_t state = 0;
  uint32_t size = sizeof state;
  const QvmaStatus status = busModule->SendRequest(OID_STATE_MODULE, MSG_QUERY_MODULE_STATE,
                                                   nullptr, 0, kStateTimeoutMs, &state, &size);
  return !QVMA_IS_ERROR(status) && size >= sizeof state ? state : 0;
}

bool QVMPropertiesDialog::SendScanReportRequest(uint32_t taskId) {
  return SendTaskRef(*busModule, MSG_SCAN_REPORT_REQUEST, taskId, kSendTimeoutMs);
}

bool QVMPropertiesDialog::SendScanResultsClosed(uint32_t taskId) {
  return SendTaskRef(*busModule, MSG_SCAN_RESULTS_CLOSED, taskId,
                     shuttingDown ? kShutdownSendTimeoutMs : kSendTimeoutMs);
}

void QVMPropertiesDialog::SendScanPageClosed(uint32_t taskId) {
  const uint32_t record[] = {taskId, TRUE};
  static_assert(sizeof record == QVAV_SCAN_PAGE_CLOSED_SIZE);
  PostToService(*busModule, MSG_SCAN_PAGE_CLOSED, record, sizeof record);
}

bool QVMPropertiesDialog::SendDatabaseUpdated() {
  return PostToService(*busModule, MSG_DATABASE_UPDATED, nullptr, 0) == QVMA_OK;
}

void QVMPropertiesDialog::SendRestartAnswer(uint32_t answer) {
  PostToService(*busModule, MSG_RESTART_PROMPT_ANSWER, &answer, answer != 0 ? sizeof answer : 0);
}

QvmaStatus QVMPropertiesDialog::SendStopScanTask(uint32_t taskId) {
  return busModule->SendStopScanTask(taskId);
}

QvmaStatus QVMPropertiesDialog::SendCancelScan(uint32_t taskId) {
  return busModule->SendCancelScan(taskId);
}
