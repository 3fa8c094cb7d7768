#include "qvavmod/core/policy_oid_mapper.h"

#include <algorithm>
#include <vector>

#include "framework/multibyte.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/core/policy_values.h"
#include "qvavmod/system/platform.h"
#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

namespace {

constexpr int kFailuresUntilDetection = 30;

constexpr char kAlternativeProductOid[] = "31";
constexpr size_t kMaxRegistryTextLength = 127;
constexpr int kMaxVersionLength = 31;
constexpr int kShortestVersion = 2;

constexpr std::string_view kNoVariant = "1";
constexpr int kUsualVariant = 2;
constexpr uint32_t kValueSlack = 64;

constexpr std::string_view kSettingsArc = "1.3.6.1.4.1.6627.12.1";
constexpr std::string_view kSpywareSettingsArc = "1.3.6.1.4.1.6627.38.1";
constexpr std::string_view kRemappedArcs[] = {kSettingsArc, kSpywareSettingsArc};

// An empty variant stands for any, and that is then the replacement too.
struct RemapRow {
  std::string_view prefix;
  std::string_view variant;
  std::string_view replacement;
};

constexpr RemapRow kRemapTable[] = {
    {kSpywareSettingsArc, "1.3.6.1.4.1.6627.12.1.300.300", "1.3.6.1.4.1.6627.38.1.600.300"},
    {kSpywareSettingsArc, "1.3.6.1.4.1.6627.12.1.300.500", "1.3.6.1.4.1.6627.38.1.600.500"},
    {kSpywareSettingsArc, "1.3.6.1.4.1.6627.12.1.300.900", "1.3.6.1.4.1.6627.38.1.600.900"},
    {kSettingsArc, "", ""},
};

// Empty for none. The test is on the text alone: "...12.10" counts as lying under "...12.1".
std::string_view FindRemappedArc(std::string_view oid) {
  for (const std::string_view arc : kRemappedArcs) {
    if (oid.starts_with(arc) && oid.size() > arc.size() + 1) return arc;
  }
  return {};
}

std::optional<std::string> FindReplacement(std::string_view prefix, std::string_view variant) {
  if (variant == kNoVariant) return std::nullopt;
  for (const RemapRow& row : kRemapTable) {
    if (row.prefix != prefix) continue;
    if (row.variant.empty()) return std::string(variant);
    if (row.variant == variant) return std::string(row.replacement);
  }
  return std::nullopt;
}

std::string InAlternativeArc(std::string oid) {
  const std::string_view arc = OID_AV_ALT_ARC;
  return oid.replace(0, arc.size(), arc);
}

std::optional<CString> ReadInstalledText(const char* valueName) {
  if (!RegValueExists(HKEY_LOCAL_MACHINE, regkey::kAntiVirus, valueName)) return std::nullopt;
  CString text = RegGetString(HKEY_LOCAL_MACHINE, regkey::kAntiVirus, valueName);
  if (static_cast<size_t>(text.GetLength()) > kMaxRegistryTextLength) return std::nullopt;
  return text;
}

// Empty when it cannot be read.
CString ReadVersionText(QvmaModuleHandle module, const TextPolicy& policy) {
  std::string text(policy.maxLength + 1, '\0');
  return QvpmGetStringA(module, policy.oid, text.data(), text.size(), "") == 0 ? text.c_str() : "";
}

int SubscribeAsGiven(QvmaModuleHandle module, const char* oid) {
  PolicyVariable variable;
  const int status = QvpCreatePolicyOID(oid, variable.Receive());
  return status != 0 ? status : QvpmSubscribe(module, variable.Get());
}

}  // namespace

