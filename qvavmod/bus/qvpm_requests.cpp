// QvpmClient: the requests to the policy manager, their answers, and change notices.
#include <atomic>
#include <utility>

#include "framework/win32.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/bus/record_reader.h"

namespace {

constexpr int kDefaultTimeoutMs = 15000;
constexpr int kInvalidTimeout = QVPM_E_NOT_CHANGE_NOTICE;  // One code has both meanings.
constexpr uint32_t kStatusSize = sizeof(int32_t);

// Made on first use, and kept until the library is unloaded.
class ManagerDestination {
 public:
  ~ManagerDestination() { const PolicyVariable closed(variable); }

  // 0 while it cannot be made.
  QvpVariable Get() {
    PolicyVariable made;
    QvpVariable none = 0;
    if (variable == 0 && QvpCreatePolicyOID(OID_POLICY_MANAGER, made.Receive()) == 0 &&
        variable.compare_exchange_strong(none, made.Get())) {
      made.Release();
    }
    return variable;
  }

 private:
  std::atomic<QvpVariable> variable = 0;
};

std::atomic<bool> initialised = false;
std::atomic<int> requestTimeoutMs = kDefaultTimeoutMs;
ManagerDestination managerDestination;

// With no packed OID, the request has no data.
int SendPackedOid(QvmaModuleHandle module, uint32_t id, const void* packedOid,
                  BusMessage* answered) {
  const uint32_t size = packedOid != nullptr ? QchGetPackedOIDSize(packedOid) : 0;
  return QvpmSendRequest(module, id, packedOid, size, answered);
}

// Asks about the OID, and lets `unpack` put the payload of the answer into the variable.
int QueryInto(QvmaModuleHandle module, uint32_t id, const void* packedOid, QvpVariable variable,
              decltype(&QchUnpackPolicyGetPackage) unpack) {
  BusMessage message;
  if (const int result = SendPackedOid(module, id, packedOid, &message)) return result;
  QvpmPayload payload;
  uint32_t size = 0;
  if (const int result = QvpmReadResponse(message.Get(), payload, size)) return result;
  return payload ? unpack(variable, payload.get(), size) : QVPM_E_SHORT_RESPONSE;
}

int CopyResponse(QvmaMessage message, void* buffer, uint32_t size) {
  const QvmaStatus status = QVMAGetResponseData(message, buffer, size);
  return QVMA_IS_ERROR(status) ? static_cast<int>(status) : 0;
}

template <typename Response>
int ReadWholeResponse(const BusMessage& message, Response& response) {
  if (QVMAGetResponseDataSize(message.Get()) != sizeof response) return QVPM_E_BAD_RESPONSE_SIZE;
  return CopyResponse(message.Get(), &response, sizeof response);
}

int SendForStatus(QvmaModuleHandle module, uint32_t id, const void* data, uint32_t size) {
  BusMessage message;
  if (const int result = QvpmSendRequest(module, id, data, size, &message)) return result;
  return QvpmReadStatusResponse(std::move(message));
}

using Package = UniqueHandle<void*, QchFreeMemory>;

}  // namespace

int QvpmInitialize(QvmaModuleHandle /*module*/) {
  initialised = true;
  return 0;
}

int QvpmGetTimeout(int& timeoutMs) {
  timeoutMs = requestTimeoutMs;
  return 0;
}

int QvpmSetTimeout(int timeoutMs) {
  if (timeoutMs <= 0) return kInvalidTimeout;
  requestTimeoutMs = timeoutMs;
  return 0;
}

int QvpmSendRequest(QvmaModuleHandle module, uint32_t id, const void* data, uint32_t size,
                    BusMessage* answered) {
  if (!initialised) return QVPM_E_NOT_INITIALIZED;
  const QvpVariable manager = managerDestination.Get();
  if (manager == 0) return QVPM_E_NO_MANAGER_OID;

  BusMessage message;
  QvmaStatus status = message.Create(id, data, size);
  if (!QVMA_IS_ERROR(status)) status = message.Send(module, manager, requestTimeoutMs);
  // Passed on, an answer status of 0 would read as success with no message to go with it.
  if (status != QVMA_OK) return static_cast<int>(status != 0 ? status : QVMA_E_FAILED);
  if (answered != nullptr) *answered = std::move(message);
  return 0;
}

