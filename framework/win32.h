// The one way in to the Windows headers, so that every file sees the same declarations.
// The build selects those of Windows XP; what older systems lack is looked up at run time.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>

#include <commctrl.h>
