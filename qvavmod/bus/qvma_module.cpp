// QvmaModule: registration, the generic messages and outgoing requests.
#include "qvavmod/bus/qvma_module.h"

#include <algorithm>
#include <utility>

#include "framework/worker_thread.h"
#include "qvavmod/bus/bus_message.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/policy_variable.h"

namespace {

constexpr uint32_t kRegistrationPauseMs = 500;
constexpr uint32_t kMsPerSecond = 1000;

}  // namespace

struct QvmaModule::Request {
  QvmaModuleHandle module = 0;
  PolicyVariable destination;
  BusMessage message;
};

QvmaModule::QvmaModule() { lock.Init(); }

QvmaModule::~QvmaModule() { LeaveBus(); }

void QvmaModule::LeaveBus() {
  QvmaModule::StopMessagePump();
  QvmaModule::WaitForPumpThreads();
  QvmaModule::Uninitialize();
}

QvmaStatus QvmaModule::Initialize(const char* oid, uint32_t timeoutSeconds, CancelCallback cancel) {
  if (GetState() != State::None) return QVMA_E_ALREADY_INITIALIZED;
  PolicyVariable ownOid;
  if (QvpCreatePolicyVar(ownOid.Receive()) != 0) return QVMA_E_FAILED;
  if (QvpSetOID(ownOid.Get(), oid) != 0) return QVMA_E_INVALID_PARAMETER;

  const QvmaStatus initialized = QVMAInitialize(QVMA_API_VERSION, 0);
  if (QVMA_IS_ERROR(initialized)) return initialized;
  const QvmaStatus status = Register(ownOid.Get(), timeoutSeconds, cancel);
  if (status != QVMA_OK) QVMAUninitialize();
  return status;
}

// Gives QVMA_OK or an error, nothing in between.
QvmaStatus QvmaModule::Register(QvpVariable oid, uint32_t timeoutSeconds, CancelCallback cancel) {
  const uint32_t limit = timeoutSeconds * kMsPerSecond / kRegistrationPauseMs;
  QvmaStatus status = QVMA_E_TIMEOUT;
  for (uint32_t attempts = 0; cancel == nullptr || !cancel(attempts);) {
    QvmaModuleHandle handle = 0;
    status = IsBusBrokerReady() ? QVMARegisterModule(&handle, oid) : QVMA_E_BROKER_NOT_READY;
    ++attempts;
    if (status == QVMA_OK) {
      const QvmaScopedLock guard(lock);
      moduleHandle = handle;
      state = State::Registered;
      return QVMA_OK;
    }
    const bool outOfAttempts = timeoutSeconds != QVMA_INFINITE && attempts >= limit;
    if (status == QVMA_E_REJECTED || outOfAttempts) break;
    if (!SleepUnlessStopped(kRegistrationPauseMs)) break;
  }
  return QVMA_IS_ERROR(status) ? status : QVMA_E_TIMEOUT;
}

QvmaStatus QvmaModule::Uninitialize() {
  if (GetState() == State::Pumping) {
    StopMessagePump();
    WaitForPumpThreads();
  }
  const QvmaScopedLock guard(lock);
  if (state != State::Registered) return QVMA_E_NOT_READY;
  const QvmaStatus unregistered = QVMAUnregisterModule(std::exchange(moduleHandle, 0));
  const QvmaStatus uninitialized = QVMAUninitialize();
  state = State::None;
  return QVMA_IS_ERROR(unregistered) ? unregistered : uninitialized;
}

QvmaStatus QvmaModule::GetRegisteredHandle(QvmaModuleHandle& handle) const {
  const QvmaScopedLock guard(lock);
  if (state == State::None) return QVMA_E_NOT_REGISTERED;
  handle = moduleHandle;
  return QVMA_OK;
}

QvmaModuleHandle QvmaModule::GetBusHandle() const {
  const QvmaScopedLock guard(lock);
  return moduleHandle;
}

QvmaModule::State QvmaModule::GetState() const {
  const QvmaScopedLock guard(lock);
  return state;
}

QvmaModule::State QvmaModule::SetState(State newState) {
  const QvmaScopedLock guard(lock);
  return std::exchange(state, newState);
}

uint32_t QvmaModule::QueryValue() { return 0; }

QvmaStatus QvmaModule::OnValueSet() { return QVMA_OK; }

QvmaStatus QvmaModule::OnShutdownRequest() { return QVMA_OK; }

QvmaStatus QvmaModule::HandleMessage(QvmaMessage message) {
  switch (QVMAGetMessageID(message)) {
    case MSG_QUERY_VALUE: {
      const uint32_t answer = QueryValue();
      QVMASetResponseData(message, &answer, sizeof answer);
      return QVMA_OK;
    }
    case MSG_PING: return QVMA_OK;
    case MSG_SET_VALUE: {
      uint32_t given = 0;
      const bool read = QVMAGetMessageDataSize(message) == sizeof given &&
                        !QVMA_IS_ERROR(QVMAGetMessageData(message, &given, sizeof given));
      value = read ? given : 0;
      return OnValueSet();
    }
    case MSG_SHUTDOWN: {
      const QvmaStatus status = OnShutdownRequest();
      StopMessagePump();
      return status;
    }
    default: return QVMA_E_UNKNOWN_MESSAGE;
  }
}

QvmaStatus QvmaModule::Prepare(const char* destination, uint32_t id, const void* data,
                               uint32_t size, Request& request) const {
  const QvmaStatus registered = GetRegisteredHandle(request.module);
  if (request.destination.Create(destination) != 0) return QVMA_E_INVALID_PARAMETER;
  return QVMA_IS_ERROR(registered) ? registered : request.message.Create(id, data, size);
}

QvmaStatus QvmaModule::SendRequest(const char* destination, uint32_t id, const void* data,
                                   uint32_t size, uint32_t timeoutMs, void* response,
                                   uint32_t* responseSize, QvmaStatus* sendStatus) const {
  if (sendStatus != nullptr) *sendStatus = QVMA_E_NOT_READY;
  Request request;
  QvmaStatus status = Prepare(destination, id, data, size, request);
  if (QVMA_IS_ERROR(status)) return status;

  status = request.message.Send(request.module, request.destination.Get(), timeoutMs);
  if (sendStatus != nullptr) *sendStatus = status;
  if (QVMA_IS_ERROR(status) || responseSize == nullptr) return status;

  const uint32_t capacity = std::exchange(*responseSize, 0);
  if (response == nullptr || capacity == 0) return status;
  *responseSize = QVMAGetResponseDataSize(request.message.Get());
  return QVMAGetResponseData(request.message.Get(), response, std::min(capacity, *responseSize));
}

QvmaStatus QvmaModule::PostRequest(const char* destination, uint32_t id, const void* data,
                                   uint32_t size, uint32_t timeoutMs) const {
  Request request;
  const QvmaStatus status = Prepare(destination, id, data, size, request);
  if (QVMA_IS_ERROR(status)) return status;
  return request.message.Post(request.module, request.destination.Get(), timeoutMs);
}

bool QvmaModule::Ping(const char* destination) const {
  return !QVMA_IS_ERROR(SendRequest(destination, MSG_PING, nullptr, 0, kPingTimeoutMs));
}
