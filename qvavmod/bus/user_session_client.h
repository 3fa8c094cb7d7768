// QvUserSessionClient: requests to the module that serves the caller's user session and hosts the
// console's menu. Any thread may call; a send blocks it for up to the time-out.
//
// A missing text gives QVMA_E_INVALID_PARAMETER and sends nothing. So does an answer that should
// be a word and cannot be read; the out value is then 0. A failed send leaves the out value alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/win32.h"
#include "qvavmod/bus/alert_record.h"
#include "sdk/qvma32.h"

// The console menu

QvmaStatus QvusAddMenuItem(QvmaModuleHandle module, const char* menuText, uint32_t& itemId,
                           uint32_t timeoutMs);
QvmaStatus QvusAddMenuItemWithState(QvmaModuleHandle module, const char* menuText, bool enabled,
                                    bool checked, uint32_t& itemId, uint32_t timeoutMs);
// Changes the item, or adds one when `itemId` is 0. The answer replaces `itemId`.
QvmaStatus QvusSetMenuItem(QvmaModuleHandle module, const char* menuText, bool enabled,
                           bool checked, uint32_t& itemId, uint32_t timeoutMs);
// Refuses the item id 0.
QvmaStatus QvusModifyMenuItem(QvmaModuleHandle module, uint32_t itemId, const char* menuText,
                              bool enabled, bool checked, uint32_t timeoutMs);
// QVMA_E_INVALID_PARAMETER when the answer says that nothing was removed.
QvmaStatus QvusRemoveMenuItem(QvmaModuleHandle module, uint32_t itemId, uint32_t timeoutMs);

// Notifications, which are posted

// A missing text is sent empty.
QvmaStatus QvusNotify(QvmaModuleHandle module, const char* text1, const char* text2,
                      uint32_t timeoutMs);
QvmaStatus QvusNotifyAlert(QvmaModuleHandle module, const AlertRecord* record, uint32_t timeoutMs);

// Other requests

QvmaStatus QvusQueryText(QvmaModuleHandle module, const char* text, uint32_t& value,
                         uint32_t timeoutMs);
QvmaStatus QvusRequest07(QvmaModuleHandle module, uint32_t timeoutMs);
// Refuses an empty text too.
QvmaStatus QvusRequest09(QvmaModuleHandle module, const char* text, uint32_t timeoutMs);
QvmaStatus QvusRequest0A(QvmaModuleHandle module, uint32_t value, uint32_t timeoutMs);
QvmaStatus QvusRequest0B(QvmaModuleHandle module, const char* text, uint32_t timeoutMs);
QvmaStatus QvusRequest0C(QvmaModuleHandle module, const char* text1, const char* text2,
                         uint32_t value, uint32_t& answer, uint32_t timeoutMs);

struct QvusCompletion {
  uint32_t reserved[4];
  HANDLE event;
};
static_assert(offsetof(QvusCompletion, event) == 16);

// Hands the request to a worker thread, which waits for the answer with no limit. After QVMA_OK
// the caller keeps `answer`, `answerSize` and `completion` alive until the completion's event is
// set. `*answerSize` is then 0 when no answer came or it did not fit.
QvmaStatus QvusSendBlockingRequest(QvmaModuleHandle module, const char* text, uint32_t value,
                                   const void* data, uint32_t dataSize, void* answer,
                                   uint32_t answerCapacity, uint32_t* answerSize,
                                   const QvusCompletion* completion);
