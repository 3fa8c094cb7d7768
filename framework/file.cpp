#include "framework/file.h"

#include "framework/handles.h"

std::optional<std::string> ReadFileContents(const CString& path) {
  constexpr DWORD kMaxFileBytes = 64 * 1024 * 1024;
  const KernelHandle file(CreateFileA(path.GetString(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD sizeHigh = 0;
  const DWORD size = file ? GetFileSize(file.Get(), &sizeHigh) : INVALID_FILE_SIZE;
  if (size > kMaxFileBytes || sizeHigh != 0) return std::nullopt;
  std::string contents(size, '\0');
  DWORD count = 0;
  if (ReadFile(file.Get(), contents.data(), size, &count, nullptr) == FALSE) return std::nullopt;
  contents.resize(count);
  return contents;
}

bool WriteFileContents(const CString& path, std::string_view contents) {
  const KernelHandle file(CreateFileA(path.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD count = 0;
  return file &&
         WriteFile(file.Get(), contents.data(), contents.size(), &count, nullptr) != FALSE &&
         count == contents.size();
}
