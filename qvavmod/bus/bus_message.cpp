#include "qvavmod/bus/bus_message.h"

QvmaStatus BusMessage::Create(uint32_t id, const void* data, uint32_t size) {
  Reset(QVMACreateMessage(id));
  if (Get() == 0) return QVMA_E_FAILED;
  if (data == nullptr || size == 0) return QVMA_OK;
  const QvmaStatus status = QVMASetMessageData(Get(), data, size);
  if (QVMA_IS_ERROR(status)) Reset();
  return status;
}

QvmaStatus BusMessage::Send(QvmaModuleHandle module, QvpVariable destination,
                            uint32_t timeoutMs) const {
  return QVMASendMessage(module, destination, Get(), timeoutMs);
}

QvmaStatus BusMessage::Post(QvmaModuleHandle module, QvpVariable destination,
                            uint32_t timeoutMs) const {
  return QVMAPostMessage(module, destination, Get(), timeoutMs);
}

std::optional<uint32_t> BusMessage::ResponseWord() const {
  uint32_t word = 0;
  if (QVMAGetResponseDataSize(Get()) < sizeof word) return std::nullopt;
  if (QVMA_IS_ERROR(QVMAGetResponseData(Get(), &word, sizeof word))) return std::nullopt;
  return word;
}

std::span<const uint8_t> IncomingData(QvmaMessage message) {
  const auto* const data = static_cast<const uint8_t*>(QVMAGetMessageDataBuffer(message));
  return {data, data != nullptr ? QVMAGetMessageDataSize(message) : 0};
}
