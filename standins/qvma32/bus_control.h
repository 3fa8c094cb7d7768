// What the stand-in qvma32.dll exports beyond the real one, for tests. Any thread may call. To fail
// the n-th library call, and to count variables, see policy_control.h.
#pragma once

#include <cstdint>

#include "sdk/qvma32.h"
#include "standins/qvpmapi/policy_control.h"

namespace standin {

// One send or post. The pointers are valid during the hook only.
struct BusTraffic {
  const char* sender;
  const char* destination;
  uint32_t id;
  const uint8_t* data;
  uint32_t size;
  uint32_t timeout;
  bool posted;
};

// Runs on the sender's thread before delivery, with no lock held, also when nobody holds the
// destination. QVMA_OK lets the message go on; any other status is the sender's result instead.
using BusHook = QvmaStatus(__cdecl*)(const BusTraffic& traffic, void* context);

struct BusCounts {
  uint32_t initializations;  // QVMAInitialize calls not yet undone.
  uint32_t modules;
  uint32_t pumps;
  uint32_t messages;              // Created and not yet deleted.
  uint32_t registrationAttempts;  // Since the library was loaded, refused ones included.
};

extern "C" {

// Registrations of OIDs that start with `oidPrefix` (null: all) get `status`, until this is called
// again with QVMA_OK.
void __cdecl BusControlRefuseRegistrations(QvmaStatus status, const char* oidPrefix = nullptr);

// Replaces the hook; null removes it. Returns once the old hook is running on no thread, so a hook
// must not call this itself.
void __cdecl BusControlSetHook(BusHook hook, void* context);

bool __cdecl BusControlIsRegistered(const char* oid);

BusCounts __cdecl BusControlCounts();
}

}  // namespace standin
