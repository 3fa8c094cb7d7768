/* Lays out records with the offsets of qvavmsg.h, and checks, as far as C can while it compiles,
   that the fields of each record follow one another without overlap inside its size. */
#include "records.h"

#include <string.h>

#include "qvavmsg.h"

/* A condition that does not hold makes an array of size -1, which does not compile. */
#define HOLDS(name, condition) typedef char name[(condition) ? 1 : -1]
/* A word at `at` that ends by `next`, and a text at `at` that has room before `next`. */
#define WORD_BEFORE(name, at, next) HOLDS(name, (at) % 4 == 0 && (at) + 4 <= (next))
/* The comparison is strict because a text needs at least one character and its NUL: a text at 8
   passes when the next field is at 10 and fails at 9, where only the NUL would fit. */
#define TEXT_BEFORE(name, at, next) HOLDS(name, (at) + 1 < (next))

/* Every check of this record names what follows the field, so the pairs chain together and prove
   the order from first field to last. A field added between two others needs the pairs around it
   changed. Gaps pass: a word at 8 ends at 12, and the next field may start there or later. */
WORD_BEFORE(start_size, QVAV_SCAN_START_OFFSET_SIZE, QVAV_SCAN_START_OFFSET_TASK);
WORD_BEFORE(start_task, QVAV_SCAN_START_OFFSET_TASK, QVAV_SCAN_START_OFFSET_KIND);
WORD_BEFORE(start_kind, QVAV_SCAN_START_OFFSET_KIND, QVAV_SCAN_START_OFFSET_OPTIONS);
WORD_BEFORE(start_options, QVAV_SCAN_START_OFFSET_OPTIONS, QVAV_SCAN_START_OFFSET_TARGET_COUNT);
WORD_BEFORE(start_count, QVAV_SCAN_START_OFFSET_TARGET_COUNT, QVAV_SCAN_START_OFFSET_TARGETS);
TEXT_BEFORE(start_targets, QVAV_SCAN_START_OFFSET_TARGETS, QVAV_SCAN_START_SIZE);

WORD_BEFORE(info_count, QVAV_SCAN_TASK_INFO_OFFSET_TARGET_COUNT,
            QVAV_SCAN_TASK_INFO_OFFSET_PAGE_TASK);
WORD_BEFORE(info_page_task, QVAV_SCAN_TASK_INFO_OFFSET_PAGE_TASK,
            QVAV_SCAN_TASK_INFO_OFFSET_VIRUS_ACTION);
WORD_BEFORE(info_action, QVAV_SCAN_TASK_INFO_OFFSET_VIRUS_ACTION, QVAV_SCAN_TASK_INFO_OFFSET_TASK);
WORD_BEFORE(info_task, QVAV_SCAN_TASK_INFO_OFFSET_TASK, QVAV_SCAN_TASK_INFO_OFFSET_LABEL_CHOICE);
WORD_BEFORE(info_label, QVAV_SCAN_TASK_INFO_OFFSET_LABEL_CHOICE,
            QVAV_SCAN_TASK_INFO_OFFSET_TARGET_KINDS);
/* The kinds take a single byte, so there is no alignment to check and the targets need only start
   later. */
HOLDS(info_kinds, QVAV_SCAN_TASK_INFO_OFFSET_TARGET_KINDS < QVAV_SCAN_TASK_INFO_OFFSET_TARGETS);
TEXT_BEFORE(info_targets, QVAV_SCAN_TASK_INFO_OFFSET_TARGETS, QVAV_SCAN_TASK_INFO_SIZE);

WORD_BEFORE(statistics_task, QVAV_SCAN_STATISTICS_OFFSET_TASK,
            QVAV_SCAN_STATISTICS_OFFSET_END_CODE);
WORD_BEFORE(statistics_end, QVAV_SCAN_STATISTICS_OFFSET_END_CODE, QVAV_SCAN_STATISTICS_OFFSET_KIND);
WORD_BEFORE(statistics_kind, QVAV_SCAN_STATISTICS_OFFSET_KIND, QVAV_SCAN_STATISTICS_OFFSET_SCANNED);
WORD_BEFORE(statistics_scanned, QVAV_SCAN_STATISTICS_OFFSET_SCANNED,
            QVAV_SCAN_STATISTICS_OFFSET_INFECTED);
