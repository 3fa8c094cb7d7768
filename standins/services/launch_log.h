// How the stand-in tools meet a test. While the environment names a launch folder, a tool shows
// nothing: it appends its arguments to a log there, and takes its orders from files beside it.
#pragma once

#include "framework/cstring.h"

namespace standin {

constexpr char kLaunchFolderVariable[] = "QV_LAUNCH_FOLDER";

// The tools, by their file names without the extension.
constexpr char kDownloadTool[] = "updfetch";
constexpr char kProductGui[] = "qvavgui";
constexpr char kHelpViewer[] = "qvhelp";
constexpr char kViewer[] = "qvview";  // Opens reports, folders and web addresses.

// After a tool's name, its files in the launch folder.
constexpr char kLogExtension[] = ".log";        // One line for each launch.
constexpr char kExitCodeExtension[] = ".exit";  // The exit code, in decimal.
constexpr char kHoldExtension[] = ".hold";      // The tool does not end while this exists.

[[nodiscard]] bool IsUnderTest();

// Logs the launch, waits while the tool is held, and gives its exit code.
[[nodiscard]] int ReportLaunch(const char* tool, const CString& arguments);

// The whole work of a tool that only shows what it was asked for. Gives its exit code.
[[nodiscard]] int ShowLaunch(const char* tool, const char* title, const char* lead,
                             const CString& arguments);

}  // namespace standin
