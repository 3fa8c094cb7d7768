/*
 * Sends requests over the bus to the module of the user session. A public function checks its
 * arguments, lays out a payload and hands it to a SessionRequest, which finds the destination,
 * makes the message and then posts or sends it. A failure in making it is kept and returned by the
 * send, so the calls can be chained without a check between. QvusSendBlockingRequest alone leaves
 * the sending to a worker thread, which writes the answer into the caller's memory and then sets
 * the caller's event.
 */
#include "qvavmod/bus/user_session_client.h"

#include <memory>
#include <vector>

#include "framework/library.h"
#include "qvavmod/bus/bus_message.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/policy_variable.h"
#include "qvavmod/bus/record_writer.h"

namespace {

constexpr uint32_t kFormat4 = 0x00040000;
constexpr uint32_t kFormat5 = 0x00050000;

// U32 returns a reference to the temporary writer; returning by value copies it before it dies.
RecordWriter Payload(uint32_t format) { return RecordWriter().U32(format); }

// The status for a missing destination depends on the request, and callers get it unchanged. An id
// that is not listed falls under QVMA_E_INVALID_PARAMETER.
QvmaStatus StatusWithoutDestination(uint32_t id) {
  switch (id) {
    case MSG_SESSION_BLOCKING_REQUEST:
    case MSG_SESSION_REQUEST_09:
    case MSG_SESSION_REQUEST_0A:
    case MSG_SESSION_REQUEST_0B:
    case MSG_SESSION_REQUEST_0C: return QVMA_E_FAILED;
    default: return QVMA_E_INVALID_PARAMETER;
  }
}

// A message with its destination. When it could not be made, sending it gives the reason.
class SessionRequest {
 public:
  // The destination comes first; without it no message is made, and `made` holds the reason.
  SessionRequest(QvmaModuleHandle module, uint32_t id, const RecordWriter& payload)
      : module(module) {
    if (QvpCreateUserSessionPolicyOID(OID_USER_SESSION_MODULE, destination.Receive()) != 0) {
      made = StatusWithoutDestination(id);
    } else if (QVMA_IS_ERROR(message.Create(id, payload.Data(), payload.Size()))) {
      made = QVMA_E_FAILED;
    }
  }

  bool IsMade() const { return made == QVMA_OK; }
  QvmaMessage Message() const { return message.Get(); }

  QvmaStatus Post(uint32_t timeoutMs) const {
    return IsMade() ? message.Post(module, destination.Get(), timeoutMs) : made;
  }

  QvmaStatus Send(uint32_t timeoutMs) const {
    return IsMade() ? message.Send(module, destination.Get(), timeoutMs) : made;
  }

  // An error from the send leaves `answer` alone. A response without a word sets it to 0 and gives
  // QVMA_E_INVALID_PARAMETER, although the message was sent.
  QvmaStatus SendForWord(uint32_t& answer, uint32_t timeoutMs) const {
    const QvmaStatus status = Send(timeoutMs);
    if (QVMA_IS_ERROR(status)) return status;
    const std::optional<uint32_t> word = message.ResponseWord();
    answer = word.value_or(0);
    return word ? status : QVMA_E_INVALID_PARAMETER;
  }

  bool PingDestination() const {
    BusMessage ping;
    return !QVMA_IS_ERROR(ping.Create(MSG_PING)) &&
           ping.Send(module, destination.Get(), kPingTimeoutMs) == QVMA_OK;
  }

 private:
  QvmaModuleHandle module;
  PolicyVariable destination;
  BusMessage message;
  QvmaStatus made = QVMA_OK;
};

// `answer`, `answerSize` and `completed` belong to the caller and must stay valid until the event
// is set.
struct BlockingRequest {
  SessionRequest request;
  void* answer;
  uint32_t answerCapacity;
  uint32_t* answerSize;
  HANDLE completed;
  // Nobody can stop or join the worker, so it keeps its own code loaded.
  LibraryHandle ownLibrary;
};

// Returns the size of the answer, 0 when there is none that fits.
uint32_t AwaitAnswer(const BlockingRequest& work) {
  const SessionRequest& request = work.request;
  // The wait for the answer has no limit, so a ping with a short timeout first finds out whether
  // anybody is there to give one.
  if (!request.PingDestination() || request.Send(QVMA_INFINITE) != QVMA_OK) return 0;
  const uint32_t size = QVMAGetResponseDataSize(request.Message());
  // An answer larger than the buffer is not cut: nothing is copied and the size is 0.
  if (size == 0 || size > work.answerCapacity || work.answer == nullptr) return 0;
  return QVMA_IS_ERROR(QVMAGetResponseData(request.Message(), work.answer, size)) ? 0 : size;
}

DWORD WINAPI QvusRequestThreadProc(void* context) {
  std::unique_ptr<BlockingRequest> work(static_cast<BlockingRequest*>(context));
  *work->answerSize = AwaitAnswer(*work);
  // Both handles are taken out before `work` goes. The library must be released from it, or the
  // reset would unload the code that is running.
  const HANDLE completed = work->completed;
  const HMODULE ownLibrary = work->ownLibrary.Release();
  // The message and the destination are freed before the event is set, so the woken caller does
  // not find them still in use. The exit below does not return, so no destructor would do it
  // later.
  work.reset();
  SetEvent(completed);
  // Unloads and ends the thread in one call; after a plain FreeLibrary there might be no code left
  // to return to.
  FreeLibraryAndExitThread(ownLibrary, 0);
}

}  // namespace

