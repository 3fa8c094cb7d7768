// QvpmClient: reads, writes and watches policy variables by requests to the policy manager. Any
// thread may call; a request blocks it for up to the library's time-out.
//
// A result is 0, a code below, a code of the policy API, the manager's own status, or the
// QvmaStatus of a send that did not give QVMA_OK. Everything but 0 is a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "qvavmod/bus/bus_message.h"
#include "qvavmod/bus/policy_variable.h"
#include "sdk/qvma32.h"

inline constexpr int QVPM_E_BUFFER_TOO_SMALL = -2;
inline constexpr int QVPM_E_NO_MEMORY = -4;
inline constexpr int QVPM_E_NOT_CHANGE_NOTICE = -8;
inline constexpr int QVPM_E_SHORT_RESPONSE = -9;
inline constexpr int QVPM_E_NOT_INITIALIZED = -11;
inline constexpr int QVPM_E_BAD_RESPONSE_SIZE = -503;
inline constexpr int QVPM_E_NO_MANAGER_OID = -509;

// Set-up

// Every request before this gives QVPM_E_NOT_INITIALIZED.
int QvpmInitialize(QvmaModuleHandle module);
int QvpmGetTimeout(int& timeoutMs);
// Refuses a time-out that is not positive.
int QvpmSetTimeout(int timeoutMs);

// Reading. When the variable cannot be fetched, the caller's value or buffer stays as it was. The
// default is for a variable that exists but holds something else; the result is a failure even so.

// Fills the variable with what the manager has at its OID.
[[nodiscard]] int QvpmGetValue(QvmaModuleHandle module, QvpVariable variable);
// `variable` is empty after a failure.
[[nodiscard]] int QvpmFetchVar(QvmaModuleHandle module, const char* oid, PolicyVariable& variable);
[[nodiscard]] int QvpmFetchVarByOid(QvmaModuleHandle module, QvpVariable oid,
                                    PolicyVariable& variable);

int QvpmGetInt(QvmaModuleHandle module, const char* oid, int& value, int defaultValue);
int QvpmGetIntByOid(QvmaModuleHandle module, QvpVariable oid, int& value, int defaultValue);

// Sizes are in characters. QVPM_E_BUFFER_TOO_SMALL when the text, or the default, does not fit.
int QvpmGetStringA(QvmaModuleHandle module, const char* oid, char* buffer, uint32_t size,
                   const char* defaultText);
int QvpmGetStringW(QvmaModuleHandle module, const char* oid, wchar_t* buffer, uint32_t size,
                   const wchar_t* defaultText);
int QvpmGetStringByOid(QvmaModuleHandle module, QvpVariable oid, char* buffer, uint32_t size,
                       const char* defaultText);

int QvpmGetBinary(QvmaModuleHandle module, const char* oid, void* buffer, uint32_t size,
                  uint32_t* dataSize);

// 0 when the text fitted, 1 when it was cut. Any buffer with room for it ends up with a NUL.
int QvpmCopyStringA(char* buffer, uint32_t size, const char* text);
int QvpmCopyStringW(wchar_t* buffer, uint32_t size, const wchar_t* text);

// Writing

// Stores the variable's value at its OID.
int QvpmSetValue(QvmaModuleHandle module, QvpVariable variable);
// `variable` is empty after a failure.
[[nodiscard]] int QvpmCreateIntVar(int value, PolicyVariable& variable);
int QvpmSetVarAtOid(QvmaModuleHandle module, PolicyVariable variable, const char* oid);
int QvpmSetVarAtOidVar(QvmaModuleHandle module, PolicyVariable variable, QvpVariable oid);

int QvpmSetInt(QvmaModuleHandle module, const char* oid, int value);
int QvpmSetIntByOid(QvmaModuleHandle module, QvpVariable oid, int value);
int QvpmSetStringA(QvmaModuleHandle module, const char* oid, const char* text);
int QvpmSetStringW(QvmaModuleHandle module, const char* oid, const wchar_t* text);
int QvpmSetBinary(QvmaModuleHandle module, const char* oid, const void* data, uint32_t size);

// `failingIndex` is the one that the manager names, -1 when it does not answer.
int QvpmSetGroup(QvmaModuleHandle module, std::span<const QvpVariable> variables,
                 int& failingIndex);

// Watching

// Asks for a MSG_POLICY_CHANGED whenever something at or below the variable's OID changes.
int QvpmSubscribe(QvmaModuleHandle module, QvpVariable variable);
int QvpmUnsubscribeAll(QvmaModuleHandle module);

// Walks the records of one change notice, inside its handler.
struct PolicyChangeIterator {
  QvmaMessage message = 0;
  uint16_t recordCount = 0;  // As the notice claims; the data's end is what stops the walk.
  uint32_t firstWord = 0;
  uint32_t cursor = 0;  // The offset of the next record.
};

// QVPM_E_SHORT_RESPONSE for a notice shorter than its header.
[[nodiscard]] int QvpmBeginChangeNotice(QvmaMessage message, PolicyChangeIterator& iterator);
// Puts the next changed OID into the variable. QVPM_E_SHORT_RESPONSE when no whole record is left.
[[nodiscard]] int QvpmNextChangedOid(PolicyChangeIterator& iterator, QvpVariable variable);

// Other requests

// On success `answered`, if given, receives the message, with its response to be read.
int QvpmSendRequest(QvmaModuleHandle module, uint32_t id, const void* data, uint32_t size,
                    BusMessage* answered);

// Blocks on the process heap.
void* QvpmAlloc(uint32_t size);
void QvpmFree(void* block);
// Frees the whole block that a payload of QvpmReadResponse lies in.
void QvpmFreeResponse(void* payload);

struct QvpmPayloadDeleter {
  void operator()(void* payload) const { QvpmFreeResponse(payload); }
};
using QvpmPayload = std::unique_ptr<void, QvpmPayloadDeleter>;

// Returns the status that the response starts with, and gives what follows it, if anything.
[[nodiscard]] int QvpmReadResponse(QvmaMessage message, QvpmPayload& payload, uint32_t& size);
// Returns the status that is the whole response.
[[nodiscard]] int QvpmReadStatusResponse(BusMessage message);

// With no buffer, only asks for `blockSize`.
int QvpmQueryBlock(QvmaModuleHandle module, void* buffer, uint32_t bufferSize, uint32_t& blockSize,
                   uint32_t argument);
// Replaces the variable's OID by the one that the manager answers to it.
int QvpmQueryOid(QvmaModuleHandle module, QvpVariable variable);
// Sends the file's full path. QVPM_E_BUFFER_TOO_SMALL when it has none that fits MAX_PATH.
int QvpmSubmitFilePath(QvmaModuleHandle module, const char* file);
