/*
 * Leads bus messages that the base class does not know to the plug-in object, and sends a few
 * requests to the service. `HandleMessage` settles some messages itself and looks up the rest in
 * `kRoutes`, whose rows pair a message with a take function and a fixed answer. Scan records are
 * decoded on the pump thread and posted to the UI mailbox, so the service has its answer without
 * waiting for the handler. The plug-in's ready flag decides which messages are accepted, and is
 * asked again when a posted job runs.
 */
#include "qvavmod/core/plugin_bus_module.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/diagnostics.h"
#include "framework/format.h"
#include "qvavmod/bus/bus_message.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/record_reader.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/dialogs/update_rules.h"
#include "qvavmod/system/platform.h"

namespace {

constexpr uint32_t kStopTimeoutMs = 5000;
constexpr uint32_t kQueryTimeoutMs = 2000;
constexpr uint32_t kPostTimeoutMs = 2000;

// The first word of a service notice that is not meant for us.
constexpr uint32_t kForeignNotice = 0xFFFFFFFF;

// Empty when the data does not hold a whole word. The reader remembers a failed read, so `Ok` is
// asked after `U32`, not before.
std::optional<uint32_t> FirstWord(QvmaMessage message) {
  RecordReader reader(IncomingData(message));
  const uint32_t word = reader.U32();
  return reader.Ok() ? std::optional(word) : std::nullopt;
}

// A notice too short for a word gives QVMA_OK too, because an empty optional never equals
// kForeignNotice.
QvmaStatus AnswerServiceNotice(QvmaMessage message) {
  return FirstWord(message) == kForeignNotice ? QVMA_E_UNKNOWN_MESSAGE : QVMA_OK;
}

void TakePolicyChange(QVMPropertiesDialog& plugin, QvmaMessage message) {
  plugin.OnPolicyChanged(message);
}

void TakeMenuSelection(QVMPropertiesDialog& plugin, QvmaMessage message) {
  if (const auto itemId = FirstWord(message)) plugin.OnConsoleMenuItem(*itemId);
}

template <auto Decoder>
auto Decode(QvmaMessage message) {
  const RecordBytes data = IncomingData(message);
  auto record = Decoder(data);
  // Empty data is dropped without a line in the log; only data that is there but cannot be decoded
  // is reported.
  if (!record && !data.empty()) {
    DebugLine(Format("Message %08X was dropped: its record is short or a text in it has no end.",
                     QVMAGetMessageID(message)));
  }
  return record;
}

// Queues the record for its handler on the UI thread.
template <auto Decoder, auto Handler, auto... More>
void Take(QVMPropertiesDialog& plugin, QvmaMessage message) {
  // Decoding comes before posting, so the job carries the record and never needs the message
  // handle after `HandleMessage` has returned.
  auto record = Decode<Decoder>(message);
  if (!record) return;
  plugin.GetUiMailbox().PostWhenRoom([&plugin, record = std::move(*record)] {
    // The sheet's state can change while the job waits. MSG_SCAN_REPORT_PATH is routed as
    // `Always`, so for that message this is the only test of readiness. `More` supplies fixed
    // trailing arguments, such as `inScanMessage` for `OnInfectionMsg`.
    if (plugin.IsReady() && !plugin.IsShuttingDown()) (plugin.*Handler)(record, More...);
  });
}

void TakeRestartRequest(QVMPropertiesDialog& plugin, QvmaMessage /*message*/) {
  // The route is `Always`, so a request that comes too early is dropped here and still answered
  // with QVMA_OK.
  if (!plugin.IsReady()) return;
  // The sheet may have gone by the time the UI thread takes the request.
  plugin.GetUiMailbox().PostWhenRoom([&plugin] {
    if (plugin.IsReady() && !plugin.IsShuttingDown()) plugin.OnRestartPromptMsg();
  });
}

void TakeScanCommand(QVMPropertiesDialog& plugin, QvmaMessage message) {
  if (const auto command = Decode<DecodeScanCommand>(message)) plugin.OnScanCommand(*command);
}

std::optional<UpdateResult> DecodeUpdateResult(RecordBytes data) {
  static_assert(QVAV_UPDATE_RESULT_OFFSET_CODE == 0 && QVAV_UPDATE_RESULT_OFFSET_DETAIL == 4 &&
                QVAV_UPDATE_RESULT_SIZE == 8);
  RecordReader reader(data);
  // Braces evaluate their initialisers from left to right, so the first read is the code at offset
  // 0 and the second the detail at offset 4.
  const UpdateResult result{static_cast<UpdateCode>(reader.U32()), reader.U32()};
  return reader.Ok() ? std::optional(result) : std::nullopt;
}

void TakeUpdateResult(QVMPropertiesDialog& plugin, QvmaMessage message) {
  if (const auto result = Decode<DecodeUpdateResult>(message)) plugin.OnUpdateResult(*result);
}

// The service gets its answer at once; the record comes back to us as MSG_SCAN_STARTED.
QvmaStatus AnswerStartQuery(const CPluginBusModule& module, QvmaMessage message) {
  // Read once, so that the decoding and the returned status agree even if the sheet's state
  // changes in between.
  const bool ready = module.IsSheetReady();
  const auto query = ready ? Decode<DecodeScanStartQuery>(message) : std::nullopt;
  if (query) {
    module.PostRequest(CPluginBusModule::GetOwnOid().c_str(), MSG_SCAN_STARTED,
                       query->startRecord.data(), query->startRecord.size(), kPostTimeoutMs);
  }
  // The first word is the answer's own size, 12 for three words. When the query cannot be decoded
  // the options are 0, yet a ready sheet still returns QVMA_OK.
  const uint32_t answer[3] = {sizeof answer, query ? query->options : 0, 0};
  static_assert(sizeof answer == QVAV_SCAN_START_ANSWER_SIZE);
  QVMASetResponseData(message, answer, sizeof answer);
  return ready ? QVMA_OK : QVMA_E_UNKNOWN_MESSAGE;
}

// Until the sheet is ready, a message that needs it counts as unknown.
enum class When { Always, Ready };

// The answer never depends on the handler, which must not wait for a window or a peer.
struct Route {
  uint32_t id;
  When when;
  void (*take)(QVMPropertiesDialog& plugin, QvmaMessage message);
  // Returned even when the record was dropped, since `take` reports nothing back.
  QvmaStatus answer = QVMA_OK;
};

using Plugin = QVMPropertiesDialog;

// An `Always` row reaches its take function before there is a ready sheet, so that function or
// what it calls must cope with this. MSG_SCAN_START_QUERY has no row because its answer carries
// data.
constexpr Route kRoutes[] = {
    {MSG_POLICY_CHANGED, When::Always, TakePolicyChange, QVMA_E_UNKNOWN_MESSAGE},
    {MSG_UPDATE_RESULT, When::Always, TakeUpdateResult, QVMA_E_UNKNOWN_MESSAGE},
    {MSG_CONSOLE_MENU_ITEM_SELECTED, When::Ready, TakeMenuSelection},
    {MSG_RESTART_PROMPT, When::Always, TakeRestartRequest},
    {MSG_START_SCAN_COMMAND, When::Ready, TakeScanCommand},
    {MSG_SCAN_STARTED, When::Ready, Take<DecodeScanStart, &Plugin::OnScanStartedMsg>},
    {MSG_SCAN_TASK_STARTED, When::Ready, Take<DecodeScanTaskStart, &Plugin::OnScanTaskStartedMsg>},
    {MSG_SCAN_TASK_INFO, When::Ready, Take<DecodeScanTaskInfo, &Plugin::OnScanTaskInfoMsg>},
    {MSG_SCAN_OBJECT, When::Ready, Take<DecodeScanObject, &Plugin::OnScanObjectMsg>},
    {MSG_SCAN_PROGRESS, When::Ready, Take<DecodeScanProgress, &Plugin::OnScanProgressMsg>},
    {MSG_SCAN_PROGRESS_NOTICE, When::Ready,
     Take<DecodeScanStatistics, &Plugin::OnScanProgressNoticeMsg>},
    {MSG_SCAN_STATUS, When::Ready, Take<DecodeScanStatistics, &Plugin::OnScanStatusMsg>},
    {MSG_SCAN_FINISHED, When::Ready, Take<DecodeScanFinished, &Plugin::OnScanFinishedMsg>},
    {MSG_SCAN_REPORT_PATH, When::Always, Take<DecodeScanReportPath, &Plugin::OnScanReportPathMsg>},
    {MSG_INFECTION_FOUND, When::Ready, Take<DecodeInfectionReport, &Plugin::OnInfectionMsg, false>},
    {MSG_SCAN_INFECTION, When::Ready, Take<DecodeScanInfection, &Plugin::OnInfectionMsg, true>},
    {MSG_SPYWARE_ITEM_FOUND, When::Ready, Take<DecodeSpywareItemReport, &Plugin::OnSpywareItemMsg>},
    {MSG_ITEM_ACTION_RESULT, When::Ready,
     Take<DecodeItemActionResult, &Plugin::OnItemActionResultMsg>},
    {MSG_ITEM_ACTION_STATUS, When::Ready,
     Take<DecodeItemActionStatus, &Plugin::OnItemActionStatusMsg>},
};

}  // namespace

