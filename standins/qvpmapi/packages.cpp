// The exports that pack variables for the policy manager and unpack its answers.
#include <cstring>
#include <span>

#include "standins/qvpmapi/variable_store.h"

using namespace standin;

namespace {

// A null pointer gives an empty span whatever size is claimed, so the unpacking code reports bad
// data instead of reading through it.
std::span<const uint8_t> AsBytes(const void* data, uint32_t size) {
  return {static_cast<const uint8_t*>(data), data != nullptr ? size : 0};
}

uint32_t PackedOidSize(const void* packedOid) {
  if (packedOid == nullptr) return 0;
  uint16_t arcs = 0;
  std::memcpy(&arcs, packedOid, sizeof arcs);
  return sizeof arcs + arcs * sizeof(uint32_t);
}

int SetOid(PolicyEntry& entry, std::span<const uint8_t> packedOid) {
  // The entry changes only after the whole buffer has unpacked, so bad data or leftover bytes
  // leave the old OID in place.
  const std::optional<std::string> oid = UnpackOid(packedOid);
  if (!oid) return QVP_E_BAD_DATA;
  entry.oid = *oid;
  return 0;
}

// Adds the set packages of the variables to the writer, and gives the whole to the caller.
int GivePackage(PackageWriter writer, std::span<const QvpVariable> variables, void** data,
                uint32_t* size) {
  if (data == nullptr || size == nullptr) return QVP_E_INVALID_PARAMETER;
  // The first unknown handle or missing OID ends the whole call. Until the loop is through,
  // nothing is stored and neither output is written.
  for (const QvpVariable handle : variables) {
    const Variable* variable = store.Find(handle);
    if (variable == nullptr) return QVP_E_INVALID_PARAMETER;
    if (variable->entry.oid.empty()) return QVP_E_NO_OID;
    writer.PutSetPackage(variable->entry);
  }
  // Moving a vector hands over its buffer, so the address taken here still points to the bytes
  // once the map owns them, and serves as the key by which QchFreeMemory finds them.
  void* const package = writer.bytes.data();
  *size = store.packages.emplace(package, std::move(writer.bytes)).first->second.size();
  *data = package;
  return 0;
}

}  // namespace

int QchGetPackedOID(QvpVariable variable, const void** packedOid) {
  return WithStore([&] {
    Variable* found = store.Find(variable);
    if (found == nullptr || packedOid == nullptr) return QVP_E_INVALID_PARAMETER;
    // What was given out before stays valid for as long as the OID is the same.
    if (auto packed = PackOid(found->entry.oid); packed != found->packedOid) {
      // The new buffer replaces the old one, so a pointer handed out earlier dies when the OID
      // changes, as it does when the variable is closed.
      found->packedOid = std::move(packed);
    }
    *packedOid = found->packedOid.data();
    // Without an OID the caller still gets a pointer, to a packed OID of zero arcs, along with the
    // error.
    return found->entry.oid.empty() ? QVP_E_NO_OID : 0;
  });
}

uint32_t QchGetPackedOIDSize(const void* packedOid) { return PackedOidSize(packedOid); }

int QchSetOidFromPackedData(QvpVariable variable, const void* data) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    return SetOid(entry, AsBytes(data, PackedOidSize(data)));
  });
}

int QchSetOidFromBuffer(QvpVariable variable, const void* buffer, uint32_t size) {
  return WithVariable(variable,
                      [&](PolicyEntry& entry) { return SetOid(entry, AsBytes(buffer, size)); });
}

int QchUnpackPolicyGetPackage(QvpVariable variable, const void* data, uint32_t size) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    std::optional<PolicyEntry> unpacked = UnpackGetPackage(AsBytes(data, size));
    if (!unpacked) return QVP_E_BAD_DATA;
    // OID, value and restriction are all replaced together, and only by a package that unpacked
    // completely.
    entry = std::move(*unpacked);
    return 0;
  });
}

int QchCreatePolicySetPackage(QvpVariable variable, void** data, uint32_t* size) {
  return WithStore([&] { return GivePackage({}, {&variable, 1}, data, size); });
}

int QchCreatePolicyGroupSetPackage(const QvpVariable* variables, uint32_t count, void** data,
                                   uint32_t* size) {
  return WithStore([&] {
    if (variables == nullptr && count != 0) return QVP_E_INVALID_PARAMETER;
    PackageWriter writer;
    // The count leads the group package, which is what sets it apart from a single set package. A
    // count of 0 gives just these four bytes.
    writer.Put(count);
    return GivePackage(std::move(writer), {variables, count}, data, size);
  });
}

int QchFreeMemory(void* data) {
  const ScopedLock guard(store.lock);
  // Erasing the map entry frees the bytes. An address that was never given out, or was freed
  // before, is not a key and gives the error.
  return store.packages.erase(data) != 0 ? 0 : QVP_E_INVALID_PARAMETER;
}
