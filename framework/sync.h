// Locks and events, and the check that an object is used by the thread that owns it.
#pragma once

#include <atomic>
#include <cassert>

#include "framework/handles.h"
#include "framework/win32.h"

// Recursive. It guards a few fields, and is never held over a window call or a bus call.
class CCriticalSection {
 public:
  CCriticalSection() { InitializeCriticalSection(&section); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  ~CCriticalSection() { DeleteCriticalSection(&section); }

  void Lock() { EnterCriticalSection(&section); }
  void Unlock() { LeaveCriticalSection(&section); }

 private:
  CRITICAL_SECTION section{};
};

class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(CCriticalSection& section) : section(section) { section.Lock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { section.Unlock(); }

 private:
  CCriticalSection& section;
};

// Unnamed and at first not signalled. False when default-constructed or when it could not be made.
class Event {
 public:
  Event() = default;
  [[nodiscard]] static Event AutoReset() { return Event(FALSE); }
  [[nodiscard]] static Event ManualReset() { return Event(TRUE); }

  explicit operator bool() const { return static_cast<bool>(handle); }
  [[nodiscard]] HANDLE Get() const { return handle.Get(); }

  bool Set() const { return SetEvent(Get()) != FALSE; }
  void Reset() const { ResetEvent(Get()); }
  bool Wait(DWORD timeoutMs = INFINITE) const {
    return WaitForSingleObject(Get(), timeoutMs) == WAIT_OBJECT_0;
  }
  [[nodiscard]] bool IsSet() const { return Wait(0); }

 private:
  explicit Event(BOOL manualReset) : handle(CreateEventA(nullptr, manualReset, FALSE, nullptr)) {}

  KernelHandle handle;
};

// Names the one thread that may use an object.
class ThreadOwner {
 public:
  void Claim() { threadId = GetCurrentThreadId(); }
  void Release() { threadId = 0; }
  [[nodiscard]] bool IsCurrent() const { return threadId == GetCurrentThreadId(); }

  // While nobody has claimed the object, any thread may use it.
  void Check() const { assert(threadId == 0 || IsCurrent()); }

 private:
  std::atomic<DWORD> threadId = 0;
};
