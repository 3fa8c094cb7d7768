// qvma32.dll, the client library of the product's message bus. Modules register under an OID and
// exchange messages; a destination is a policy variable that holds the OID. Any thread may call.
#pragma once

#include <stdint.h>

#include "qvpmapi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t QvmaStatus;

// 0 is never a handle.
typedef uint32_t QvmaModuleHandle;
typedef uint32_t QvmaPump;
typedef uint32_t QvmaMessage;

#define QVMA_OK 0x04000000u
#define QVMA_E_NOT_READY 0x84000001u
#define QVMA_E_ALREADY_INITIALIZED 0x84000002u
#define QVMA_E_INVALID_PARAMETER 0x84000003u
#define QVMA_E_FAILED 0x84000004u
#define QVMA_E_BROKER_NOT_READY 0x84000006u
#define QVMA_E_NOT_REGISTERED 0x84000008u
#define QVMA_E_REJECTED 0x84000009u
#define QVMA_E_UNREACHABLE 0x8400000Au
#define QVMA_E_RETRY_LATER 0x8400000Bu
#define QVMA_E_TIMEOUT 0x8400000Cu
#define QVMA_E_UNKNOWN_MESSAGE 0x8400000Fu

// Not the opposite of `status == QVMA_OK`: there are other statuses that are no error.
#define QVMA_IS_ERROR(status) (((status)&0xC0000000u) != 0)

// The time-out that never ends.
#define QVMA_INFINITE 0xFFFFFFFFu

// What every client passes to QVMAInitialize.
#define QVMA_API_VERSION 256u

// Called once for each incoming message, in order. Its result is the sender's answer status.
typedef QvmaStatus(__cdecl* QvmaMessageCallback)(uint32_t reserved, QvmaMessage message,
                                                 void* context);

// Registration. Each QVMAInitialize that succeeds needs its QVMAUninitialize.

QvmaStatus __cdecl QVMAInitialize(uint32_t version, uint32_t flags);
QvmaStatus __cdecl QVMAUninitialize(void);
// QVMA_E_REJECTED refuses for good; any other failure may be tried again.
QvmaStatus __cdecl QVMARegisterModule(QvmaModuleHandle* module, QvpVariable oid);
QvmaStatus __cdecl QVMAUnregisterModule(QvmaModuleHandle module);

// Pumps

QvmaStatus __cdecl QVMAInitMessagePump(QvmaModuleHandle module, QvmaPump* pump);
// Blocks until the pump is stopped. The pump is gone when it returns.
QvmaStatus __cdecl QVMARunMessagePump(QvmaPump pump, QvmaMessageCallback callback, void* context);
// May be called from any thread, from the callback, and before the run has begun.
QvmaStatus __cdecl QVMAStopMessagePump(QvmaPump pump);

// Outgoing messages. Data is copied; time-outs are in milliseconds.

// Returns 0 on failure.
QvmaMessage __cdecl QVMACreateMessage(uint32_t id);
QvmaStatus __cdecl QVMADeleteMessage(QvmaMessage message);
QvmaStatus __cdecl QVMASetMessageData(QvmaMessage message, const void* data, uint32_t size);
// Returns the receiver's answer status, or the library's own when there is no answer.
QvmaStatus __cdecl QVMASendMessage(QvmaModuleHandle module, QvpVariable destination,
                                   QvmaMessage message, uint32_t timeout);
// Returns once the message is handed over; it may be deleted at once.
QvmaStatus __cdecl QVMAPostMessage(QvmaModuleHandle module, QvpVariable destination,
                                   QvmaMessage message, uint32_t timeout);

// The response, after a send

uint32_t __cdecl QVMAGetResponseDataSize(QvmaMessage message);
// Copies at most `size` bytes. With no response data there is nothing to copy, which is no error.
QvmaStatus __cdecl QVMAGetResponseData(QvmaMessage message, void* buffer, uint32_t size);
// Valid until the message is deleted; null when there is no response data.
const void* __cdecl QVMAGetResponseDataBuffer(QvmaMessage message);

// Incoming messages, inside the callback only

uint32_t __cdecl QVMAGetMessageID(QvmaMessage message);
uint32_t __cdecl QVMAGetMessageDataSize(QvmaMessage message);
// Copies at most `size` bytes.
QvmaStatus __cdecl QVMAGetMessageData(QvmaMessage message, void* buffer, uint32_t size);
// Null when the message has no data.
const void* __cdecl QVMAGetMessageDataBuffer(QvmaMessage message);
QvmaStatus __cdecl QVMASetResponseData(QvmaMessage message, const void* data, uint32_t size);
// Sets the OID of `sender` to that of the sending module.
QvmaStatus __cdecl QVMAGetSender(QvmaMessage message, QvpVariable sender);

#ifdef __cplusplus
}
#endif