void CPolicyOidMapper::DetectProduct(QvmaModuleHandle module) {
  session = module;
  failureCount = 0;
  if (IsWindows9x()) {
    flavour = ProductFlavour::Standard;
    return;
  }

  const std::optional<CString> productOid = ReadInstalledText(regvalue::kProductOid);
  if (productOid == kAlternativeProductOid) flavour = ProductFlavour::Alternative;
  const CString standardVersion = ReadVersionText(module, Policy::kStandardVersion);
  const CString alternativeVersion = ReadVersionText(module, Policy::kAlternativeVersion);
  if (!productOid) {
    flavour = alternativeVersion.GetLength() >= kShortestVersion ? ProductFlavour::Alternative
                                                                 : ProductFlavour::Standard;
    return;
  }

  const bool alternative = flavour == ProductFlavour::Alternative;
  const CString installed = ReadInstalledText(regvalue::kCurrentVersion).value_or("");
  if (!installed.IsEmpty() && (alternative ? alternativeVersion : standardVersion).IsEmpty()) {
    const TextPolicy& policy = alternative ? Policy::kAlternativeVersion : Policy::kStandardVersion;
    QvpmSetStringA(module, policy.oid, installed.Left(kMaxVersionLength).GetString());
  }
}

int CPolicyOidMapper::GetVariantString(std::span<char> buffer) const {
  CopyText(buffer.data(), buffer.size(), kNoVariant);
  int variant = kUsualVariant;
  int status = QvpmGetInt(session, Policy::kProductVariant.oid, variant, kUsualVariant);
  if (status != 0) return status;

  const TextPolicy& arc =
      variant == kUsualVariant ? Policy::kArcOfVariant2 : Policy::kArcOfOtherVariants;
  PolicyVariable variable;
  status = QvpmFetchVar(session, arc.oid, variable);
  if (status != 0) return status;

  uint32_t size = 0;
  if (QvpGetValueSize(variable.Get(), &size) == 0) {
    std::vector<uint8_t> value(size + kValueSlack);
    if (QvpGetValue(variable.Get(), value.data(), value.size()) == 0) {
      CopyText(buffer.data(), buffer.size(), TextOfValue(value));
    }
  }
  return QvpClose(variable.Release());
}

int CPolicyOidMapper::CompareVariantString(std::span<char> buffer, std::string_view expected,
                                           bool& differs) const {
  const int status = GetVariantString(buffer);
  differs = buffer.empty() || buffer.data() != expected.substr(0, kOidSize - 1);
  return status;
}

bool CPolicyOidMapper::RemapOid(std::string_view oid, std::span<char> buffer) const {
  const std::string_view prefix = FindRemappedArc(oid);
  if (flavour == ProductFlavour::Alternative || prefix.empty()) return false;

  char variant[kOidSize];
  GetVariantString(variant);
  std::optional<std::string> remapped = FindReplacement(prefix, variant);
  if (!remapped) return false;
  remapped->append(oid.substr(prefix.size()));
  return remapped->size() < buffer.size() && CopyText(buffer.data(), buffer.size(), *remapped);
}

std::string CPolicyOidMapper::UnmapOid(std::string_view oid) const {
  // Every copy lies under one of the arcs that are remapped, and only those need the variant.
  if (flavour == ProductFlavour::Alternative ||
      std::ranges::none_of(kRemappedArcs,
                           [&](std::string_view arc) { return oid.starts_with(arc); })) {
    return std::string(oid);
  }
  char variant[kOidSize];
  GetVariantString(variant);
  for (const std::string_view prefix : kRemappedArcs) {
    const std::optional<std::string> copy = FindReplacement(prefix, variant);
    if (copy && !copy->empty() && oid.starts_with(*copy))
      return std::string(prefix).append(oid.substr(copy->size()));
  }
  return std::string(oid);
}

void CPolicyOidMapper::MapOidEx(const char* oid, std::span<char> buffer, uint32_t options,
                                uint32_t* flags, QvpVariable variable) const {
  uint32_t unwanted = 0;
  uint32_t& outcome = flags != nullptr ? *flags : unwanted;
  outcome = 0;
  const auto give = [&](const CString& text) { CopyText(buffer.data(), buffer.size(), text); };

  give(oid);
  if (oid == nullptr || buffer.empty()) return;
  if (flavour == ProductFlavour::Alternative) {
    give(InAlternativeArc(oid));
    return;
  }
  if (!RemapOid(oid, buffer)) return;
  if ((options & kSkipExistenceTest) != 0) {
    outcome = kRemapped;
    return;
  }

  PolicyVariable fetched;
  if (QvpmFetchVar(session, buffer.data(), fetched) != 0) {
    give(oid);
    return;
  }
  outcome = kRemapped | kExists;
  if ((options & kCopyVariable) != 0 && variable != 0 && QvpCopy(variable, fetched.Get()) == 0) {
    outcome |= kCopied;
  }
}

