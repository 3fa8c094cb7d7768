// Walking text in the system's ANSI code page, where a character may take two bytes and the second
// of them may look like a backslash or a letter. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

[[nodiscard]] bool IsLeadByte(char byte);

// The bytes, 1 or 2, of the character that starts at `offset`.
[[nodiscard]] size_t CharacterSize(std::string_view text, size_t offset);

// The longest start of `text` that has at most `maxBytes` bytes and ends on a whole character.
[[nodiscard]] std::string_view CutToBytes(std::string_view text, size_t maxBytes);

// Copies as many whole characters as fit together with the NUL, and tells whether all did.
// A null or empty buffer is left alone.
bool CopyText(char* buffer, size_t size, std::string_view text);

[[nodiscard]] std::wstring ToWide(std::string_view text);
