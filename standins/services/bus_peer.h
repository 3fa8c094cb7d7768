// A module on the bus, with a pump thread of its own and a log of what it received. The stand-in
// services derive from it; as it is, it answers QVMA_OK to everything. One thread starts and stops
// it; any thread may use the rest.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/cstring.h"
#include "framework/sync.h"
#include "framework/worker_thread.h"
#include "standins/services/messages.h"

namespace standin {

// Where the user-interface module of this process is found.
[[nodiscard]] CString UiModuleOid();

// Where the instance of `oid` that serves this process's user session is found.
[[nodiscard]] CString UserSessionOid(const char* oid);

class BusPeer {
 public:
  static constexpr uint32_t kTimeoutMs = 30'000;

  // Both run on the pump thread, where a test must not assert.
  using Override = std::function<std::optional<Answer>(const Message&)>;
  using Observer = std::function<void(const Message&)>;

  explicit BusPeer(CString oid) : oid(std::move(oid)) {}
  BusPeer(const BusPeer&) = delete;
  BusPeer& operator=(const BusPeer&) = delete;
  // A derived class calls `Stop` in its own destructor, while `Handle` can still run.
  virtual ~BusPeer();

  // Joins the bus, also again after `Stop`. True when it has joined already.
  bool Start();
  void Stop();

  [[nodiscard]] const CString& Oid() const { return oid; }

  Answer Send(const CString& destination, const Message& message, uint32_t timeoutMs = kTimeoutMs);
  QvmaStatus Post(const CString& destination, const Message& message);

  // The log, oldest first. A message is listed once it has been handled, or while it is held.
  [[nodiscard]] std::vector<Message> Received() const;
  [[nodiscard]] std::vector<Message> Received(uint32_t id) const;
  [[nodiscard]] std::vector<uint32_t> ReceivedIds() const;
  [[nodiscard]] size_t Count(uint32_t id) const;
  void ClearLog();
  void KeepLog(bool keep) { keepLog = keep; }

  // Answers every such message so, and does nothing about it. QVMA_E_TIMEOUT plays a peer that
  // never answers, without the wait.
  void AnswerWith(uint32_t id, Answer answer);
  // Asked first about every message; no result lets the usual handling go on.
  void SetOverride(Override function);
  // Undoes both.
  void AnswerAsUsual();

  // Such a message, and all that come after it, stay unanswered until `Release` or `Stop`.
  void Hold(uint32_t id);
  void Release();

  // Told of every message after it was handled.
  void SetObserver(Observer function);

 protected:
  // On the pump thread, for every message but a ping.
  virtual Answer Handle(const Message& message);
  // Runs `work` on a new thread, which `Stop` asks to stop and joins.
  void RunInBackground(std::function<void()> work);

 private:
  static QvmaStatus __cdecl OnMessage(uint32_t reserved, QvmaMessage message, void* peer);
  Answer Receive(const Message& message);
  Answer Decide(const Message& message);
  void Log(const Message& message);

  const CString oid;
  std::atomic<QvmaModuleHandle> module = 0;
  QvmaPump pump = 0;
  std::unique_ptr<WorkerThread> threads;

  std::atomic<bool> keepLog = true;
  std::atomic<uint32_t> heldId = 0;
  const Event released = Event::ManualReset();

  mutable CCriticalSection lock;
  std::vector<Message> log;
  std::map<uint32_t, Answer> fixedAnswers;
  Override answerOverride;
  Observer observer;
};

}  // namespace standin
