// qvpmapi.dll, the product's policy API. A policy variable is a handle to one dotted OID and its
// typed value. Calls return 0 on success and a negative code on failure; any thread may make them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t QvpVariable;     // 0 is never a variable.
typedef uint32_t QvpRestriction;  // Belongs to its variable and goes with it.

#define QVP_E_FAILED (-1)
#define QVP_E_BUFFER_TOO_SMALL (-2)
#define QVP_E_NO_OID (-3)
#define QVP_E_NO_MEMORY (-4)
#define QVP_E_WRONG_TYPE (-5)
#define QVP_E_OUT_OF_RANGE (-6)
#define QVP_E_NO_RESTRICTION (-7)
#define QVP_E_INVALID_PARAMETER (-8)
#define QVP_E_BAD_DATA (-9)

#define QVP_TYPE_NONE 0u
#define QVP_TYPE_STRING 1u
#define QVP_TYPE_BINARY 2u
#define QVP_TYPE_TABLE 3u
#define QVP_TYPE_INT 8u

// A value record. For an integer, `value` is the integer. For a text or binary data it is the
// number of bytes that follow the record; a text's NUL is one of them.
typedef struct QvpValue {
  uint32_t type;
  uint32_t value;
} QvpValue;

// Variables and OIDs

int __cdecl QvpCreatePolicyVar(QvpVariable* variable);
// With no OID, the variable is empty.
int __cdecl QvpCreatePolicyOID(const char* oid, QvpVariable* variable);
// Names the instance of the module `oid` that serves the caller's user session.
int __cdecl QvpCreateUserSessionPolicyOID(const char* oid, QvpVariable* variable);
int __cdecl QvpClose(QvpVariable variable);
int __cdecl QvpSetOID(QvpVariable variable, const char* oid);
int __cdecl QvpCopyOID(QvpVariable variable, QvpVariable source);
// With no buffer, returns the length of the text without its NUL.
int __cdecl QvpGetOID(QvpVariable variable, char* buffer, uint32_t size);
int __cdecl QvpCopy(QvpVariable variable, QvpVariable source);

// Values. Text sizes are in characters, the NUL included.

int __cdecl QvpGetInt(QvpVariable variable, int* value);
int __cdecl QvpGetStringA(QvpVariable variable, char* buffer, uint32_t size);
int __cdecl QvpGetStringW(QvpVariable variable, wchar_t* buffer, uint32_t size);
// `dataSize` may be null. It receives the size of the data also when the buffer is too small.
int __cdecl QvpGetBinary(QvpVariable variable, void* buffer, uint32_t size, uint32_t* dataSize);
// The value as a QvpValue and the bytes that follow it.
int __cdecl QvpGetValueSize(QvpVariable variable, uint32_t* size);
int __cdecl QvpGetValue(QvpVariable variable, void* buffer, uint32_t size);
int __cdecl QvpSetValue(QvpVariable variable, const QvpValue* value);
int __cdecl QvpSetStringA(QvpVariable variable, const char* text);
int __cdecl QvpSetStringW(QvpVariable variable, const wchar_t* text);
int __cdecl QvpSetBinary(QvpVariable variable, const void* data, uint32_t size);

// Tables. Rows and columns count from 0.

int __cdecl QvpGetTableDimensions(QvpVariable variable, int* rows, int* columns);
int __cdecl QvpGetCellInt(QvpVariable variable, int row, int column, int* value);
int __cdecl QvpGetCellStringA(QvpVariable variable, int row, int column, char* buffer,
                              uint32_t size);
// Inserts an empty row before `row`; the row count appends one.
int __cdecl QvpInsertRow(QvpVariable variable, int row);
int __cdecl QvpSetCellStringA(QvpVariable variable, int row, int column, const char* text);

// Restrictions. A choice is an allowed value, laid out as QvpGetValue gives it.

int __cdecl QvpGetRestriction(QvpVariable variable, uint32_t* word, QvpRestriction* restriction);
// Returns the number of choices, or a negative code.
int __cdecl QvpGetNumChoices(QvpRestriction restriction);
int __cdecl QvpGetChoiceSize(QvpRestriction restriction, int index, uint32_t* size);
int __cdecl QvpGetChoice(QvpRestriction restriction, int index, void* buffer, uint32_t size);

// Packages

// The packed OID belongs to the variable and is valid until its OID changes. For a variable with
// no OID the result is QVP_E_NO_OID, and the packed OID is the empty one.
int __cdecl QchGetPackedOID(QvpVariable variable, const void** packedOid);
uint32_t __cdecl QchGetPackedOIDSize(const void* packedOid);
// The data is a u16 n followed by n u32 arcs; the caller has checked that they are all there.
int __cdecl QchSetOidFromPackedData(QvpVariable variable, const void* data);
int __cdecl QchSetOidFromBuffer(QvpVariable variable, const void* buffer, uint32_t size);
int __cdecl QchUnpackPolicyGetPackage(QvpVariable variable, const void* data, uint32_t size);
// The caller frees `data` with QchFreeMemory.
int __cdecl QchCreatePolicySetPackage(QvpVariable variable, void** data, uint32_t* size);
int __cdecl QchCreatePolicyGroupSetPackage(const QvpVariable* variables, uint32_t count,
                                           void** data, uint32_t* size);
int __cdecl QchFreeMemory(void* data);

#ifdef __cplusplus
}
#endif
