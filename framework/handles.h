// One owning type for each kind of handle.
#pragma once

#include <type_traits>
#include <utility>

#include "framework/win32.h"

// Empty is always the zero value: INVALID_HANDLE_VALUE is taken in as empty.
template <typename Raw, auto Close>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Raw raw) { Reset(raw); }
  UniqueHandle(UniqueHandle&& other) noexcept : raw(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  [[nodiscard]] Raw Get() const { return raw; }
  explicit operator bool() const { return raw != Raw{}; }

  // For a call that gives its handle through an out-argument.
  [[nodiscard]] Raw* Receive() {
    Reset();
    return &raw;
  }

  Raw Release() { return std::exchange(raw, Raw{}); }

  void Reset(Raw replacement = {}) {
    if constexpr (std::is_same_v<Raw, HANDLE>) {
      if (replacement == INVALID_HANDLE_VALUE) replacement = nullptr;
    }
    if (const Raw old = std::exchange(raw, replacement); old != Raw{}) Close(old);
  }

 private:
  Raw raw{};
};

using KernelHandle = UniqueHandle<HANDLE, CloseHandle>;
using FindHandle = UniqueHandle<HANDLE, FindClose>;
using RegistryKey = UniqueHandle<HKEY, RegCloseKey>;
using LibraryHandle = UniqueHandle<HMODULE, FreeLibrary>;
using MenuHandle = UniqueHandle<HMENU, DestroyMenu>;
