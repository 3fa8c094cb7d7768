// The exports that read and write a variable's value, its table cells and its restriction.
#include <cstring>
#include <string>

#include "standins/qvpmapi/variable_store.h"

using namespace standin;

namespace {

// One byte never becomes more than one wide character, so the text's own length is room enough.
// The resize then cuts to what was written, as a double-byte character gives only one. An empty
// text converts to 0 characters and stays empty.
std::wstring Widen(const std::string& text) {
  const int size = static_cast<int>(text.size());
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size));
  return wide;
}

// Converts twice: the call with size 0 only returns the length needed, the second fills the
// string. The length is passed explicitly, so no NUL is counted or written.
std::string Narrow(std::wstring_view wide) {
  const auto convert = [&](char* buffer, size_t size) {
    return WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), buffer,
                               static_cast<int>(size), nullptr, nullptr);
  };
  std::string text(convert(nullptr, 0), '\0');
  convert(text.data(), text.size());
  return text;
}

template <typename Number>
int Give(Number number, Number* out) {
  if (out == nullptr) return QVP_E_INVALID_PARAMETER;
  *out = number;
  return 0;
}

// The size is checked before the pointer, so a null buffer of size 0 gets QVP_E_BUFFER_TOO_SMALL
// when there is data. Empty data needs no buffer at all. On an error nothing is copied.
int CopyBytes(std::string_view bytes, void* buffer, uint32_t size) {
  if (bytes.size() > size) return QVP_E_BUFFER_TOO_SMALL;
  if (buffer == nullptr && !bytes.empty()) return QVP_E_INVALID_PARAMETER;
  std::ranges::copy(bytes, static_cast<char*>(buffer));
  return 0;
}

// The type is checked first, so a wrong type is reported even when the output pointer is null.
int ReadInt(const PolicyValue& value, int* number) {
  return value.type == QVP_TYPE_INT ? Give(value.number, number) : QVP_E_WRONG_TYPE;
}

// The buffer must have room for the NUL too: "abc" needs a size of 4, and 3 is too small.
int ReadText(const PolicyValue& value, char* buffer, uint32_t size) {
  return value.type == QVP_TYPE_STRING ? CopyText(value.bytes, buffer, size) : QVP_E_WRONG_TYPE;
}

// Runs `use` on the value as a QvpValue and the bytes that follow it.
template <typename Use>
int WithValueRecord(const PolicyValue& value, Use use) {
  // Tables have no flat record, and an unset value has nothing to put in one.
  if (value.type == QVP_TYPE_NONE || value.type == QVP_TYPE_TABLE) return QVP_E_WRONG_TYPE;
  // For a number the bytes are empty, so its record is the head alone, with the number in the
  // head's second field.
  std::string record = value.bytes;
  // The NUL is added before the size is taken, so it counts: "abc" gives a head that says 4,
  // followed by 4 bytes.
  if (value.type == QVP_TYPE_STRING) record += '\0';
  const QvpValue head = {value.type, value.type == QVP_TYPE_INT
                                         ? static_cast<uint32_t>(value.number)
                                         : static_cast<uint32_t>(record.size())};
  // The head goes in last because its size field covers only the bytes after it, not itself.
  record.insert(0, reinterpret_cast<const char*>(&head), sizeof head);
  // The record is a local, so `use` must copy what it wants to keep.
  return use(record);
}

// Builds the same record as ReadRecord, so the size told here is exactly the one that ReadRecord
// asks for.
int ReadRecordSize(const PolicyValue& value, uint32_t* size) {
  return WithValueRecord(
      value, [&](const std::string& record) { return Give<uint32_t>(record.size(), size); });
}

int ReadRecord(const PolicyValue& value, void* buffer, uint32_t size) {
  return WithValueRecord(
      value, [&](const std::string& record) { return CopyBytes(record, buffer, size); });
}

// The signed size keeps the comparison signed, and a negative index is refused before it could
// turn into a huge unsigned one.
template <typename Container>
bool HasIndex(const Container& container, int index) {
  return index >= 0 && index < std::ssize(container);
}

