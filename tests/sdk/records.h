/* Records as a service written in C lays them out, knowing nothing but the interface headers. The
   tests of the module read them back. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct CTaskInfo {
  uint32_t task;
  uint32_t pageTask;
  uint32_t virusAction;
  uint32_t labelChoice;
  uint8_t targetKinds;
  const char* const* targets;
  size_t targetCount;
};

struct CInfection {
  uint32_t task;
  const char* path;
  uint32_t result;
  uint32_t kind;
  uint32_t objectType;
  const char* name;
  const char* secondText;
  uint32_t itemFlags;
  uint32_t actionFlags;
};

/* Messages about a task that begin with the size word, the task and its options. */
struct CScanObject {
  uint32_t task;
  uint32_t options;
  uint32_t scanned;
  const char* name;
};

struct CScanFinished {
  uint32_t task;
  uint32_t options;
  uint32_t scanned;
  uint32_t endCode;
};

struct CActionStatus {
  uint32_t task;
  uint32_t options;
  uint32_t code;
};

/* Each fills a zeroed record of the size that the header gives, and returns 0 when a text does not
   fit its room. */
int LayOutTaskInfo(const struct CTaskInfo* info, unsigned char* record);
int LayOutInfectionReport(const struct CInfection* infection, unsigned char* record);
int LayOutScanFinished(const struct CScanFinished* finished, unsigned char* record);
int LayOutActionStatus(const struct CActionStatus* status, unsigned char* record);
/* The header gives no size to this record: the name has the rest of it. */
int LayOutScanObject(const struct CScanObject* object, unsigned char* record, size_t size);

#ifdef __cplusplus
}
#endif
