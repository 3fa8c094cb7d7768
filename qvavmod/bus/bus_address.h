// Who is on the bus: the broker, the sender of a message, and the OIDs that name a module's
// instance in one terminal session. Any thread may call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/qvma32.h"

// Whether the broker's named mutex exists.
bool IsBusBrokerReady();

// The OID of the module that sent an incoming message; empty on any failure.
std::string GetSenderOid(QvmaMessage message);
// The same, with its NUL.
std::vector<char> CopySenderOid(QvmaMessage message);

// Writes `prefix` and two more arcs, the high and low word of `value`, and returns the length.
// When that does not fit, the buffer is left empty and the result is 0.
int FormatOidSuffix(std::span<char> buffer, const char* prefix, uint32_t value);
int FormatOidSuffixLength(std::span<char> buffer, const char* prefix, uint32_t value);

// The value that the last two arcs stand for; 0 when there are not two dots.
uint32_t ParseOidSuffix(std::string_view oid);
