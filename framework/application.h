// The application object, of which a module has one, and a thread that runs a message loop.
#pragma once

#include <memory>
#include <vector>

#include "framework/message_map.h"
#include "framework/worker_thread.h"

constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  // Offers a command to the application object's message map, on the calling thread.
  static void SendCommand(UINT id);

  // The module's file name without its extension.
  [[nodiscard]] static CString GetAppName();

  // For the library's load and unload.
  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }

 protected:
  void OnHelp() { ShowHelp(); }
  virtual void ShowHelp() = 0;
};

// Its owner stops and joins it before deleting it.
class CWinThread : public CCmdTarget {
 public:
  [[nodiscard]] bool CreateThread();

  // As in `WorkerThread`.
  void RequestStop() { thread.RequestStop(); }
  [[nodiscard]] bool Stop(DWORD timeoutMs) { return thread.Stop(timeoutMs); }

  // Deletes the object when the thread is back in its outermost loop, so that none of the object's
  // code, and no pointer to it, is on the stack. Only this thread may call it.
  void DeleteLater(std::shared_ptr<void> object);

 protected:
  // On the new thread, before and after its loop. False skips the loop, but not `ExitInstance`.
  virtual bool InitInstance() = 0;
  virtual int ExitInstance() { return 0; }

 private:
  void Run();
  void DeleteRetired();

  ThreadOwner owner;
  std::vector<std::shared_ptr<void>> retired;
  WorkerThread thread;
};