WORD_BEFORE(statistics_infected, QVAV_SCAN_STATISTICS_OFFSET_INFECTED,
            QVAV_SCAN_STATISTICS_OFFSET_HANDLED1);
WORD_BEFORE(statistics_handled1, QVAV_SCAN_STATISTICS_OFFSET_HANDLED1,
            QVAV_SCAN_STATISTICS_OFFSET_HANDLED2);
WORD_BEFORE(statistics_handled2, QVAV_SCAN_STATISTICS_OFFSET_HANDLED2,
            QVAV_SCAN_STATISTICS_OFFSET_HANDLED3);
WORD_BEFORE(statistics_handled3, QVAV_SCAN_STATISTICS_OFFSET_HANDLED3,
            QVAV_SCAN_STATISTICS_OFFSET_HANDLED4);
WORD_BEFORE(statistics_handled4, QVAV_SCAN_STATISTICS_OFFSET_HANDLED4,
            QVAV_SCAN_STATISTICS_OFFSET_OBJECT_NAME);
TEXT_BEFORE(statistics_name, QVAV_SCAN_STATISTICS_OFFSET_OBJECT_NAME, QVAV_SCAN_STATISTICS_SIZE);

WORD_BEFORE(infection_task, QVAV_INFECTION_REPORT_OFFSET_TASK, QVAV_INFECTION_REPORT_OFFSET_PATH);
TEXT_BEFORE(infection_path, QVAV_INFECTION_REPORT_OFFSET_PATH, QVAV_INFECTION_REPORT_OFFSET_RESULT);
WORD_BEFORE(infection_result, QVAV_INFECTION_REPORT_OFFSET_RESULT,
            QVAV_INFECTION_REPORT_OFFSET_KIND);
WORD_BEFORE(infection_kind, QVAV_INFECTION_REPORT_OFFSET_KIND,
            QVAV_INFECTION_REPORT_OFFSET_OBJECT_TYPE);
WORD_BEFORE(infection_type, QVAV_INFECTION_REPORT_OFFSET_OBJECT_TYPE,
            QVAV_INFECTION_REPORT_OFFSET_NAME);
TEXT_BEFORE(infection_name, QVAV_INFECTION_REPORT_OFFSET_NAME,
            QVAV_INFECTION_REPORT_OFFSET_SECOND_TEXT);
TEXT_BEFORE(infection_text, QVAV_INFECTION_REPORT_OFFSET_SECOND_TEXT,
            QVAV_INFECTION_REPORT_OFFSET_ITEM_FLAGS);
WORD_BEFORE(infection_item_flags, QVAV_INFECTION_REPORT_OFFSET_ITEM_FLAGS,
            QVAV_INFECTION_REPORT_OFFSET_ACTION_FLAGS);
WORD_BEFORE(infection_action_flags, QVAV_INFECTION_REPORT_OFFSET_ACTION_FLAGS,
            QVAV_INFECTION_REPORT_SIZE);

WORD_BEFORE(spyware_task, QVAV_SPYWARE_REPORT_OFFSET_TASK, QVAV_SPYWARE_REPORT_OFFSET_BLOCK);
/* This asks for equality where the field checks allow a gap: the block must fill the record to its
   last byte, so that its end and the end of the record are the same. */
HOLDS(spyware_block, QVAV_SPYWARE_REPORT_OFFSET_BLOCK + QVAV_SPYWARE_BLOCK_SIZE ==
                         QVAV_SPYWARE_REPORT_SIZE);
