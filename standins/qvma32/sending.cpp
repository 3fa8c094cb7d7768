// The exports that send and post.
#include <utility>

#include "standins/qvma32/router.h"

using namespace standin;

namespace {

// One send or post, on the sender's thread.
class Transfer {
 public:
  Transfer(uint32_t timeout, bool posted) : timeout(timeout), posted(posted) {}

  QvmaStatus Run(QvmaModuleHandle module, QvpVariable destinationOid, QvmaMessage message) {
    destination = OidOf(destinationOid);
    QvmaStatus status = Prepare(module, message);
    if (status == QVMA_OK) status = AskHook();
    if (status == QVMA_OK) status = Enqueue();
    return status == QVMA_OK && !posted ? AwaitAnswer() : status;
  }

 private:
  QvmaStatus Prepare(QvmaModuleHandle module, QvmaMessage message) {
    const ScopedLock guard(router.lock);
    sender = router.modules.Find(module);
    original = router.messages.Find(message);
    if (!sender) return QVMA_E_NOT_REGISTERED;
    if (!original || destination.empty()) return QVMA_E_INVALID_PARAMETER;
    original->response.clear();
    copy->id = original->id;
    copy->data = original->data;
    copy->incoming = true;
    copy->sender = sender->oid;
    hook = router.hook;
    return QVMA_OK;
  }

  QvmaStatus AskHook() {
    const auto asked = std::exchange(hook, nullptr);
    if (!asked) return QVMA_OK;
    const BusTraffic traffic = {copy->sender.c_str(),
                                destination.c_str(),
                                copy->id,
                                copy->data.data(),
                                copy->data.size(),
                                timeout,
                                posted};
    return asked->function(traffic, asked->context);
  }

  QvmaStatus Enqueue() {
    std::shared_ptr<Pump> pump;
    {
      const ScopedLock guard(router.lock);
      const auto receiver = router.FindModule(destination);
      if (!receiver || receiver->deaf) return QVMA_E_UNREACHABLE;
      if (!posted && !BorrowEvent()) return QVMA_E_FAILED;
      copy->waitingSender = answered;
      receiver->queue.push_back(copy);
      pump = router.ClaimIdlePump(*receiver);
    }
    if (pump) pump->wake.Set();
    return QVMA_OK;
  }

  bool BorrowEvent() {
    if (sender->spareEvents.empty()) {
      answered = std::make_shared<Event>(Event::AutoReset());
    } else {
      answered = std::move(sender->spareEvents.back());
      sender->spareEvents.pop_back();
    }
    return static_cast<bool>(*answered);
  }

  // A message whose sender gives up stays in the queue: the receiver still gets it.
  QvmaStatus AwaitAnswer() {
    const bool signalled = answered->Wait(timeout);
    const ScopedLock guard(router.lock);
    const bool gaveUp = std::exchange(copy->waitingSender, nullptr) != nullptr;
    // After an answer at the last moment the event is still to be set, and cannot be used again.
    if (signalled || gaveUp) sender->spareEvents.push_back(std::move(answered));
    if (gaveUp) return QVMA_E_TIMEOUT;
    original->response = std::move(copy->response);
    return copy->answer;
  }

  const uint32_t timeout;
  const bool posted;
  std::string destination;
  std::shared_ptr<Module> sender;
  std::shared_ptr<Message> original;
  const std::shared_ptr<Message> copy = std::make_shared<Message>();
  std::shared_ptr<const Hook> hook;
  std::shared_ptr<Event> answered;
};

}  // namespace

QvmaStatus QVMASendMessage(QvmaModuleHandle module, QvpVariable destination, QvmaMessage message,
                           uint32_t timeout) {
  return Exported([&] { return Transfer(timeout, false).Run(module, destination, message); });
}

QvmaStatus QVMAPostMessage(QvmaModuleHandle module, QvpVariable destination, QvmaMessage message,
                           uint32_t timeout) {
  return Exported([&] { return Transfer(timeout, true).Run(module, destination, message); });
}
