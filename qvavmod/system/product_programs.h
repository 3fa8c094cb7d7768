// Starting the product's own programs. When their folder is unknown nothing is started. Any thread.
#pragma once

#include "framework/cstring.h"
#include "framework/win32.h"

constexpr char kHelpViewer[] = "qvhelp.exe";

// The shell's result, of which 32 or less is a failure; 0 when the GUI folder is unknown.
INT_PTR ShellOpenGuiFile(const CString& fileName, const CString& parameters);

// `arguments` is the whole command line. `wait` waits until the program is ready for input.
bool LaunchGuiExecutable(const CString& fileName, const CString& arguments, bool hidden, bool wait);

bool LaunchPostInstall();

// Opens the help viewer that lies beside this module.
void LaunchHelp(const CString& firstParameter, const CString& secondParameter);
