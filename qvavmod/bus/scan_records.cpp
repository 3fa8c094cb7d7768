#include "qvavmod/bus/scan_records.h"

#include <algorithm>
#include <cstring>
#include <string>

uint32_t RawBlock::Get(Word word) const {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[static_cast<size_t>(word)], sizeof value);
  return value;
}

void RawBlock::Set(Word word, uint32_t value) {
  std::memcpy(&bytes[static_cast<size_t>(word)], &value, sizeof value);
}

CString RawBlock::Get(Field field) const {
  const auto rest = std::span(bytes).subspan(static_cast<size_t>(field));
  return std::string(rest.begin(), std::ranges::find(rest, 0));
}
