#include "qvavmod/core/plugin_bus_module.h"

#include <algorithm>
#include <optional>

#include "qvavmod/bus/bus_message.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/record_reader.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/platform.h"

namespace {

constexpr uint32_t kStopTimeoutMs = 5000;
constexpr uint32_t kQueryTimeoutMs = 2000;

// The first word of a service notice that is not meant for us.
constexpr uint32_t kForeignNotice = 0xFFFFFFFF;

std::optional<uint32_t> FirstWord(QvmaMessage message) {
  RecordReader reader(IncomingData(message));
  const uint32_t word = reader.U32();
  return reader.Ok() ? std::optional(word) : std::nullopt;
}

QvmaStatus AnswerServiceNotice(QvmaMessage message) {
  return FirstWord(message) == kForeignNotice ? QVMA_E_UNKNOWN_MESSAGE : QVMA_OK;
}

void TakePolicyChange(QVMPropertiesDialog& plugin, QvmaMessage message) {
  plugin.OnPolicyChanged(message);
}

void TakeMenuSelection(QVMPropertiesDialog& plugin, QvmaMessage message) {
  if (const auto itemId = FirstWord(message)) plugin.OnConsoleMenuItem(*itemId);
}

// Until the sheet is ready, a message that needs it counts as unknown.
enum class When { Always, Ready };

// The answer never depends on the handler, which must not wait for a window or a peer.
struct Route {
  uint32_t id;
  When when;
  void (*take)(QVMPropertiesDialog& plugin, QvmaMessage message);
  QvmaStatus answer = QVMA_OK;
};

constexpr Route kRoutes[] = {
    {MSG_POLICY_CHANGED, When::Always, TakePolicyChange, QVMA_E_UNKNOWN_MESSAGE},
    {MSG_CONSOLE_MENU_ITEM_SELECTED, When::Ready, TakeMenuSelection},
};

}  // namespace

std::string CPluginBusModule::GetOwnOid() {
  DWORD session = 0;
  if (!GetProcessSessionId(GetCurrentProcessId(), &session)) return OID_AV_UI_MODULE;
  char oid[CPolicyOidMapper::kOidSize];
  FormatOidSuffix(oid, OID_AV_UI_MODULE, session);
  return oid;
}

QvmaStatus CPluginBusModule::HandleMessage(QvmaMessage message) {
  const QvmaStatus generic = QvmaModule::HandleMessage(message);
  if (generic != QVMA_E_UNKNOWN_MESSAGE) return generic;

  const uint32_t id = QVMAGetMessageID(message);
  if (id == MSG_SERVICE_NOTICE_0D) return AnswerServiceNotice(message);

  const Route* route = std::ranges::find(kRoutes, id, &Route::id);
  if (route == std::end(kRoutes)) return QVMA_E_UNKNOWN_MESSAGE;
  if (route->when == When::Ready && !IsSheetReady()) return QVMA_E_UNKNOWN_MESSAGE;
  route->take(plugin, message);
  return route->answer;
}

QvmaStatus CPluginBusModule::SendStopScanTask(uint32_t taskId) const {
  return SendRequest(OID_AV_SERVICE, MSG_STOP_SCAN_TASK, &taskId, sizeof taskId, kStopTimeoutMs);
}

QvmaStatus CPluginBusModule::SendCancelScan(uint32_t taskId) const {
  const uint32_t record[2] = {sizeof record, taskId};
  return SendRequest(OID_AV_SERVICE, MSG_CANCEL_SCAN, record, sizeof record, kStopTimeoutMs);
}

QvmaStatus CPluginBusModule::SendServiceQuery() const {
  return SendRequest(OID_AV_SERVICE, MSG_SERVICE_QUERY, nullptr, 0, kQueryTimeoutMs);
}

bool CPluginBusModule::ShowPropertyDialog() {
  plugin.ShowPropertyDialog();
  return IsSheetReady();
}

bool CPluginBusModule::IsSheetReady() const { return plugin.IsReady(); }