WORD_BEFORE(block_task, QVAV_SPYWARE_BLOCK_OFFSET_FINDING_TASK, QVAV_SPYWARE_BLOCK_OFFSET_RESULT);
WORD_BEFORE(block_result, QVAV_SPYWARE_BLOCK_OFFSET_RESULT, QVAV_SPYWARE_BLOCK_OFFSET_HANDLED);
WORD_BEFORE(block_handled, QVAV_SPYWARE_BLOCK_OFFSET_HANDLED, QVAV_SPYWARE_BLOCK_OFFSET_FLAGS);
WORD_BEFORE(block_flags, QVAV_SPYWARE_BLOCK_OFFSET_FLAGS, QVAV_SPYWARE_BLOCK_OFFSET_TYPE);
TEXT_BEFORE(block_type, QVAV_SPYWARE_BLOCK_OFFSET_TYPE, QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_TEXT);
TEXT_BEFORE(block_exclusion_text, QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_TEXT,
            QVAV_SPYWARE_BLOCK_OFFSET_CATEGORY);
TEXT_BEFORE(block_category, QVAV_SPYWARE_BLOCK_OFFSET_CATEGORY, QVAV_SPYWARE_BLOCK_OFFSET_SCORE);
WORD_BEFORE(block_score, QVAV_SPYWARE_BLOCK_OFFSET_SCORE, QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_KEY);
TEXT_BEFORE(block_exclusion_key, QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_KEY,
            QVAV_SPYWARE_BLOCK_OFFSET_NAME);
TEXT_BEFORE(block_name, QVAV_SPYWARE_BLOCK_OFFSET_NAME, QVAV_SPYWARE_BLOCK_SIZE);

/* The head of a task message, then the words and the texts of the messages that have one. */
WORD_BEFORE(head_size, QVAV_TASK_MESSAGE_OFFSET_SIZE, QVAV_TASK_MESSAGE_OFFSET_TASK);
WORD_BEFORE(head_task, QVAV_TASK_MESSAGE_OFFSET_TASK, QVAV_TASK_MESSAGE_OFFSET_OPTIONS);
WORD_BEFORE(head_options, QVAV_TASK_MESSAGE_OFFSET_OPTIONS, QVAV_TASK_MESSAGE_OFFSET_BODY);
WORD_BEFORE(object_scanned, QVAV_SCAN_OBJECT_OFFSET_SCANNED, QVAV_SCAN_OBJECT_OFFSET_NAME);
/* The chain of the head stops at the body, and the chain of the object starts at its own first
   word. This joins the two; without it the count could overlap the options that PutHead writes and
   still compile. */
HOLDS(object_after_head, QVAV_SCAN_OBJECT_OFFSET_SCANNED >= QVAV_TASK_MESSAGE_OFFSET_BODY);
WORD_BEFORE(finished_scanned, QVAV_SCAN_FINISHED_OFFSET_SCANNED, QVAV_SCAN_FINISHED_OFFSET_END_CODE);
WORD_BEFORE(finished_end, QVAV_SCAN_FINISHED_OFFSET_END_CODE, QVAV_SCAN_FINISHED_SIZE);
HOLDS(finished_after_head, QVAV_SCAN_FINISHED_OFFSET_SCANNED >= QVAV_TASK_MESSAGE_OFFSET_BODY);
WORD_BEFORE(status_code, QVAV_ITEM_ACTION_STATUS_OFFSET_CODE, QVAV_ITEM_ACTION_STATUS_SIZE);
HOLDS(status_after_head, QVAV_ITEM_ACTION_STATUS_OFFSET_CODE >= QVAV_TASK_MESSAGE_OFFSET_BODY);
WORD_BEFORE(path_task, QVAV_SCAN_REPORT_PATH_OFFSET_TASK, QVAV_SCAN_REPORT_PATH_OFFSET_PATH);
WORD_BEFORE(targets_process, QVAV_SCAN_TARGETS_OFFSET_PROCESS_ID, QVAV_SCAN_TARGETS_OFFSET_TOKEN);
WORD_BEFORE(targets_token, QVAV_SCAN_TARGETS_OFFSET_TOKEN, QVAV_SCAN_TARGETS_OFFSET_PAGE_TASK);
WORD_BEFORE(targets_page_task, QVAV_SCAN_TARGETS_OFFSET_PAGE_TASK,
            QVAV_SCAN_TARGETS_OFFSET_OPTIONS);