void* QvpmAlloc(uint32_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void QvpmFree(void* block) {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

void QvpmFreeResponse(void* payload) {
  if (payload != nullptr) QvpmFree(static_cast<uint8_t*>(payload) - kStatusSize);
}

int QvpmReadResponse(QvmaMessage message, QvpmPayload& payload, uint32_t& size) {
  payload.reset();
  size = 0;
  const uint32_t responseSize = QVMAGetResponseDataSize(message);
  if (responseSize < kStatusSize) return QVPM_E_SHORT_RESPONSE;
  auto* const block = static_cast<uint8_t*>(QvpmAlloc(responseSize));
  if (block == nullptr) return QVPM_E_NO_MEMORY;

  QvpmPayload owned(block + kStatusSize);
  if (const int result = CopyResponse(message, block, responseSize)) return result;
  size = responseSize - kStatusSize;
  if (size != 0) payload = std::move(owned);
  return RecordReader({block, responseSize}).I32At(0);
}

int QvpmReadStatusResponse(BusMessage message) {
  int32_t status = 0;
  const int result = ReadWholeResponse(message, status);
  return result != 0 ? result : status;
}

int QvpmGetValue(QvmaModuleHandle module, QvpVariable variable) {
  const void* packedOid = nullptr;
  if (const int result = QchGetPackedOID(variable, &packedOid)) return result;
  return QueryInto(module, MSG_POLICY_GET, packedOid, variable, QchUnpackPolicyGetPackage);
}

int QvpmSetValue(QvmaModuleHandle module, QvpVariable variable) {
  Package package;
  uint32_t size = 0;
  if (const int result = QchCreatePolicySetPackage(variable, package.Receive(), &size)) {
    return result;
  }
  return SendForStatus(module, MSG_POLICY_SET, package.Get(), size);
}

int QvpmSetGroup(QvmaModuleHandle module, std::span<const QvpVariable> variables,
                 int& failingIndex) {
  struct Response {
    int32_t status;
    int32_t failingIndex;
  } response{};
  static_assert(sizeof response == 8);

  failingIndex = -1;
  Package package;
  uint32_t size = 0;
  BusMessage message;
  int result =
      QchCreatePolicyGroupSetPackage(variables.data(), variables.size(), package.Receive(), &size);
  if (result == 0) {
    result = QvpmSendRequest(module, MSG_POLICY_SET_GROUP, package.Get(), size, &message);
  }
  if (result == 0) result = ReadWholeResponse(message, response);
  if (result != 0) return result;
  failingIndex = response.failingIndex;
  return response.status;
}

int QvpmSubscribe(QvmaModuleHandle module, QvpVariable variable) {
  const void* packedOid = nullptr;
  const int result = QchGetPackedOID(variable, &packedOid);
  if (result != 0 && result != QVP_E_NO_OID) return result;
  return SendPackedOid(module, MSG_POLICY_SUBSCRIBE, packedOid, nullptr);
}

int QvpmUnsubscribeAll(QvmaModuleHandle module) {
  return QvpmSendRequest(module, MSG_POLICY_UNSUBSCRIBE_ALL, nullptr, 0, nullptr);
}

int QvpmBeginChangeNotice(QvmaMessage message, PolicyChangeIterator& iterator) {
  iterator = {};
  if (QVMAGetMessageID(message) != MSG_POLICY_CHANGED) return QVPM_E_NOT_CHANGE_NOTICE;
  RecordReader notice(IncomingData(message));
  const uint32_t firstWord = notice.U32();
  const uint16_t recordCount = notice.U16();
  if (!notice.Ok()) return QVPM_E_SHORT_RESPONSE;
  iterator = {message, recordCount, firstWord, notice.Position()};
  return 0;
}

int QvpmNextChangedOid(PolicyChangeIterator& iterator, QvpVariable variable) {
  RecordReader notice(IncomingData(iterator.message));
  const size_t packedAt = iterator.cursor + sizeof(uint16_t);  // After a word that is not read.
  const uint16_t arcCount = notice.U16At(packedAt);
  const auto packed = notice.BytesAt(packedAt, sizeof arcCount + arcCount * sizeof(uint32_t));
  if (!notice.Ok()) return QVPM_E_SHORT_RESPONSE;
  iterator.cursor = packedAt + packed.size();
  return QchSetOidFromPackedData(variable, packed.data());
}

int QvpmQueryBlock(QvmaModuleHandle module, void* buffer, uint32_t bufferSize, uint32_t& blockSize,
                   uint32_t argument) {
  BusMessage message;
  const int result =
      QvpmSendRequest(module, MSG_POLICY_QUERY_BLOCK, &argument, sizeof argument, &message);
  if (result != 0) return result;
  blockSize = QVMAGetResponseDataSize(message.Get());
  if (blockSize == 0) return QVPM_E_BAD_RESPONSE_SIZE;
  if (buffer == nullptr) return 0;
  if (blockSize > bufferSize) return QVPM_E_BUFFER_TOO_SMALL;
  return CopyResponse(message.Get(), buffer, blockSize);
}

int QvpmQueryOid(QvmaModuleHandle module, QvpVariable variable) {
  const void* packedOid = nullptr;
  const int result = QchGetPackedOID(variable, &packedOid);
  if (result == QVP_E_BAD_DATA) return result;
  if (result != 0 && result != QVP_E_NO_OID) packedOid = nullptr;
  return QueryInto(module, MSG_POLICY_QUERY_OID, packedOid, variable, QchSetOidFromBuffer);
}

int QvpmSubmitFilePath(QvmaModuleHandle module, const char* file) {
  char path[MAX_PATH];
  char* name = nullptr;
  const DWORD length = file != nullptr ? GetFullPathNameA(file, sizeof path, path, &name) : 0;
  if (length == 0 || length >= sizeof path) return QVPM_E_BUFFER_TOO_SMALL;
  return SendForStatus(module, MSG_POLICY_SUBMIT_FILE, path, length);
}