template <typename Use>
int WithCell(PolicyValue& table, int row, int column, Use use) {
  if (table.type != QVP_TYPE_TABLE) return QVP_E_WRONG_TYPE;
  // The row must be checked first, since the column check already looks into that row.
  if (!HasIndex(table.rows, row) || !HasIndex(table.rows[row], column)) return QVP_E_OUT_OF_RANGE;
  return use(table.rows[row][column]);
}

template <typename Use>
int WithChoice(const PolicyEntry& entry, int index, Use use) {
  if (!entry.restriction) return QVP_E_NO_RESTRICTION;
  if (!HasIndex(entry.restriction->choices, index)) return QVP_E_OUT_OF_RANGE;
  return use(entry.restriction->choices[index]);
}

// Replaces the value as a whole, so a number, or even a table with all its rows, becomes a text.
// On null the old value stays.
int WriteText(PolicyValue& value, const char* text) {
  if (text == nullptr) return QVP_E_INVALID_PARAMETER;
  value = PolicyValue::Text(text);
  return 0;
}

int WriteBinary(PolicyValue& value, const void* data, uint32_t size) {
  if (data == nullptr && size != 0) return QVP_E_INVALID_PARAMETER;
  // With size 0 the pointer may be null, and a string must not be built from that.
  value = PolicyValue::Binary(size != 0 ? std::string(static_cast<const char*>(data), size) : "");
  return 0;
}

}  // namespace

int QvpGetInt(QvpVariable variable, int* value) {
  return WithVariable(variable, [&](PolicyEntry& entry) { return ReadInt(entry.value, value); });
}

int QvpGetStringA(QvpVariable variable, char* buffer, uint32_t size) {
  return WithVariable(variable,
                      [&](PolicyEntry& entry) { return ReadText(entry.value, buffer, size); });
}

int QvpGetStringW(QvpVariable variable, wchar_t* buffer, uint32_t size) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    if (entry.value.type != QVP_TYPE_STRING) return QVP_E_WRONG_TYPE;
    return CopyText(Widen(entry.value.bytes), buffer, size);
  });
}

int QvpGetBinary(QvpVariable variable, void* buffer, uint32_t size, uint32_t* dataSize) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    if (entry.value.type != QVP_TYPE_BINARY) return QVP_E_WRONG_TYPE;
    // Stored before the copy is tried, so a call that ends in QVP_E_BUFFER_TOO_SMALL still tells
    // the size needed.
    if (dataSize != nullptr) *dataSize = entry.value.bytes.size();
    return CopyBytes(entry.value.bytes, buffer, size);
  });
}

int QvpGetValueSize(QvpVariable variable, uint32_t* size) {
  return WithVariable(variable,
                      [&](PolicyEntry& entry) { return ReadRecordSize(entry.value, size); });
}

int QvpGetValue(QvpVariable variable, void* buffer, uint32_t size) {
  return WithVariable(variable,
                      [&](PolicyEntry& entry) { return ReadRecord(entry.value, buffer, size); });
}

int QvpSetValue(QvpVariable variable, const QvpValue* value) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    if (value == nullptr) return QVP_E_INVALID_PARAMETER;
    // The data of a text or binary value starts right behind the head, in the layout that
    // QvpGetValue writes.
    const char* const bytes = reinterpret_cast<const char*>(value + 1);
    switch (value->type) {
      case QVP_TYPE_INT: entry.value = PolicyValue::Int(static_cast<int>(value->value)); return 0;
      // Here the second field is a byte count, which bounds the read even if the text has no NUL.
      // Going through c_str() then cuts at the first NUL, so a record of "abc" with size 4 comes
      // back as "abc" without the counted NUL.
      case QVP_TYPE_STRING: return WriteText(entry.value, std::string(bytes, value->value).c_str());
      case QVP_TYPE_BINARY: return WriteBinary(entry.value, bytes, value->value);
      default: return QVP_E_WRONG_TYPE;
    }
  });
}

