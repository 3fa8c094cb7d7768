// QvpmClient: typed reads and writes of one policy variable.
#include <string_view>
#include <utility>

#include "qvavmod/bus/qvpm_client.h"

namespace {

// An OID comes as dotted text or in another variable.
int AssignOid(QvpVariable variable, const char* oid) { return QvpSetOID(variable, oid); }
// The argument's type picks between this and the overload above, so the templates below can take
// an OID in either form with one body.
int AssignOid(QvpVariable variable, QvpVariable oid) { return QvpCopyOID(variable, oid); }

// The type of the buffer picks the narrow or the wide read, which lets GetString serve both.
int ReadString(QvpVariable variable, char* buffer, uint32_t size) {
  return QvpGetStringA(variable, buffer, size);
}

int ReadString(QvpVariable variable, wchar_t* buffer, uint32_t size) {
  return QvpGetStringW(variable, buffer, size);
}

// Makes a variable and lets `fill` work on it; `variable` gets it only when all went well.
template <typename Fill>
int MakeVariable(PolicyVariable& variable, Fill fill) {
  // The work is done on a separate variable, so `variable` stays as it was until `fill` has run.
  // An OID handle that belongs to `variable` itself can therefore still be copied by `fill`.
  PolicyVariable made;
  int result = QvpCreatePolicyVar(made.Receive());
  if (result == 0) result = fill(made.Get());
  // A failure empties `variable` too, so no old value is left beside the error.
  variable = result == 0 ? std::move(made) : PolicyVariable();
  return result;
}

// The OID must be in the new variable before QvpmGetValue, which is told in no other way what to
// read and leaves the value in that same variable. When the OID is refused, the module is not
// asked.
template <typename Oid>
int Fetch(QvmaModuleHandle module, Oid oid, PolicyVariable& variable) {
  return MakeVariable(variable, [&](QvpVariable made) {
    const int result = AssignOid(made, oid);
    return result != 0 ? result : QvpmGetValue(module, made);
  });
}

// `defaultValue` stands in only when the variable was fetched but does not read as an int, and the
// error is still returned. When the fetch itself fails, `value` keeps what it had.
template <typename Oid>
int GetInt(QvmaModuleHandle module, Oid oid, int& value, int defaultValue) {
  PolicyVariable variable;
  if (const int result = Fetch(module, oid, variable)) return result;
  const int result = QvpGetInt(variable.Get(), &value);
  if (result != 0) value = defaultValue;
  return result;
}

// Returns 0 when the whole text fits and 1 when it was cut or there is no room at all. With `size`
// 4, "abc" is copied whole and gives 0, while "abcd" leaves "abc" and gives 1.
template <typename Char>
int CopyString(Char* buffer, uint32_t size, const Char* text) {
  // A `size` of 0 has to stop here, because `size - 1` below would wrap round to a huge count.
  if (buffer == nullptr || size == 0) return 1;
  // A null text counts as an empty one: the buffer gets just the NUL and the result is 0.
  const auto whole = text != nullptr ? text : std::basic_string_view<Char>();
  const size_t copied = whole.copy(buffer, size - 1);
  buffer[copied] = 0;
  return copied == whole.size() ? 0 : 1;
}

template <typename Oid, typename Char>
int GetString(QvmaModuleHandle module, Oid oid, Char* buffer, uint32_t size,
              const Char* defaultText) {
  PolicyVariable variable;
  if (const int result = Fetch(module, oid, variable)) return result;
  const int result = ReadString(variable.Get(), buffer, size);
  // A text that is there but too long is not replaced by the default; the caller can try again
  // with a larger buffer.
  if (result == 0 || result == QVPM_E_BUFFER_TOO_SMALL) return result;
  // The default was written, yet the read error is returned, so the caller can tell the two apart.
  // A default that was cut gives QVPM_E_BUFFER_TOO_SMALL instead.
  return CopyString(buffer, size, defaultText) == 0 ? result : QVPM_E_BUFFER_TOO_SMALL;
}

// The OID is written into the policy variable itself, over the one it had. The const covers only
// the wrapper.
template <typename Oid>
int SetAt(QvmaModuleHandle module, const PolicyVariable& variable, Oid oid) {
  const int result = AssignOid(variable.Get(), oid);
  return result != 0 ? result : QvpmSetValue(module, variable.Get());
}

template <typename Fill>
int MakeAndSet(QvmaModuleHandle module, const char* oid, Fill fill) {
  PolicyVariable variable;
  const int result = MakeVariable(variable, fill);
  return result != 0 ? result : QvpmSetVarAtOid(module, std::move(variable), oid);
}

}  // namespace

