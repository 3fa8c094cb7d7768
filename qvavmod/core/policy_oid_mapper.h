// Turns the OID that the code names into the one that holds the value on this installation: the
// alternative product flavour has an arc of its own, and a variant of the standard one may have
// sub-trees. Any thread may use it, but for the base OID; mapping may wait for the policy manager.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "qvavmod/bus/policy_variable.h"
#include "sdk/qvma32.h"

enum class ProductFlavour : uint32_t { Standard = 0, Alternative = 1 };

class CPolicyOidMapper {
 public:
  // Room for a variant string or a remapped OID.
  static constexpr size_t kOidSize = 128;

  // The options of `MapOidEx`.
  static constexpr uint32_t kSkipExistenceTest = 0x1;
  static constexpr uint32_t kCopyVariable = 0x4;
  // Its flags.
  static constexpr uint32_t kRemapped = 0x1;
  static constexpr uint32_t kExists = 0x2;
  static constexpr uint32_t kCopied = 0x4;

  void DetectProduct(QvmaModuleHandle module);
  [[nodiscard]] ProductFlavour GetFlavour() const { return flavour; }

  // The arc of the product variant, or "1" for none. Returns the last policy status.
  int GetVariantString(std::span<char> buffer) const;
  int CompareVariantString(std::span<char> buffer, std::string_view expected, bool& differs) const;

  // True when the remap table gives a new OID and it fits. Else the buffer stays as it was.
  bool RemapOid(std::string_view oid, std::span<char> buffer) const;
  // The other way: the OID that the code names for `oid`, when that lies in the variant's copy of
  // a sub-tree; else `oid` itself. May wait for the policy manager.
  [[nodiscard]] std::string UnmapOid(std::string_view oid) const;
  // `flags` may be null and `variable` 0.
  void MapOidEx(const char* oid, std::span<char> buffer, uint32_t options, uint32_t* flags,
                QvpVariable variable) const;

  // The requests of qvpm_client.h at the mapped OID. Thirty failures in a row detect the product
  // again.

  int GetInt(QvmaModuleHandle module, const char* oid, int& value, int defaultValue);
  int SetInt(QvmaModuleHandle module, const char* oid, int value);
  int GetString(QvmaModuleHandle module, const char* oid, char* buffer, uint32_t size,
                const char* defaultText);
  int GetStringW(QvmaModuleHandle module, const char* oid, wchar_t* buffer, uint32_t size,
                 const wchar_t* defaultText);
  int SetStringA(QvmaModuleHandle module, const char* oid, const char* text);
  int SetStringW(QvmaModuleHandle module, const char* oid, const wchar_t* text);
  [[nodiscard]] int OpenVar(QvmaModuleHandle module, const char* oid, PolicyVariable& variable);
  int CountFailure(QvmaModuleHandle module, int status);

  [[nodiscard]] int CreateOidVar(const char* oid, PolicyVariable& variable) const;
  [[nodiscard]] int SetVarOid(QvpVariable variable, const char* oid) const;

  // The standard flavour watches the remapped OID too, where a value may yet appear.
  int Subscribe(QvmaModuleHandle module, const char* oid) const;

  // One thread at a time. A result is valid until the base OID is set again.

  const char* SetBaseOid(const char* oid);
  const char* SetBaseOidSettings();
  const char* SetBaseOidService();
  const char* SetBaseOidText(const char* oid) { return SetBaseOid(oid); }
  [[nodiscard]] const char* GetBaseOid() const { return baseOid.c_str(); }

 private:
  // Requests have room for one character less than the base OID.
  [[nodiscard]] std::string Map(const char* oid, size_t size = kOidSize - 1) const;

  std::atomic<ProductFlavour> flavour = ProductFlavour::Standard;
  std::atomic<QvmaModuleHandle> session = 0;
  std::atomic<int> failureCount = 0;
  std::string baseOid;
};
