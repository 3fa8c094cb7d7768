// The plug-in interface: what a module exports so that the management console can drive it. The
// names are undecorated. The console calls them on its own thread.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// QVMPI_Initialize could not create the plug-in.
#define QVMPI_E_CANNOT_CREATE (-2)

// The number of words that QVMPI_GetVersion fills.
#define QVMPI_VERSION_WORDS 3

// Carries out the item actions prepared in an action context, or cancels them. Ordinal 1.
int __cdecl DWCallback(void* context, int cancel);

// Fills the title and status text of the statistics window, each cut to fit. Returns 0. Ordinal 2.
int __cdecl QVMPI_GetStatisticsWindowInformation(char* title, int titleSize, char* status,
                                                 int statusSize);

// Ordinal 3.
void __cdecl QVMPI_GetVersion(uint32_t* version);

// Ordinal 4.
int __cdecl QVMPI_HasPropertyDialog(void);

// Begins start-up, which goes on in the background. Returns 0 or QVMPI_E_CANNOT_CREATE. Ordinal 5.
int __cdecl QVMPI_Initialize(void);

// Shows the updates page. Returns 0 while the module is not initialised or its sheet is being made,
// else 1: also, with nothing shown, before start-up has got that far. Ordinal 6.
int __cdecl QVMPI_ShowPropertyDialog(void);

// The library may be unloaded once this has returned. Ordinal 7.
void __cdecl QVMPI_Uninitialize(void);

#ifdef __cplusplus
}
#endif
