/*
 * A patched import sends a module's ShellExecuteExA calls to Record, which adds them under a lock
 * to one list for the whole process; a new spy empties it.
 */
#include "tests/support/shell_spy.h"

#include <shellapi.h>

#include "framework/sync.h"

namespace test {
namespace {

CCriticalSection requestsLock;
std::vector<ShellRequest> requests;

BOOL WINAPI Record(SHELLEXECUTEINFOA* request) {
  const ScopedLock lock(requestsLock);
  requests.push_back(
      {request->lpVerb, request->lpFile, request->lpParameters, request->nShow, request->hwnd});
  // The caller is told that the launch succeeded.
  return TRUE;
}

}  // namespace

ShellSpy::ShellSpy(HMODULE module) : patch("ShellExecuteExA", Record, module) {
  const ScopedLock lock(requestsLock);
  requests.clear();
}

std::vector<ShellRequest> ShellSpy::Requests() const {
  const ScopedLock lock(requestsLock);
  return requests;
}

}  // namespace test
