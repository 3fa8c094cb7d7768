// Owns one outgoing bus message and deletes it. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "framework/handles.h"
#include "sdk/qvma32.h"

class BusMessage : public UniqueHandle<QvmaMessage, QVMADeleteMessage> {
 public:
  // Makes a new message with a copy of the data, if there is any. QVMA_E_FAILED when the bus gives
  // no message, else the status of attaching the data. Empty after an error.
  [[nodiscard]] QvmaStatus Create(uint32_t id, const void* data = nullptr, uint32_t size = 0);

  [[nodiscard]] QvmaStatus Send(QvmaModuleHandle module, QvpVariable destination,
                                uint32_t timeoutMs) const;
  QvmaStatus Post(QvmaModuleHandle module, QvpVariable destination, uint32_t timeoutMs) const;

  // The first word of the response; nothing when the response is shorter or cannot be read.
  std::optional<uint32_t> ResponseWord() const;
};

// The data of an incoming message, valid until its handler returns.
std::span<const uint8_t> IncomingData(QvmaMessage message);
