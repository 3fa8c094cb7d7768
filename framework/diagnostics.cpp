#include "framework/diagnostics.h"

#include "framework/multibyte.h"
#include "framework/win32.h"

void DebugLine(std::string_view text) noexcept {
  constexpr size_t kMaxLength = 510;
  char line[kMaxLength + 2] = {};
  const std::string_view part = CutToBytes(text, kMaxLength);
  line[part.copy(line, part.size())] = '\n';
  OutputDebugStringA(line);
}
