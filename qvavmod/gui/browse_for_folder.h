// Lets the user pick a folder of the file system in the shell's dialog. It belongs to the thread
// that calls `Browse`, and must outlive that call.
#pragma once

#include "framework/cstring.h"
#include "framework/window.h"

class CBrowseForFolder {
 public:
  CBrowseForFolder() = default;
  CBrowseForFolder(const CBrowseForFolder&) = delete;
  CBrowseForFolder& operator=(const CBrowseForFolder&) = delete;
  virtual ~CBrowseForFolder() = default;

  void SetOwner(const Window& window) { ownerWindow = window; }
  // The text above the tree; empty stands for "Open".
  void SetTitle(const CString& text) { title = text; }
  // The tree then shows only this folder and what lies below it.
  void SetRootFolder(const CString& folder) { rootFolder = folder; }

  // Shows the dialog modally. False when no folder was chosen, or the thread was asked to stop.
  [[nodiscard]] bool Browse();

  // A character that the ANSI code page lacks is a "?" here: such a path needs `VerifyPath`.
  [[nodiscard]] const CString& GetPath() const { return resultPath; }
  // In the system's image list.
  [[nodiscard]] int GetImageIndex() const { return imageIndex; }

  // False when the dialog is not open.
  bool BringToForeground() const;

 private:
  static int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM value, LPARAM browser);

  CString resultPath;
  CString rootFolder;
  CString title;
  int imageIndex = 0;
  Window ownerWindow;
  Window dialogWindow;
};
