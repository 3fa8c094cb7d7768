// qvlapi.dll, the product's localisation loader. A resource module is registered by name and
// language, and its texts, icons, bitmaps and dialogs are then fetched by id. Any thread may call.
#pragma once

#include <stdint.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t QvldStatus;

// 0 is never a handle.
typedef uint32_t QvldHandle;
typedef uint32_t QvldResource;

#define QVLD_OK 0u
#define QVLD_E_INVALID_PARAMETER 1u
#define QVLD_E_NOT_FOUND 2u
#define QVLD_E_BUFFER_TOO_SMALL 3u
#define QVLD_E_FAILED 4u

// Binds what the loader needs. It may raise the exceptions of the delay-load mechanism.
QvldStatus __cdecl QVLD_DelayLoadInitialize(void);

// Registration. `name` is a module's short name or the path of a resource folder; the language
// "dll" stands for the module's own library. A handle is valid until it is unregistered.

QvldStatus __cdecl QVLD_RegisterLanguageHandleByName(const char* name, const char* language,
                                                     QvldHandle* handle);
QvldStatus __cdecl QVLD_RegisterLanguageHandleCustom(const char* name, const char* language,
                                                     const char* customPath, QvldHandle* handle);
QvldStatus __cdecl QVLD_UnregisterLanguageHandle(QvldHandle* handle);

// Texts. Lengths and sizes are in bytes and count the NUL.

QvldStatus __cdecl QVLD_GetStringResourceLength(QvldHandle handle, uint32_t id, uint32_t* length);
QvldStatus __cdecl QVLD_GetStringResource(QvldHandle handle, uint32_t id, char* buffer,
                                          uint32_t size);

// Icons and bitmaps. What a resource gives belongs to it, and is valid until it is freed.

QvldStatus __cdecl QVLD_GetIconResource(QvldHandle handle, uint32_t id, int width, int height,
                                        QvldResource* resource);
HICON __cdecl QVLD_GetIconHandle(QvldResource resource);
QvldStatus __cdecl QVLD_FreeIconResource(QvldHandle handle, QvldResource resource);
// The file that holds the icon.
QvldStatus __cdecl QVLD_GetIconResourceFilePath(QvldHandle handle, uint32_t id, char* buffer,
                                                uint32_t size);

QvldStatus __cdecl QVLD_GetBitmapResource(QvldHandle handle, uint32_t id, QvldResource* resource);
HBITMAP __cdecl QVLD_GetBitmapHandle(QvldResource resource);
// Null for a bitmap with no colour table.
HPALETTE __cdecl QVLD_GetBitmapPalette(QvldResource resource);
QvldStatus __cdecl QVLD_FreeBitmapResource(QvldHandle handle, QvldResource resource);

// The template is valid as long as the registration.
QvldStatus __cdecl QVLD_GetDialogResource(QvldHandle handle, uint32_t id,
                                          const DLGTEMPLATE** dialogTemplate);

#ifdef __cplusplus
}
#endif
