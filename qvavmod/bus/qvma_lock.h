// The recursive lock of a bus module. Any thread may take it.
#pragma once

#include "framework/win32.h"

class QvmaLock {
 public:
  QvmaLock() = default;
  QvmaLock(const QvmaLock&) = delete;
  QvmaLock& operator=(const QvmaLock&) = delete;
  ~QvmaLock() { Delete(); }

  // Call this before a second thread can reach the lock.
  void Init() {
    if (initialised) return;
    InitializeCriticalSection(&section);
    initialised = true;
  }

  void Delete() {
    if (!initialised) return;
    initialised = false;
    DeleteCriticalSection(&section);
  }

  void Lock() {
    Init();
    EnterCriticalSection(&section);
  }

  void Unlock() { LeaveCriticalSection(&section); }

 private:
  CRITICAL_SECTION section{};
  bool initialised = false;
};

class QvmaScopedLock {
 public:
  explicit QvmaScopedLock(QvmaLock& lock) : lock(lock) { lock.Lock(); }
  QvmaScopedLock(const QvmaScopedLock&) = delete;
  QvmaScopedLock& operator=(const QvmaScopedLock&) = delete;
  ~QvmaScopedLock() { lock.Unlock(); }

 private:
  QvmaLock& lock;
};