// `AnswerStartQuery` posts to this OID, so it must equal the registered one or the start record
// would not come back. Without a session number the plain OID serves.
std::string CPluginBusModule::GetOwnOid() {
  DWORD session = 0;
  if (!GetProcessSessionId(GetCurrentProcessId(), &session)) return OID_AV_UI_MODULE;
  char oid[CPolicyOidMapper::kOidSize];
  FormatOidSuffix(oid, OID_AV_UI_MODULE, session);
  return oid;
}

QvmaStatus CPluginBusModule::HandleMessage(QvmaMessage message) {
  // The base class goes first; only QVMA_E_UNKNOWN_MESSAGE means that it left the message to us.
  const QvmaStatus generic = QvmaModule::HandleMessage(message);
  if (generic != QVMA_E_UNKNOWN_MESSAGE) return generic;

  const uint32_t id = QVMAGetMessageID(message);
  if (id == MSG_SCAN_START_QUERY) return AnswerStartQuery(*this, message);
  // This must precede the table, where MSG_SCAN_STARTED is a `Ready` row: before the sheet is
  // ready it would be refused whatever its first word.
  if (id == MSG_SERVICE_NOTICE_0D || (id == MSG_SCAN_STARTED && !IsSheetReady())) {
    return AnswerServiceNotice(message);
  }

  const Route* route = std::ranges::find(kRoutes, id, &Route::id);
  if (route == std::end(kRoutes)) return QVMA_E_UNKNOWN_MESSAGE;
  if (route->when == When::Ready && !IsSheetReady()) return QVMA_E_UNKNOWN_MESSAGE;
  route->take(plugin, message);
  return route->answer;
}