int QvpSetStringA(QvpVariable variable, const char* text) {
  return WithVariable(variable, [&](PolicyEntry& entry) { return WriteText(entry.value, text); });
}

int QvpSetStringW(QvpVariable variable, const wchar_t* text) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    // Null must be caught before Narrow, whose string view would look for the NUL through the
    // pointer.
    return text != nullptr ? WriteText(entry.value, Narrow(text).c_str()) : QVP_E_INVALID_PARAMETER;
  });
}

int QvpSetBinary(QvpVariable variable, const void* data, uint32_t size) {
  return WithVariable(variable,
                      [&](PolicyEntry& entry) { return WriteBinary(entry.value, data, size); });
}

int QvpGetTableDimensions(QvpVariable variable, int* rows, int* columns) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    if (entry.value.type != QVP_TYPE_TABLE) return QVP_E_WRONG_TYPE;
    // Both outputs are required, so the caller never gets one dimension without the other.
    if (rows == nullptr || columns == nullptr) return QVP_E_INVALID_PARAMETER;
    *rows = static_cast<int>(entry.value.rows.size());
    *columns = static_cast<int>(entry.value.columns);
    return 0;
  });
}

int QvpGetCellInt(QvpVariable variable, int row, int column, int* value) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    return WithCell(entry.value, row, column, [&](auto& cell) { return ReadInt(cell, value); });
  });
}

int QvpGetCellStringA(QvpVariable variable, int row, int column, char* buffer, uint32_t size) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    return WithCell(entry.value, row, column,
                    [&](auto& cell) { return ReadText(cell, buffer, size); });
  });
}

int QvpInsertRow(QvpVariable variable, int row) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    PolicyValue& table = entry.value;
    // A row without columns would have no cells, and PackageReader refuses a package with such
    // rows.
    if (table.type != QVP_TYPE_TABLE || table.columns == 0) return QVP_E_WRONG_TYPE;
    // The row may equal the number of rows, which appends: a table of 2 rows accepts 0, 1 and 2.
    if (row < 0 || row > std::ssize(table.rows)) return QVP_E_OUT_OF_RANGE;
    // The new row gets one empty text per column, which keeps every row as wide as the table says.
    table.rows.emplace(table.rows.begin() + row, table.columns, PolicyValue::Text(""));
    return 0;
  });
}

int QvpSetCellStringA(QvpVariable variable, int row, int column, const char* text) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    // The cell becomes a text whatever type it had, so QvpGetCellInt on it then gives
    // QVP_E_WRONG_TYPE.
    return WithCell(entry.value, row, column, [&](auto& cell) { return WriteText(cell, text); });
  });
}

// A restriction's handle is that of its variable.
int QvpGetRestriction(QvpVariable variable, uint32_t* word, QvpRestriction* restriction) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    if (!entry.restriction) return QVP_E_NO_RESTRICTION;
    // Both outputs are optional, so a caller can pass null for both just to learn whether there is
    // a restriction.
    if (word != nullptr) *word = entry.restriction->word;
    if (restriction != nullptr) *restriction = variable;
    return 0;
  });
}

int QvpGetNumChoices(QvpRestriction restriction) {
  return WithVariable(restriction, [&](PolicyEntry& entry) {
    if (!entry.restriction) return QVP_E_NO_RESTRICTION;
    // The count is the return value itself, so 0 here means a restriction that lists no choices.
    return static_cast<int>(entry.restriction->choices.size());
  });
}

int QvpGetChoiceSize(QvpRestriction restriction, int index, uint32_t* size) {
  return WithVariable(restriction, [&](PolicyEntry& entry) {
    return WithChoice(entry, index, [&](auto& choice) { return ReadRecordSize(choice, size); });
  });
}

int QvpGetChoice(QvpRestriction restriction, int index, void* buffer, uint32_t size) {
  return WithVariable(restriction, [&](PolicyEntry& entry) {
    // A choice is read as the same kind of record as a variable's value, so a choice that is a
    // table gives QVP_E_WRONG_TYPE.
    return WithChoice(entry, index, [&](auto& choice) { return ReadRecord(choice, buffer, size); });
  });
}