QvmaStatus QvusAddMenuItem(QvmaModuleHandle module, const char* menuText, uint32_t& itemId,
                           uint32_t timeoutMs) {
  if (menuText == nullptr) return QVMA_E_INVALID_PARAMETER;
  return SessionRequest(module, MSG_CONSOLE_MENU_ADD_ITEM, Payload(kFormat4).Text(menuText))
      .SendForWord(itemId, timeoutMs);
}

QvmaStatus QvusAddMenuItemWithState(QvmaModuleHandle module, const char* menuText, bool enabled,
                                    bool checked, uint32_t& itemId, uint32_t timeoutMs) {
  // QvusSetMenuItem takes 0 as a wish to add, so whatever the caller's variable held must not get
  // through.
  itemId = 0;
  return QvusSetMenuItem(module, menuText, enabled, checked, itemId, timeoutMs);
}

// `itemId` goes both ways: 0 adds an item, any other value changes that one, and the answer is
// stored in it afterwards.
QvmaStatus QvusSetMenuItem(QvmaModuleHandle module, const char* menuText, bool enabled,
                           bool checked, uint32_t& itemId, uint32_t timeoutMs) {
  if (menuText == nullptr) return QVMA_E_INVALID_PARAMETER;
  RecordWriter payload = Payload(kFormat5);
  // Only a change carries the id, right behind the format. For the text "Scan" an add is 4 + 4 + 4
  // + 5 = 17 bytes and a change 21, so the message id below must follow the same test.
  if (itemId != 0) payload.U32(itemId);
  payload.U32(enabled).U32(checked).Text(menuText);
  const uint32_t id = itemId != 0 ? MSG_CONSOLE_MENU_MODIFY_ITEM : MSG_CONSOLE_MENU_ADD_ITEM;
  return SessionRequest(module, id, payload).SendForWord(itemId, timeoutMs);
}

QvmaStatus QvusModifyMenuItem(QvmaModuleHandle module, uint32_t itemId, const char* menuText,
                              bool enabled, bool checked, uint32_t timeoutMs) {
  // A 0 would add an item instead. The answer goes into the local copy of `itemId` and is not
  // passed on.
  if (itemId == 0) return QVMA_E_INVALID_PARAMETER;
  return QvusSetMenuItem(module, menuText, enabled, checked, itemId, timeoutMs);
}

QvmaStatus QvusRemoveMenuItem(QvmaModuleHandle module, uint32_t itemId, uint32_t timeoutMs) {
  uint32_t removed = 0;
  const QvmaStatus status =
      SessionRequest(module, MSG_CONSOLE_MENU_REMOVE_ITEM, Payload(kFormat4).U32(itemId))
          .SendForWord(removed, timeoutMs);
  // An answer of 0 means that nothing was removed, which is reported as an error though the send
  // went well.
  return QVMA_IS_ERROR(status) || removed != 0 ? status : QVMA_E_INVALID_PARAMETER;
}

QvmaStatus QvusNotify(QvmaModuleHandle module, const char* text1, const char* text2,
                      uint32_t timeoutMs) {
  RecordWriter payload = Payload(kFormat4);
  // A null text is sent as an empty one, so the second text keeps its place.
  for (const char* text : {text1, text2}) payload.Text(text != nullptr ? text : "");
  return SessionRequest(module, MSG_SESSION_NOTIFY, payload).Post(timeoutMs);
}