WORD_BEFORE(targets_options, QVAV_SCAN_TARGETS_OFFSET_OPTIONS,
            QVAV_SCAN_TARGETS_OFFSET_TARGET_COUNT);
WORD_BEFORE(targets_count, QVAV_SCAN_TARGETS_OFFSET_TARGET_COUNT,
            QVAV_SCAN_TARGETS_OFFSET_TARGETS);
WORD_BEFORE(update_code, QVAV_UPDATE_RESULT_OFFSET_CODE, QVAV_UPDATE_RESULT_OFFSET_DETAIL);
WORD_BEFORE(update_detail, QVAV_UPDATE_RESULT_OFFSET_DETAIL, QVAV_UPDATE_RESULT_SIZE);
WORD_BEFORE(command_type, QVAV_SCAN_COMMAND_OFFSET_TYPE, QVAV_SCAN_COMMAND_OFFSET_PROCESS_ID);
WORD_BEFORE(command_process, QVAV_SCAN_COMMAND_OFFSET_PROCESS_ID, QVAV_SCAN_COMMAND_OFFSET_TOKEN);
WORD_BEFORE(command_token, QVAV_SCAN_COMMAND_OFFSET_TOKEN, QVAV_SCAN_COMMAND_OFFSET_PATHS);

/* The part of a spyware block that a request carries ends before its targets, whose last NULs the
   base size holds. */
HOLDS(request_item, QVAV_SCAN_REQUEST_OFFSET_SPYWARE_ITEM + QVAV_SPYWARE_BLOCK_SIZE -
                            QVAV_SPYWARE_BLOCK_OFFSET_ITEM <=
                        QVAV_SCAN_REQUEST_OFFSET_TARGET_COUNT);
WORD_BEFORE(request_count, QVAV_SCAN_REQUEST_OFFSET_TARGET_COUNT, QVAV_SCAN_REQUEST_OFFSET_TARGETS);
/* The 2 is the NUL of the last target plus the one that closes the list. With the targets at 100,
   a base size of 102 passes and 101 does not. */
HOLDS(request_base, QVAV_SCAN_REQUEST_OFFSET_TARGETS + 2 <= QVAV_SCAN_REQUEST_BASE_SIZE);

/* The allowed actions and the preset one each lie within their masks, apart from the other bits. */
HOLDS(allowed_bits, ((QVAV_ACTION_FLAG_ALLOW_DISINFECT | QVAV_ACTION_FLAG_ALLOW_DELETE |
                      QVAV_ACTION_FLAG_ALLOW_RENAME | QVAV_ACTION_FLAG_ALLOW_QUARANTINE) &
                     ~QVAV_ACTION_FLAG_ALLOWED_MASK) == 0);
HOLDS(preset_bits, ((QVAV_ACTION_FLAG_PRESET_DISINFECT | QVAV_ACTION_FLAG_PRESET_DELETE |
                     QVAV_ACTION_FLAG_PRESET_RENAME | QVAV_ACTION_FLAG_PRESET_QUARANTINE) &
                    ~QVAV_ACTION_FLAG_PRESET_MASK) == 0);
/* Joining the halves with | gives 0 only when both are 0. The first half finds a bit that the two
   masks share, the second a restart, suspected or quarantined bit inside either mask. */
HOLDS(masks_apart,
      ((QVAV_ACTION_FLAG_PRESET_MASK & QVAV_ACTION_FLAG_ALLOWED_MASK) |
       ((QVAV_ACTION_FLAG_PRESET_MASK | QVAV_ACTION_FLAG_ALLOWED_MASK) &
        (QVAV_ACTION_FLAG_RESTART_NEEDED | QVAV_ACTION_FLAG_SUSPECTED | QVAV_ACTION_FLAG_QUARANTINED))) ==
          0);

