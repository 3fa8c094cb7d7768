// Makes a component of the process a module on the message bus: it registers, pumps the incoming
// messages on a thread of its own, answers the generic ones, and sends requests. Handlers run on
// the pump thread. One owner at a time starts and ends the module; any thread may send.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "qvavmod/bus/bus_address.h"
#include "qvavmod/bus/qvma_lock.h"
#include "sdk/qvma32.h"

// The owner's order is Initialize, StartMessagePump, then StopMessagePump, WaitForPumpThreads and
// Uninitialize. A step that fails leaves the state as it was.
class QvmaModule {
 public:
  enum class State { None, Registered, Pumping, Stopping };

  // Asked before each attempt to register, counted from 0. True gives up.
  using CancelCallback = bool (*)(uint32_t attempt);
  // True for a message whose handler may take long: an extra pump then serves the other messages.
  using MessageFilter = bool (*)(uint32_t id);

  QvmaModule();
  QvmaModule(const QvmaModule&) = delete;
  QvmaModule& operator=(const QvmaModule&) = delete;
  // Runs LeaveBus. Never on a pump thread.
  virtual ~QvmaModule();

  // The answer to MSG_QUERY_VALUE.
  virtual uint32_t QueryValue();

  // Registers under `oid`, trying every 500 ms for `timeoutSeconds` (QVMA_INFINITE: no limit). It
  // ends as cancelled when the calling WorkerThread is asked to stop.
  [[nodiscard]] virtual QvmaStatus Initialize(const char* oid, uint32_t timeoutSeconds,
                                              CancelCallback cancel);

  // Ends a running pump and unregisters. QVMA_E_NOT_READY when not registered, and while stopping.
  virtual QvmaStatus Uninitialize();

  // Answers the generic messages, and QVMA_E_UNKNOWN_MESSAGE to any other. An exception from an
  // override is answered QVMA_E_FAILED, and the pump goes on.
  virtual QvmaStatus HandleMessage(QvmaMessage message);

  // These give the answers to MSG_SET_VALUE and MSG_SHUTDOWN.
  virtual QvmaStatus OnValueSet();
  virtual QvmaStatus OnShutdownRequest();

  // Returns once the pump exists. The filter may be null.
  [[nodiscard]] virtual QvmaStatus StartMessagePump(MessageFilter messageFilter);

  // Waits until every pump thread has ended; the module is then merely registered again.
  // QVMA_E_NOT_REGISTERED when there is no pump to wait for, QVMA_E_FAILED on a pump thread.
  virtual QvmaStatus WaitForPumpThreads();

  // Asks the pump to end and does not wait. A handler may call it.
  virtual QvmaStatus StopMessagePump();

  // WaitForPumpThreads with a limit. After QVMA_E_TIMEOUT a handler is still running: deleting the
  // module would wait for it.
  [[nodiscard]] QvmaStatus WaitForPumpThreadsWithin(uint32_t timeoutMs);

  // QVMA_E_NOT_REGISTERED, and `handle` untouched, in the state None.
  [[nodiscard]] QvmaStatus GetRegisteredHandle(QvmaModuleHandle& handle) const;
  QvmaModuleHandle GetBusHandle() const;

  State GetState() const;
  // Returns the old state.
  State SetState(State newState);

  // The value of the last MSG_SET_VALUE.
  uint32_t GetSetValue() const { return value; }

  // Sends and waits for the answer. `*responseSize` is the size of `response` going in, and the
  // size of the whole response coming out, even when only a part of it fitted. `*sendStatus` is
  // the status of the send itself, QVMA_E_NOT_READY when it was not made.
  QvmaStatus SendRequest(const char* destination, uint32_t id, const void* data, uint32_t size,
                         uint32_t timeoutMs, void* response = nullptr,
                         uint32_t* responseSize = nullptr, QvmaStatus* sendStatus = nullptr) const;

  QvmaStatus PostRequest(const char* destination, uint32_t id, const void* data, uint32_t size,
                         uint32_t timeoutMs) const;

  bool Ping(const char* destination) const;

 protected:
  // Stops the pump, waits for it and unregisters, from any state. A subclass with handlers calls
  // this first in its destructor, so that no message reaches a half-destroyed object.
  void LeaveBus();

 private:
  struct PumpThread;
  struct PumpStart;
  struct Request;

  static unsigned __stdcall PumpThreadProc(void* context);
  static QvmaStatus __cdecl PumpCallback(uint32_t reserved, QvmaMessage message, void* context);

  QvmaStatus Register(QvpVariable oid, uint32_t timeoutSeconds, CancelCallback cancel);
  QvmaStatus Prepare(const char* destination, uint32_t id, const void* data, uint32_t size,
                     Request& request) const;
  QvmaStatus StartPumpThread(bool isMain, std::optional<QvmaPump>& pump);
  QvmaStatus DispatchIncoming(QvmaMessage message);
  void ReapPumpThreads();

  mutable QvmaLock lock;  // Guards all but `value`. Not held while a handler runs or a send waits.
  QvmaModuleHandle moduleHandle = 0;
  // Shared, so that a thread's handle stays open for whoever waits on it outside the lock.
  std::vector<std::shared_ptr<PumpThread>> pumpThreads;
  QvmaPump mainPump = 0;
  State state = State::None;
  MessageFilter filter = nullptr;
  std::atomic<uint32_t> value = 0;
};
