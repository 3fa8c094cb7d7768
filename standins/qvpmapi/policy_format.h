// Policy variables as plain values, and their packed forms on the bus. The stand-in policy API and
// the stand-in policy manager share this header, so the manager needs no variable handles.
//
// All numbers are little-endian:
//   packed OID     u16 n, n u32 arcs
//   value          u32 type, then an i32; or a u32 size and the bytes; or u32 columns, u32 rows
//                  and the cells row by row, each a value
//   get package    packed OID, value, u32 restricted, then if so u32 word, u32 n, n values
//   set package    packed OID, value
//   group package  u32 n, n set packages
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/qvpmapi.h"

namespace standin {

struct PolicyValue {
  uint32_t type = QVP_TYPE_NONE;
  int number = 0;
  std::string bytes;  // A text without its NUL, or binary data.
  uint32_t columns = 0;
  std::vector<std::vector<PolicyValue>> rows;  // Each has `columns` cells; none is a table.

  static PolicyValue Int(int number) { return {QVP_TYPE_INT, number, {}, 0, {}}; }
  static PolicyValue Text(std::string text) { return {QVP_TYPE_STRING, 0, std::move(text), 0, {}}; }
  static PolicyValue Binary(std::string data) {
    return {QVP_TYPE_BINARY, 0, std::move(data), 0, {}};
  }
  static PolicyValue Table(uint32_t columns, std::vector<std::vector<PolicyValue>> rows = {}) {
    for (auto& row : rows) row.resize(columns);
    return {QVP_TYPE_TABLE, 0, {}, columns, std::move(rows)};
  }

  bool operator==(const PolicyValue&) const = default;
};

struct PolicyRestriction {
  uint32_t word = 0;  // Bit 0 hides the setting, bit 1 locks it.
  std::vector<PolicyValue> choices;

  bool operator==(const PolicyRestriction&) const = default;
};

struct PolicyEntry {
  std::string oid;  // Dotted.
  PolicyValue value;
  std::optional<PolicyRestriction> restriction;  // Without one, QvpGetRestriction fails.

  bool operator==(const PolicyEntry&) const = default;
};

// The arcs of a dotted OID, none for an empty text; nothing when the text is no OID.
inline std::optional<std::vector<uint32_t>> ParseOid(std::string_view oid) {
  std::vector<uint32_t> arcs;
  const char* const end = oid.data() + oid.size();
  for (const char* next = oid.data(); next != end;) {
    if (!arcs.empty() && *next++ != '.') return std::nullopt;
    const auto parsed = std::from_chars(next, end, arcs.emplace_back());
    if (parsed.ec != std::errc() || arcs.size() > UINT16_MAX) return std::nullopt;
    next = parsed.ptr;
  }
  return arcs;
}

class PackageWriter {
 public:
  template <typename Number>
  void Put(Number number) {
    for (size_t i = 0; i < sizeof number; ++i) {
      bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
    }
  }

  // A text that is no OID is packed as the empty one.
  void PutOid(std::string_view oid) {
    const std::vector<uint32_t> arcs = ParseOid(oid).value_or(std::vector<uint32_t>());
    Put(static_cast<uint16_t>(arcs.size()));
    for (const uint32_t arc : arcs) Put(arc);
  }

  void PutValue(const PolicyValue& value) {
    PutCell(value);
    if (value.type != QVP_TYPE_TABLE) return;
    Put(value.columns);
    Put<uint32_t>(value.rows.size());
    for (const auto& row : value.rows) {
      for (const PolicyValue& cell : row) PutCell(cell);
    }
  }

  void PutSetPackage(const PolicyEntry& entry) {
    PutOid(entry.oid);
    PutValue(entry.value);
  }

  std::vector<uint8_t> bytes;

 private:
  void PutCell(const PolicyValue& value) {
    Put(value.type);
    if (value.type == QVP_TYPE_INT) Put(static_cast<uint32_t>(value.number));
    if (value.type == QVP_TYPE_STRING || value.type == QVP_TYPE_BINARY) {
      Put<uint32_t>(value.bytes.size());
      for (const char byte : value.bytes) Put(static_cast<uint8_t>(byte));
    }
  }
};

// After the first read that does not fit, every read gives zeros and Finish gives nothing.
class PackageReader {
 public:
  explicit PackageReader(std::span<const uint8_t> data) : rest(data) {}