/* No two item flags, nor two single action flags, are alike: a repeated case does not compile. */
int IsItemFlag(uint32_t flag) {
  switch (flag) {
    case QVAV_ITEM_FLAG_SPYWARE:
    case QVAV_ITEM_FLAG_DRIVE:
    case QVAV_ITEM_FLAG_DRIVE_LIKE:
    case QVAV_ITEM_FLAG_NO_ACTION:
    case QVAV_ITEM_FLAG_NO_DISINFECTION:
    case QVAV_ITEM_FLAG_HIDDEN:
      /* Even a listed flag gives 0 if it has a bit at QVAV_ITEM_KIND_SHIFT or above, because the
         shift then leaves something. If the shift were 8, 0x80 would return 1 and 0x100 would
         return 0. */
      return (flag >> QVAV_ITEM_KIND_SHIFT) == 0;
    default:
      return 0;
  }
}

int IsActionFlag(uint32_t flag) {
  switch (flag) {
    /* The preset flags have no case here; the checks on the masks are what keeps them apart from
       these flags. */
    case QVAV_ACTION_FLAG_RESTART_NEEDED:
    case QVAV_ACTION_FLAG_SUSPECTED:
    case QVAV_ACTION_FLAG_ALLOW_DISINFECT:
    case QVAV_ACTION_FLAG_ALLOW_DELETE:
    case QVAV_ACTION_FLAG_ALLOW_RENAME:
    case QVAV_ACTION_FLAG_ALLOW_QUARANTINE:
    case QVAV_ACTION_FLAG_QUARANTINED:
      return 1;
    default:
      return 0;
  }
}

/* Writes the lowest byte first whatever the byte order of the machine: 0x01020304 becomes 04 03 02
   01. Writing single bytes also means that the record needs no alignment in memory. Nothing is
   checked at run time; the checks above show that each word used here ends before the next field. */
static void PutWord(unsigned char *record, size_t offset, uint32_t value) {
  record[offset] = (unsigned char)value;
  record[offset + 1] = (unsigned char)(value >> 8);
  record[offset + 2] = (unsigned char)(value >> 16);
  record[offset + 3] = (unsigned char)(value >> 24);
}

/* Returns the offset after the text's NUL, or 0 when the text and its NUL do not fit before `end`. */
static size_t PutText(unsigned char *record, size_t offset, size_t end, const char *text) {
  const size_t size = strlen(text) + 1;
  /* Comparing with the room left avoids a sum that could wrap, but needs `offset` to be no greater
     than `end`, since the difference is unsigned. With offset 10 and end 14, "abc" has size 4,
     just fits and returns 14; "abcd" returns 0 and writes nothing. */
  if (size > end - offset) return 0;
  memcpy(record + offset, text, size);
  /* The size is at least 1, for the NUL, so a success is never 0 and cannot be taken for a
     failure. */
  return offset + size;
}

/* Writes the fixed fields, then packs the targets end to end with `at` as the running offset. The
   NUL that closes the list is not written but is left from the zeroed record, so a record used
   again must be cleared first. With no targets the loop does not run, and the list is empty. */
int LayOutTaskInfo(const struct CTaskInfo *info, unsigned char *record) {
  size_t at = QVAV_SCAN_TASK_INFO_OFFSET_TARGETS;
  size_t i;
  PutWord(record, QVAV_SCAN_TASK_INFO_OFFSET_TARGET_COUNT, (uint32_t)info->targetCount);
  PutWord(record, QVAV_SCAN_TASK_INFO_OFFSET_PAGE_TASK, info->pageTask);
  PutWord(record, QVAV_SCAN_TASK_INFO_OFFSET_VIRUS_ACTION, info->virusAction);
  PutWord(record, QVAV_SCAN_TASK_INFO_OFFSET_TASK, info->task);
  PutWord(record, QVAV_SCAN_TASK_INFO_OFFSET_LABEL_CHOICE, info->labelChoice);
  /* This is one byte and not a word: PutWord would also write the three bytes behind it, where the
     targets may already start. */
  record[QVAV_SCAN_TASK_INFO_OFFSET_TARGET_KINDS] = info->targetKinds;
  /* The list ends with an empty text, so each target leaves room for one more NUL. */
  for (i = 0; i < info->targetCount; ++i) {
    /* With the list at T, "ab" and "c" move `at` to T+3 and then T+5, where the remaining zero
       ends the list. An empty target would put a NUL there itself and so look like the end of the
       list, although targetCount counts it. */
    at = PutText(record, at, QVAV_SCAN_TASK_INFO_SIZE - 1, info->targets[i]);
    /* The fields and the earlier targets stay in the record after a failure, so its contents count
       only when 1 is returned. */
    if (at == 0) return 0;
  }
  return 1;
}

