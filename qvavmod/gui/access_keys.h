// The access keys of menu entries and button texts: the character after a single "&", where "&&"
// stands for an ampersand itself. Texts are ANSI, in the system's code page. Any thread.
#pragma once

#include <span>

#include "framework/cstring.h"

// Gives each text of one menu that has no access key the first of its letters and digits that no
// text of the menu has as its key yet, in order. A text that has a key keeps it; one without a free
// letter is left as it is.
void AddAccessKeys(std::span<CString> texts);

// The text as a label that takes "&" literally shows it: without its marker, and with "&&" as "&".
[[nodiscard]] CString WithoutAccessKey(const CString& text);