  template <typename Number>
  Number Get() {
    Number number = 0;
    const auto taken = Take(sizeof number);
    if (!taken.empty()) std::memcpy(&number, taken.data(), sizeof number);
    return number;
  }

  std::string GetOid() {
    std::string oid;
    for (auto left = Get<uint16_t>(); left > 0 && ok; --left) {
      oid += (oid.empty() ? "" : ".") + std::to_string(Get<uint32_t>());
    }
    return oid;
  }

  PolicyValue GetValue() {
    PolicyValue value = GetCell();
    if (value.type != QVP_TYPE_TABLE) return value;
    value.columns = Get<uint32_t>();
    for (auto left = Get<uint32_t>(); left > 0 && ok; --left) {
      auto& row = value.rows.emplace_back();
      while (row.size() < value.columns && ok) row.push_back(GetCell());
      if (row.empty()) ok = false;  // Rows that take no bytes could be claimed without end.
    }
    return value;
  }

  std::vector<PolicyValue> GetValues() {
    std::vector<PolicyValue> values;
    for (auto left = Get<uint32_t>(); left > 0 && ok; --left) values.push_back(GetValue());
    return values;
  }

  PolicyEntry GetSetPackage() { return {GetOid(), GetValue(), std::nullopt}; }

  bool Ok() const { return ok; }

  // The result, if everything fitted and nothing is left over.
  template <typename Result>
  std::optional<Result> Finish(Result result) const {
    if (!ok || !rest.empty()) return std::nullopt;
    return result;
  }

 private:
  std::span<const uint8_t> Take(size_t size) {
    ok = ok && size <= rest.size();
    if (!ok) return {};
    const auto taken = rest.first(size);
    rest = rest.subspan(size);
    return taken;
  }

  PolicyValue GetCell() {
    PolicyValue value;
    value.type = Get<uint32_t>();
    if (value.type == QVP_TYPE_INT) {
      value.number = Get<int>();
    } else if (value.type == QVP_TYPE_STRING || value.type == QVP_TYPE_BINARY) {
      const auto taken = Take(Get<uint32_t>());
      value.bytes.assign(taken.begin(), taken.end());
    } else if (value.type != QVP_TYPE_NONE && value.type != QVP_TYPE_TABLE) {
      ok = false;
    }
    return value;
  }

  std::span<const uint8_t> rest;
  bool ok = true;
};

// The data of a get, subscribe or query-OID request; also the answer to the last of them, and the
// tail of a change record.
inline std::vector<uint8_t> PackOid(std::string_view oid) {
  PackageWriter writer;
  writer.PutOid(oid);
  return writer.bytes;
}

inline std::optional<std::string> UnpackOid(std::span<const uint8_t> data) {
  PackageReader reader(data);
  return reader.Finish(reader.GetOid());
}

// What follows the status in the answer to a get request.
inline std::vector<uint8_t> PackGetPackage(const PolicyEntry& entry) {
  PackageWriter writer;
  writer.PutSetPackage(entry);
  writer.Put<uint32_t>(entry.restriction ? 1 : 0);
  if (entry.restriction) {
    writer.Put(entry.restriction->word);
    writer.Put<uint32_t>(entry.restriction->choices.size());
    for (const PolicyValue& choice : entry.restriction->choices) writer.PutValue(choice);
  }
  return writer.bytes;
}

inline std::optional<PolicyEntry> UnpackGetPackage(std::span<const uint8_t> data) {
  PackageReader reader(data);
  PolicyEntry entry = reader.GetSetPackage();
  if (reader.Get<uint32_t>() != 0) {
    entry.restriction = PolicyRestriction{reader.Get<uint32_t>(), reader.GetValues()};
  }
  return reader.Finish(std::move(entry));
}

// A set request carries no restriction: only the manager decides those.
inline std::optional<PolicyEntry> UnpackSetPackage(std::span<const uint8_t> data) {
  PackageReader reader(data);
  return reader.Finish(reader.GetSetPackage());
}

inline std::optional<std::vector<PolicyEntry>> UnpackGroupSetPackage(
    std::span<const uint8_t> data) {
  PackageReader reader(data);
  std::vector<PolicyEntry> entries;
  for (auto left = reader.Get<uint32_t>(); left > 0 && reader.Ok(); --left) {
    entries.push_back(reader.GetSetPackage());
  }
  return reader.Finish(std::move(entries));
}

}  // namespace standin