/* The words can be written before the texts that lie between them, because PutText bounds each
   text by the offset of the field behind it. A path that is too long is refused, not cut, and
   leaves the result as written. */
int LayOutInfectionReport(const struct CInfection *infection, unsigned char *record) {
  PutWord(record, QVAV_INFECTION_REPORT_OFFSET_TASK, infection->task);
  PutWord(record, QVAV_INFECTION_REPORT_OFFSET_RESULT, infection->result);
  PutWord(record, QVAV_INFECTION_REPORT_OFFSET_KIND, infection->kind);
  PutWord(record, QVAV_INFECTION_REPORT_OFFSET_OBJECT_TYPE, infection->objectType);
  PutWord(record, QVAV_INFECTION_REPORT_OFFSET_ITEM_FLAGS, infection->itemFlags);
  PutWord(record, QVAV_INFECTION_REPORT_OFFSET_ACTION_FLAGS, infection->actionFlags);
  /* The && stops at the first text that does not fit, so those after it stay zero. A room of 16
     bytes from one field to the next takes 15 characters and the NUL. */
  return PutText(record, QVAV_INFECTION_REPORT_OFFSET_PATH, QVAV_INFECTION_REPORT_OFFSET_RESULT,
                 infection->path) != 0 &&
         PutText(record, QVAV_INFECTION_REPORT_OFFSET_NAME,
                 QVAV_INFECTION_REPORT_OFFSET_SECOND_TEXT, infection->name) != 0 &&
         PutText(record, QVAV_INFECTION_REPORT_OFFSET_SECOND_TEXT,
                 QVAV_INFECTION_REPORT_OFFSET_ITEM_FLAGS, infection->secondText) != 0;
}

/* The size is that of the whole record, head included. The callers add their own words afterwards,
   which the checks above keep at or behind the body offset. */
static void PutHead(unsigned char *record, size_t size, uint32_t task, uint32_t options) {
  PutWord(record, QVAV_TASK_MESSAGE_OFFSET_SIZE, (uint32_t)size);
  PutWord(record, QVAV_TASK_MESSAGE_OFFSET_TASK, task);
  PutWord(record, QVAV_TASK_MESSAGE_OFFSET_OPTIONS, options);
}

/* There is no text here that could be too long, so the result is always 1. */
int LayOutScanFinished(const struct CScanFinished *finished, unsigned char *record) {
  PutHead(record, QVAV_SCAN_FINISHED_SIZE, finished->task, finished->options);
  PutWord(record, QVAV_SCAN_FINISHED_OFFSET_SCANNED, finished->scanned);
  PutWord(record, QVAV_SCAN_FINISHED_OFFSET_END_CODE, finished->endCode);
  return 1;
}

int LayOutActionStatus(const struct CActionStatus *status, unsigned char *record) {
  PutHead(record, QVAV_ITEM_ACTION_STATUS_SIZE, status->task, status->options);
  PutWord(record, QVAV_ITEM_ACTION_STATUS_OFFSET_CODE, status->code);
  return 1;
}

/* `size` goes into the size word and also ends the room for the name. It must be at least the
   offset of the name, because the words are written before any check and PutText subtracts that
   offset. If the name started at 16, a size of 20 would take three characters and the NUL. */
int LayOutScanObject(const struct CScanObject *object, unsigned char *record, size_t size) {
  PutHead(record, size, object->task, object->options);
  PutWord(record, QVAV_SCAN_OBJECT_OFFSET_SCANNED, object->scanned);
  return PutText(record, QVAV_SCAN_OBJECT_OFFSET_NAME, size, object->name) != 0;
}