std::string CPolicyOidMapper::Map(const char* oid, size_t size) const {
  char mapped[kOidSize];
  MapOidEx(oid, std::span(mapped).first(size), 0, nullptr, 0);
  return mapped;
}

int CPolicyOidMapper::CountFailure(QvmaModuleHandle module, int status) {
  if (status == 0) {
    failureCount = 0;
  } else if (++failureCount == kFailuresUntilDetection) {
    DetectProduct(module);
  }
  return status;
}

int CPolicyOidMapper::GetInt(QvmaModuleHandle module, const char* oid, int& value,
                             int defaultValue) {
  return CountFailure(module, QvpmGetInt(module, Map(oid).c_str(), value, defaultValue));
}

int CPolicyOidMapper::SetInt(QvmaModuleHandle module, const char* oid, int value) {
  return CountFailure(module, QvpmSetInt(module, Map(oid).c_str(), value));
}

int CPolicyOidMapper::GetString(QvmaModuleHandle module, const char* oid, char* buffer,
                                uint32_t size, const char* defaultText) {
  return CountFailure(module, QvpmGetStringA(module, Map(oid).c_str(), buffer, size, defaultText));
}

int CPolicyOidMapper::GetStringW(QvmaModuleHandle module, const char* oid, wchar_t* buffer,
                                 uint32_t size, const wchar_t* defaultText) {
  return CountFailure(module, QvpmGetStringW(module, Map(oid).c_str(), buffer, size, defaultText));
}

int CPolicyOidMapper::SetStringA(QvmaModuleHandle module, const char* oid, const char* text) {
  return CountFailure(module, QvpmSetStringA(module, Map(oid).c_str(), text));
}

int CPolicyOidMapper::SetStringW(QvmaModuleHandle module, const char* oid, const wchar_t* text) {
  return CountFailure(module, QvpmSetStringW(module, Map(oid).c_str(), text));
}

int CPolicyOidMapper::OpenVar(QvmaModuleHandle module, const char* oid, PolicyVariable& variable) {
  return CountFailure(module, QvpmFetchVar(module, Map(oid).c_str(), variable));
}

int CPolicyOidMapper::CreateOidVar(const char* oid, PolicyVariable& variable) const {
  return QvpCreatePolicyOID(Map(oid).c_str(), variable.Receive());
}

int CPolicyOidMapper::SetVarOid(QvpVariable variable, const char* oid) const {
  return QvpSetOID(variable, Map(oid).c_str());
}

int CPolicyOidMapper::Subscribe(QvmaModuleHandle module, const char* oid) const {
  if (flavour == ProductFlavour::Alternative) {
    PolicyVariable variable;
    const int status = CreateOidVar(oid, variable);
    return status != 0 ? status : QvpmSubscribe(module, variable.Get());
  }

  const int status = SubscribeAsGiven(module, oid);
  if (status != 0) return status;
  char remapped[kOidSize];
  uint32_t flags = 0;
  MapOidEx(oid, remapped, kSkipExistenceTest, &flags, 0);
  if ((flags & kRemapped) != 0) SubscribeAsGiven(module, remapped);
  return status;
}

const char* CPolicyOidMapper::SetBaseOid(const char* oid) {
  baseOid = Map(oid, kOidSize);
  return GetBaseOid();
}

const char* CPolicyOidMapper::SetBaseOidSettings() { return SetBaseOid(Policy::kLanguage.oid); }

const char* CPolicyOidMapper::SetBaseOidService() { return SetBaseOid(OID_AV_SERVICE); }