QvmaStatus CPluginBusModule::SendStopScanTask(uint32_t taskId) const {
  static_assert(sizeof taskId == QVAV_STOP_SCAN_TASK_SIZE);
  return SendRequest(OID_AV_SERVICE, MSG_STOP_SCAN_TASK, &taskId, sizeof taskId, kStopTimeoutMs);
}

QvmaStatus CPluginBusModule::SendCancelScan(uint32_t taskId) const {
  // Unlike the stop request, which is the bare task ID, this record starts with its size: task 5
  // goes out as 8, 5.
  const uint32_t record[2] = {sizeof record, taskId};
  static_assert(sizeof record == QVAV_CANCEL_SCAN_SIZE);
  return SendRequest(OID_AV_SERVICE, MSG_CANCEL_SCAN, record, sizeof record, kStopTimeoutMs);
}

QvmaStatus CPluginBusModule::SendServiceQuery() const {
  return SendRequest(OID_AV_SERVICE, MSG_SERVICE_QUERY, nullptr, 0, kQueryTimeoutMs);
}

// The result is the sheet's readiness, not whether a window was shown.
bool CPluginBusModule::ShowPropertyDialog() {
  plugin.ShowPropertyDialog();
  return IsSheetReady();
}

bool CPluginBusModule::IsSheetReady() const { return plugin.IsReady(); }