// Uses the same message id as QvusNotify, with the packed record in place of the two texts.
QvmaStatus QvusNotifyAlert(QvmaModuleHandle module, const AlertRecord* record, uint32_t timeoutMs) {
  std::vector<uint8_t> packed;
  if (!AlertRecordWrite(record, packed)) return QVMA_E_INVALID_PARAMETER;
  return SessionRequest(module, MSG_SESSION_NOTIFY, Payload(kFormat4).Bytes(packed))
      .Post(timeoutMs);
}

QvmaStatus QvusQueryText(QvmaModuleHandle module, const char* text, uint32_t& value,
                         uint32_t timeoutMs) {
  if (text == nullptr) return QVMA_E_INVALID_PARAMETER;
  return SessionRequest(module, MSG_SESSION_QUERY_TEXT, Payload(kFormat4).Text(text))
      .SendForWord(value, timeoutMs);
}

// This payload is empty; it does not even have the format word.
QvmaStatus QvusRequest07(QvmaModuleHandle module, uint32_t timeoutMs) {
  return SessionRequest(module, MSG_SESSION_REQUEST_07, RecordWriter()).Send(timeoutMs);
}

QvmaStatus QvusRequest09(QvmaModuleHandle module, const char* text, uint32_t timeoutMs) {
  if (text == nullptr || *text == '\0') return QVMA_E_INVALID_PARAMETER;
  return SessionRequest(module, MSG_SESSION_REQUEST_09, Payload(kFormat5).Text(text))
      .Send(timeoutMs);
}

QvmaStatus QvusRequest0A(QvmaModuleHandle module, uint32_t value, uint32_t timeoutMs) {
  return SessionRequest(module, MSG_SESSION_REQUEST_0A, Payload(kFormat5).U32(value))
      .Send(timeoutMs);
}

// An empty text is accepted here, unlike in QvusRequest09.
QvmaStatus QvusRequest0B(QvmaModuleHandle module, const char* text, uint32_t timeoutMs) {
  if (text == nullptr) return QVMA_E_INVALID_PARAMETER;
  return SessionRequest(module, MSG_SESSION_REQUEST_0B, Payload(kFormat5).Text(text))
      .Send(timeoutMs);
}

QvmaStatus QvusRequest0C(QvmaModuleHandle module, const char* text1, const char* text2,
                         uint32_t value, uint32_t& answer, uint32_t timeoutMs) {
  if (text1 == nullptr || text2 == nullptr) return QVMA_E_INVALID_PARAMETER;
  const RecordWriter payload = Payload(kFormat5).Text(text1).Text(text2).U32(value);
  return SessionRequest(module, MSG_SESSION_REQUEST_0C, payload).SendForWord(answer, timeoutMs);
}

// QVMA_OK means only that the worker has started; the result is in `answerSize` once the event is
// set. After any other status the event is not set, so the caller must not wait for it. `answer`
// may be null: the request is still sent, and the size stays 0.
QvmaStatus QvusSendBlockingRequest(QvmaModuleHandle module, const char* text, uint32_t value,
                                   const void* data, uint32_t dataSize, void* answer,
                                   uint32_t answerCapacity, uint32_t* answerSize,
                                   const QvusCompletion* completion) {
  if (text == nullptr || answerSize == nullptr || completion == nullptr) {
    return QVMA_E_INVALID_PARAMETER;
  }
  if (data == nullptr && dataSize != 0) return QVMA_E_INVALID_PARAMETER;
  // The size goes before the data, so that the capacity behind them can be found.
  RecordWriter payload = Payload(kFormat4).Text(text).U32(value).U32(dataSize);
  payload.Bytes({static_cast<const uint8_t*>(data), dataSize}).U32(answerCapacity);

  auto work = std::make_unique<BlockingRequest>(
      BlockingRequest{SessionRequest(module, MSG_SESSION_BLOCKING_REQUEST, payload), answer,
                      answerCapacity, answerSize, completion->event, ReferenceOwnModule()});
  if (!work->request.IsMade() || !work->ownLibrary) return QVMA_E_FAILED;

  *answerSize = 0;
  DWORD threadId = 0;
  // `answerSize` was cleared before this call, since clearing it later could wipe out what the
  // worker wrote. Until the thread exists `work` keeps the request, so a failure here frees it.
  const KernelHandle thread(
      CreateThread(nullptr, 0, QvusRequestThreadProc, work.get(), 0, &threadId));
  if (!thread) return QVMA_E_FAILED;
  // The worker may already have freed the request, so `work` is only let go and not looked into.
  static_cast<void>(work.release());  // The worker owns it now.
  return QVMA_OK;
}
