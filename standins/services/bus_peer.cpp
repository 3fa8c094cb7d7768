/*
 * Puts one module on the bus and turns the bus's message handles into plain `Message` and `Answer`
 * values. `Start` must come before anything is sent or run in the background, and `Stop` undoes
 * its steps in reverse. The pump thread brings a message in through `OnMessage`, `Receive` logs it
 * and may hold it, and `Decide` picks the answer, from `Handle` when nothing else applies. The
 * log, the fixed answers and the two callbacks are shared between threads under `lock`.
 */
#include "standins/services/bus_peer.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "framework/diagnostics.h"
#include "framework/handles.h"
#include "standins/services/installation.h"

namespace standin {
namespace {

using Variable = UniqueHandle<QvpVariable, QvpClose>;
using OutgoingMessage = UniqueHandle<QvmaMessage, QVMADeleteMessage>;

constexpr size_t kMaxOidSize = 256;

Variable MakeVariable(const char* oid) {
  Variable variable;
  QvpCreatePolicyOID(oid, variable.Receive());
  return variable;
}

// The zeroed buffer makes the result an empty text when the call writes nothing.
CString OidOf(const Variable& variable) {
  std::array<char, kMaxOidSize> text{};
  QvpGetOID(variable.Get(), text.data(), text.size());
  return text.data();
}

// The result is empty when the data could not be attached, so callers test it before they send.
OutgoingMessage MakeMessage(const Message& message) {
  OutgoingMessage outgoing(QVMACreateMessage(message.id));
  if (!message.data.empty() &&
      QVMASetMessageData(outgoing.Get(), message.data.data(), message.data.size()) != QVMA_OK) {
    outgoing.Reset();
  }
  return outgoing;
}

Bytes CopyBytes(const void* data, size_t size) {
  const auto* first = static_cast<const uint8_t*>(data);
  return first != nullptr ? Bytes(first, first + size) : Bytes();
}

// Copies all that is needed out of `incoming`, so the result does not depend on that handle. The
// variable made from a null OID is only there to be filled with the sender.
Message ReadMessage(QvmaMessage incoming) {
  const Variable sender = MakeVariable(nullptr);
  QVMAGetSender(incoming, sender.Get());
  return {QVMAGetMessageID(incoming),
          CopyBytes(QVMAGetMessageDataBuffer(incoming), QVMAGetMessageDataSize(incoming)),
          OidOf(sender)};
}

}  // namespace

CString UiModuleOid() {
  return HasTerminalSessions() ? UserSessionOid(OID_AV_UI_MODULE) : OID_AV_UI_MODULE;
}

CString UserSessionOid(const char* oid) {
  Variable variable;
  QvpCreateUserSessionPolicyOID(oid, variable.Receive());
  return OidOf(variable);
}

BusPeer::~BusPeer() { Stop(); }

bool BusPeer::Start() {
  // `threads` doubles as the sign that the bus has been joined; `Stop` clears it.
  if (threads) return true;
  if (QVMAInitialize(QVMA_API_VERSION, 0) != QVMA_OK) return false;
  // Made as soon as the bus is initialized, because `Stop` does nothing without it and a later
  // failure here relies on `Stop` to clean up.
  threads = std::make_unique<WorkerThread>();

  QvmaModuleHandle handle = 0;
  bool started = QVMARegisterModule(&handle, MakeVariable(oid.GetString()).Get()) == QVMA_OK;
  module = handle;
  started = started && QVMAInitMessagePump(handle, &pump) == QVMA_OK &&
            threads->Start([this, own = pump] { QVMARunMessagePump(own, OnMessage, this); });
  if (!started) Stop();
  return started;
}

// The order matters: the pump ends first, then all threads are joined, and only then is the module
// unregistered, since background work may still be sending through it. A second call finds no
// threads and returns.
void BusPeer::Stop() {
  if (!threads) return;
  if (pump != 0) QVMAStopMessagePump(std::exchange(pump, 0));
  static_cast<void>(threads->Stop(INFINITE));
  threads.reset();
  if (module != 0) QVMAUnregisterModule(module.exchange(0));
  QVMAUninitialize();
}

Answer BusPeer::Send(const CString& destination, const Message& message, uint32_t timeoutMs) {
  const OutgoingMessage outgoing = MakeMessage(message);
  if (!outgoing) return {QVMA_E_FAILED};
  const Variable address = MakeVariable(destination.GetString());
  const QvmaStatus status = QVMASendMessage(module, address.Get(), outgoing.Get(), timeoutMs);
  // The response belongs to the outgoing message, so it is copied before that handle is deleted on
  // return.
  return {status, CopyBytes(QVMAGetResponseDataBuffer(outgoing.Get()),
                            QVMAGetResponseDataSize(outgoing.Get()))};
}

QvmaStatus BusPeer::Post(const CString& destination, const Message& message) {
  const OutgoingMessage outgoing = MakeMessage(message);
  if (!outgoing) return QVMA_E_FAILED;
  const Variable address = MakeVariable(destination.GetString());
  return QVMAPostMessage(module, address.Get(), outgoing.Get(), kTimeoutMs);
}

std::vector<Message> BusPeer::Received() const {
  const ScopedLock guard(lock);
  return log;
}

std::vector<Message> BusPeer::Received(uint32_t id) const {
  const ScopedLock guard(lock);
  std::vector<Message> messages;
  std::ranges::copy_if(log, std::back_inserter(messages),
                       [id](const Message& message) { return message.id == id; });
  return messages;
}

std::vector<uint32_t> BusPeer::ReceivedIds() const {
  const ScopedLock guard(lock);
  std::vector<uint32_t> ids;
  std::ranges::transform(log, std::back_inserter(ids), &Message::id);
  return ids;
}

size_t BusPeer::Count(uint32_t id) const {
  const ScopedLock guard(lock);
  return static_cast<size_t>(std::ranges::count(log, id, &Message::id));
}

void BusPeer::ClearLog() {
  const ScopedLock guard(lock);
  log.clear();
}

void BusPeer::AnswerWith(uint32_t id, Answer answer) {
  const ScopedLock guard(lock);
  fixedAnswers[id] = std::move(answer);
}

void BusPeer::SetOverride(Override function) {
  const ScopedLock guard(lock);
  answerOverride = std::move(function);
}

void BusPeer::AnswerAsUsual() {
  const ScopedLock guard(lock);
  fixedAnswers.clear();
  answerOverride = nullptr;
}

void BusPeer::Hold(uint32_t id) {
  // Reset before the id is set. The other way round, the pump thread could match the id while the
  // event is still set from an earlier `Release` and not wait.
  released.Reset();
  heldId = id;
}

void BusPeer::Release() {
  heldId = 0;
  // The event stays set, so a message that matched the id just before it was cleared gets through
  // as well.
  released.Set();
}

void BusPeer::SetObserver(Observer function) {
  const ScopedLock guard(lock);
  observer = std::move(function);
}

Answer BusPeer::Handle(const Message& /*message*/) { return {}; }

// Usable only between `Start` and `Stop`, as `threads` is null otherwise.
void BusPeer::RunInBackground(std::function<void()> work) {
  static_cast<void>(threads->Start(std::move(work)));
}

QvmaStatus __cdecl BusPeer::OnMessage(uint32_t /*reserved*/, QvmaMessage message, void* peer) {
  // This failure stands unless `Receive` returns an answer.
  Answer answer{QVMA_E_FAILED};
  RunGuarded([&] { answer = static_cast<BusPeer*>(peer)->Receive(ReadMessage(message)); });
  if (!answer.data.empty()) QVMASetResponseData(message, answer.data.data(), answer.data.size());
  return answer.status;
}

Answer BusPeer::Receive(const Message& message) {
  // Read once, so that a message is logged exactly once even if `Release` clears the id during the
  // wait.
  const bool held = message.id == heldId;
  if (held) {
    Log(message);
    // Waiting here blocks the pump thread, which is what keeps later messages back too. When
    // stopped, the message is neither decided nor shown to the observer.
    if (!WaitUnlessStopped(released.Get())) return {QVMA_E_UNREACHABLE};
  }
  Answer answer = Decide(message);
  if (!held) Log(message);

  Observer told;
  {
    // Copied, then called outside the lock: other threads can use the log meanwhile, and replacing
    // the observer cannot destroy the function while it runs.
    const ScopedLock guard(lock);
    told = observer;
  }
  if (told) told(message);
  return answer;
}

// The override comes first, then a fixed answer, then the ping, then `Handle`. With QVMA_E_TIMEOUT
// fixed for an id and an override that gives no result, the sender gets that status at once and
// `Handle` is not called.
Answer BusPeer::Decide(const Message& message) {
  Override asked;
  std::optional<Answer> fixed;
  {
    const ScopedLock guard(lock);
    asked = answerOverride;
    if (fixedAnswers.contains(message.id)) fixed = fixedAnswers.at(message.id);
  }
  if (const std::optional<Answer> answer = asked ? asked(message) : std::nullopt) return *answer;
  if (fixed) return *fixed;
  return message.id == MSG_PING ? Answer() : Handle(message);
}

void BusPeer::Log(const Message& message) {
  const ScopedLock guard(lock);
  if (keepLog) log.push_back(message);
}

}  // namespace standin
