#include "qvavmod/bus/bus_address.h"

#include <algorithm>
#include <charconv>

#include "framework/format.h"
#include "framework/handles.h"
#include "qvavmod/bus/policy_variable.h"

namespace {

constexpr char kGlobalBrokerMutex[] = "Global\\QVMB RPC ready";
constexpr char kBrokerMutex[] = "QVMB RPC ready";
constexpr BYTE kFirstVersionWithGlobalNames = 5;

uint32_t ParseArc(std::string_view text) {
  uint32_t arc = 0;
  std::from_chars(text.data(), text.data() + text.size(), arc);
  return arc;
}

}  // namespace

bool IsBusBrokerReady() {
  const bool global = LOBYTE(GetVersion()) >= kFirstVersionWithGlobalNames;
  const KernelHandle mutex(
      OpenMutexA(MUTEX_ALL_ACCESS, FALSE, global ? kGlobalBrokerMutex : kBrokerMutex));
  return static_cast<bool>(mutex);
}

std::string GetSenderOid(QvmaMessage message) {
  PolicyVariable sender;
  if (QvpCreatePolicyVar(sender.Receive()) != 0) return {};
  if (QVMA_IS_ERROR(QVMAGetSender(message, sender.Get()))) return {};
  const int length = QvpGetOID(sender.Get(), nullptr, 0);
  if (length <= 0) return {};
  std::vector<char> oid(length + 1);
  return QvpGetOID(sender.Get(), oid.data(), oid.size()) == 0 ? oid.data() : "";
}

std::vector<char> CopySenderOid(QvmaMessage message) {
  const std::string oid = GetSenderOid(message);
  return {oid.c_str(), oid.c_str() + oid.size() + 1};
}

int FormatOidSuffix(std::span<char> buffer, const char* prefix, uint32_t value) {
  if (buffer.empty()) return 0;
  const CString formatted = Format("%s.%d.%d", prefix, HIWORD(value), LOWORD(value));
  std::string_view oid = formatted;
  if (oid.size() >= buffer.size()) oid = {};  // A cut OID would name another module.
  *std::ranges::copy(oid, buffer.begin()).out = '\0';
  return static_cast<int>(oid.size());
}

int FormatOidSuffixLength(std::span<char> buffer, const char* prefix, uint32_t value) {
  return FormatOidSuffix(buffer, prefix, value);
}

uint32_t ParseOidSuffix(std::string_view oid) {
  const size_t last = oid.rfind('.');
  if (last == std::string_view::npos || last == 0) return 0;
  const size_t before = oid.rfind('.', last - 1);
  if (before == std::string_view::npos) return 0;
  return ParseArc(oid.substr(before + 1)) << 16 | LOWORD(ParseArc(oid.substr(last + 1)));
}
