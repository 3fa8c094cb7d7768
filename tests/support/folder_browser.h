// Working the shell's folder dialog, which another thread of this process shows.
#pragma once

#include <string>

namespace test {

// Waits for the dialog, selects the folder and presses OK.
void PickFolder(const std::wstring& path);

}  // namespace test
