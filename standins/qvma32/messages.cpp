// The exports that make messages and read and write their data.
#include <algorithm>

#include "standins/qvma32/router.h"

using namespace standin;

namespace {

using Field = std::vector<uint8_t> Message::*;

// Only the sender writes a message's data, and only the receiver its response.
QvmaStatus Write(QvmaMessage handle, Field field, const void* data, uint32_t size) {
  const ScopedLock guard(router.lock);
  const auto message = router.messages.Find(handle);
  if (!message || (data == nullptr && size != 0)) return QVMA_E_INVALID_PARAMETER;
  if (message->incoming != (field == &Message::response)) return QVMA_E_INVALID_PARAMETER;
  const auto* const bytes = static_cast<const uint8_t*>(data);
  ((*message).*field).assign(bytes, bytes + size);
  return QVMA_OK;
}

QvmaStatus Read(QvmaMessage handle, Field field, void* buffer, uint32_t size) {
  const ScopedLock guard(router.lock);
  const auto message = router.messages.Find(handle);
  if (!message || (buffer == nullptr && size != 0)) return QVMA_E_INVALID_PARAMETER;
  const std::vector<uint8_t>& bytes = (*message).*field;
  std::copy_n(bytes.begin(), std::min<size_t>(size, bytes.size()), static_cast<uint8_t*>(buffer));
  return QVMA_OK;
}

uint32_t SizeOf(QvmaMessage handle, Field field) {
  const ScopedLock guard(router.lock);
  const auto message = router.messages.Find(handle);
  return message ? ((*message).*field).size() : 0;
}

const void* BufferOf(QvmaMessage handle, Field field) {
  const ScopedLock guard(router.lock);
  const auto message = router.messages.Find(handle);
  return message && !((*message).*field).empty() ? ((*message).*field).data() : nullptr;
}

}  // namespace

QvmaMessage QVMACreateMessage(uint32_t id) {
  QvmaMessage handle = 0;
  Exported([&] {
    const auto message = std::make_shared<Message>();
    message->id = id;
    const ScopedLock guard(router.lock);
    handle = router.Add(router.messages, message);
    return QVMA_OK;
  });
  return handle;
}

QvmaStatus QVMADeleteMessage(QvmaMessage message) {
  const ScopedLock guard(router.lock);
  const auto found = router.messages.Find(message);
  if (!found || found->incoming) return QVMA_E_INVALID_PARAMETER;
  router.messages.erase(message);
  return QVMA_OK;
}

uint32_t QVMAGetMessageID(QvmaMessage message) {
  const ScopedLock guard(router.lock);
  const auto found = router.messages.Find(message);
  return found ? found->id : 0;
}

QvmaStatus QVMAGetSender(QvmaMessage message, QvpVariable sender) {
  return Exported([&] {
    const ScopedLock guard(router.lock);
    const auto found = router.messages.Find(message);
    const bool given = found && found->incoming && QvpSetOID(sender, found->sender.c_str()) == 0;
    return given ? QVMA_OK : QVMA_E_INVALID_PARAMETER;
  });
}

QvmaStatus QVMASetMessageData(QvmaMessage message, const void* data, uint32_t size) {
  return Exported([&] { return Write(message, &Message::data, data, size); });
}

QvmaStatus QVMAGetMessageData(QvmaMessage message, void* buffer, uint32_t size) {
  return Exported([&] { return Read(message, &Message::data, buffer, size); });
}

uint32_t QVMAGetMessageDataSize(QvmaMessage message) { return SizeOf(message, &Message::data); }

const void* QVMAGetMessageDataBuffer(QvmaMessage message) {
  return BufferOf(message, &Message::data);
}

QvmaStatus QVMASetResponseData(QvmaMessage message, const void* data, uint32_t size) {
  return Exported([&] { return Write(message, &Message::response, data, size); });
}

QvmaStatus QVMAGetResponseData(QvmaMessage message, void* buffer, uint32_t size) {
  return Exported([&] { return Read(message, &Message::response, buffer, size); });
}

uint32_t QVMAGetResponseDataSize(QvmaMessage message) {
  return SizeOf(message, &Message::response);
}

const void* QVMAGetResponseDataBuffer(QvmaMessage message) {
  return BufferOf(message, &Message::response);
}