int QvpmFetchVar(QvmaModuleHandle module, const char* oid, PolicyVariable& variable) {
  return Fetch(module, oid, variable);
}

int QvpmFetchVarByOid(QvmaModuleHandle module, QvpVariable oid, PolicyVariable& variable) {
  return Fetch(module, oid, variable);
}

int QvpmGetInt(QvmaModuleHandle module, const char* oid, int& value, int defaultValue) {
  return GetInt(module, oid, value, defaultValue);
}

int QvpmGetIntByOid(QvmaModuleHandle module, QvpVariable oid, int& value, int defaultValue) {
  return GetInt(module, oid, value, defaultValue);
}

int QvpmGetStringA(QvmaModuleHandle module, const char* oid, char* buffer, uint32_t size,
                   const char* defaultText) {
  return GetString(module, oid, buffer, size, defaultText);
}

int QvpmGetStringW(QvmaModuleHandle module, const char* oid, wchar_t* buffer, uint32_t size,
                   const wchar_t* defaultText) {
  return GetString(module, oid, buffer, size, defaultText);
}

int QvpmGetStringByOid(QvmaModuleHandle module, QvpVariable oid, char* buffer, uint32_t size,
                       const char* defaultText) {
  return GetString(module, oid, buffer, size, defaultText);
}

// There is no default here. When the fetch fails, `buffer` and `dataSize` are left alone.
int QvpmGetBinary(QvmaModuleHandle module, const char* oid, void* buffer, uint32_t size,
                  uint32_t* dataSize) {
  PolicyVariable variable;
  if (const int result = Fetch(module, oid, variable)) return result;
  return QvpGetBinary(variable.Get(), buffer, size, dataSize);
}

int QvpmCopyStringA(char* buffer, uint32_t size, const char* text) {
  return CopyString(buffer, size, text);
}

// `size` counts characters, not bytes: for a wchar_t buffer[64] it is 64.
int QvpmCopyStringW(wchar_t* buffer, uint32_t size, const wchar_t* text) {
  return CopyString(buffer, size, text);
}

int QvpmCreateIntVar(int value, PolicyVariable& variable) {
  // The int travels as its 32 bits, so -1 is stored as 0xFFFFFFFF. `record` may be a local because
  // MakeVariable runs the lambda before it returns.
  const QvpValue record = {QVP_TYPE_INT, static_cast<uint32_t>(value)};
  return MakeVariable(variable, [&](QvpVariable made) { return QvpSetValue(made, &record); });
}

// Takes the variable over from a caller that moves it in, and drops it on return even when the
// write failed. Another try needs a new variable.
int QvpmSetVarAtOid(QvmaModuleHandle module, PolicyVariable variable, const char* oid) {
  return SetAt(module, variable, oid);
}

int QvpmSetVarAtOidVar(QvmaModuleHandle module, PolicyVariable variable, QvpVariable oid) {
  return SetAt(module, variable, oid);
}

int QvpmSetInt(QvmaModuleHandle module, const char* oid, int value) {
  PolicyVariable variable;
  const int result = QvpmCreateIntVar(value, variable);
  return result != 0 ? result : QvpmSetVarAtOid(module, std::move(variable), oid);
}

int QvpmSetIntByOid(QvmaModuleHandle module, QvpVariable oid, int value) {
  PolicyVariable variable;
  const int result = QvpmCreateIntVar(value, variable);
  return result != 0 ? result : QvpmSetVarAtOidVar(module, std::move(variable), oid);
}

int QvpmSetStringA(QvmaModuleHandle module, const char* oid, const char* text) {
  return MakeAndSet(module, oid, [&](QvpVariable made) { return QvpSetStringA(made, text); });
}

int QvpmSetStringW(QvmaModuleHandle module, const char* oid, const wchar_t* text) {
  return MakeAndSet(module, oid, [&](QvpVariable made) { return QvpSetStringW(made, text); });
}

int QvpmSetBinary(QvmaModuleHandle module, const char* oid, const void* data, uint32_t size) {
  return MakeAndSet(module, oid, [&](QvpVariable made) { return QvpSetBinary(made, data, size); });
}
