// What travels between the anti-virus user interface and its neighbours on the bus: the endpoints,
// the message ids, and the sizes, offsets and constants of the records. Numbers in records are
// little-endian 32-bit words; texts are ANSI and end with a NUL.
#pragma once

// Endpoints. Where there are sessions, the user interface adds the high and the low word of its
// session id as two more arcs.

#define QVAV_OID_ROOT "1.3.6.1.4.1.6627"
#define QVAV_OID_STATE_MODULE "1.3.6.1.4.1.6627.11.1.12"
#define QVAV_OID_USER_SESSION_MODULE "1.3.6.1.4.1.6627.11.1.13"
#define QVAV_OID_POLICY_MANAGER "1.3.6.1.4.1.6627.11.1.15"
#define QVAV_OID_AV_SERVICE "1.3.6.1.4.1.6627.12"
#define QVAV_OID_AV_UI_MODULE "1.3.6.1.4.1.6627.12.1.26"
#define QVAV_OID_FLYER_TARGET "1.3.6.1.4.1.6627.12.10.200.60"
// In the alternative product flavour it takes the place of the arc after the root in the OIDs of
// policy values. The endpoints above keep theirs.
#define QVAV_OID_AV_ALT_ARC "1.3.6.1.4.1.6627.31"
#define QVAV_OID_UPDATE_AGENT "1.3.6.1.4.1.6627.42.20"

// Generic messages, which every module answers. QVAV_MSG_QUERY_VALUE is answered with a word, and
// QVAV_MSG_SET_VALUE takes one. QVAV_MSG_SHUTDOWN stops the receiver's pump for good: the user
// interface takes no message after it until the console initialises it again.

#define QVAV_MSG_QUERY_VALUE 0x04000001u
#define QVAV_MSG_PING 0x04000002u
#define QVAV_MSG_SET_VALUE 0x04000003u
#define QVAV_MSG_SHUTDOWN 0x04000004u

// To and from the policy manager

#define QVAV_MSG_POLICY_GET 0x24030001u
#define QVAV_MSG_POLICY_SET 0x24030002u
#define QVAV_MSG_POLICY_QUERY_BLOCK 0x24030004u
#define QVAV_MSG_POLICY_SUBSCRIBE 0x24030005u
#define QVAV_MSG_POLICY_UNSUBSCRIBE_ALL 0x24030006u
#define QVAV_MSG_POLICY_CHANGED 0x24030007u
#define QVAV_MSG_POLICY_QUERY_OID 0x24030009u
#define QVAV_MSG_POLICY_SUBMIT_FILE 0x2403000Au
#define QVAV_MSG_POLICY_SET_GROUP 0x2403000Bu

// To and from the user-session module

#define QVAV_MSG_SESSION_NOTIFY 0x14050001u
#define QVAV_MSG_SESSION_BLOCKING_REQUEST 0x14050002u
#define QVAV_MSG_CONSOLE_MENU_ADD_ITEM 0x24050003u
#define QVAV_MSG_CONSOLE_MENU_REMOVE_ITEM 0x24050004u
#define QVAV_MSG_CONSOLE_MENU_ITEM_SELECTED 0x24050005u
#define QVAV_MSG_SESSION_QUERY_TEXT 0x24050006u
#define QVAV_MSG_SESSION_REQUEST_07 0x24050007u
#define QVAV_MSG_CONSOLE_MENU_MODIFY_ITEM 0x24050008u
#define QVAV_MSG_SESSION_REQUEST_09 0x24050009u
#define QVAV_MSG_SESSION_REQUEST_0A 0x2405000Au
#define QVAV_MSG_SESSION_REQUEST_0B 0x2405000Bu
#define QVAV_MSG_SESSION_REQUEST_0C 0x2405000Cu

// To the anti-virus service

#define QVAV_MSG_STOP_SCAN_TASK 0x14100002u
#define QVAV_MSG_SCAN_TARGETS 0x24100001u
#define QVAV_MSG_SERVICE_QUERY 0x24100004u
#define QVAV_MSG_SCAN_PAGE_CLOSED 0x24100005u
#define QVAV_MSG_DATABASE_UPDATED 0x24100008u
#define QVAV_MSG_UI_HELLO 0x24100012u
#define QVAV_MSG_UI_BYE 0x24100013u
#define QVAV_MSG_RESTART_PROMPT_ANSWER 0x24100014u
#define QVAV_MSG_SCAN_REQUEST 0x24100020u
#define QVAV_MSG_CANCEL_SCAN 0x24100021u
#define QVAV_MSG_SCAN_REPORT_REQUEST 0x24100022u
#define QVAV_MSG_SCAN_RESULTS_CLOSED 0x24100023u

// From the anti-virus service

#define QVAV_MSG_SERVICE_NOTICE_0D 0x1410000Du
#define QVAV_MSG_SCAN_START_QUERY 0x14100048u
#define QVAV_MSG_INFECTION_FOUND 0x24100003u
#define QVAV_MSG_SCAN_REPORT_PATH 0x24100009u
#define QVAV_MSG_SCAN_TASK_INFO 0x2410000Au
#define QVAV_MSG_SCAN_STATUS 0x2410000Bu
#define QVAV_MSG_UPDATE_RESULT 0x2410000Eu
#define QVAV_MSG_RESTART_PROMPT 0x2410000Fu
#define QVAV_MSG_SCAN_TASK_STARTED 0x24100040u
#define QVAV_MSG_SCAN_PROGRESS 0x24100042u
#define QVAV_MSG_SCAN_OBJECT 0x24100043u
#define QVAV_MSG_SCAN_INFECTION 0x24100044u
#define QVAV_MSG_SPYWARE_ITEM_FOUND 0x24100045u
#define QVAV_MSG_ITEM_ACTION_RESULT 0x24100046u
#define QVAV_MSG_ITEM_ACTION_STATUS 0x24100047u
#define QVAV_MSG_SCAN_PROGRESS_NOTICE 0x3410000Cu
#define QVAV_MSG_SCAN_FINISHED 0x34100041u

// From any program, to the user interface; and from the user interface to itself, with the start
// record of a QVAV_MSG_SCAN_START_QUERY that it has answered

#define QVAV_MSG_START_SCAN_COMMAND 0x24100007u
#define QVAV_MSG_SCAN_STARTED 0x1410005Au

// To the state module, the flyer target and the update agent

#define QVAV_MSG_QUERY_MODULE_STATE 0x2407000Eu
#define QVAV_MSG_SHOW_FLYER 0x20270002u
#define QVAV_MSG_START_AUTOMATIC_UPDATE 0x202A001Eu

// Tasks. Detections outside any scan belong to task 0; -1 stands for a task that is not known.

#define QVAV_TASK_REAL_TIME 0u
#define QVAV_TASK_UNKNOWN 0xFFFFFFFFu

// The option flags of a scan request and of the task that it starts. With
// QVAV_OPTION_RECENT_TARGET, the bits from QVAV_OPTION_RECENT_TARGET_SHIFT up hold the index of
// the recent target. In place of the flags, QVAV_OPTION_ITEM_ACTION marks a task that carries out
// item actions.

#define QVAV_OPTION_FIXED_DRIVES 0x2u
#define QVAV_OPTION_REMOVABLE_DRIVES 0x4u
#define QVAV_OPTION_TARGETS 0x8u
#define QVAV_OPTION_BOOT_AREAS 0x10u
#define QVAV_OPTION_VIRUS_DISINFECT 0x40u
#define QVAV_OPTION_VIRUS_DELETE 0x80u
#define QVAV_OPTION_VIRUS_RENAME 0x100u
#define QVAV_OPTION_VIRUS_REPORT_ONLY 0x200u
#define QVAV_OPTION_RECENT_TARGET 0x800u
#define QVAV_OPTION_SPYWARE 0x1000u
#define QVAV_OPTION_SPYWARE_QUARANTINE 0x2000u
#define QVAV_OPTION_SPYWARE_DELETE 0x4000u
#define QVAV_OPTION_SPYWARE_REPORT_ONLY 0x8000u
#define QVAV_OPTION_HIDDEN_OBJECTS 0x10000u
#define QVAV_OPTION_VIRUS_QUARANTINE 0x20000u  // Always together with the delete flag.
#define QVAV_OPTION_RECENT_TARGET_SHIFT 20
#define QVAV_OPTION_ITEM_ACTION 0xFFFFFFFFu

// The kinds of a scan request, which may be added up.

#define QVAV_SCAN_KIND_TARGETS 1u
#define QVAV_SCAN_KIND_SPYWARE 2u
#define QVAV_SCAN_KIND_HIDDEN_OBJECTS 4u

// Actions on an item, and for a whole scan.

#define QVAV_ACTION_NONE 0u
#define QVAV_ACTION_DISINFECT 2u
#define QVAV_ACTION_DELETE 4u
#define QVAV_ACTION_RENAME 6u
#define QVAV_ACTION_REPORT_ONLY 8u
#define QVAV_ACTION_QUARANTINE 260u

// An infection report with this kind tells of an object that was skipped.
#define QVAV_REPORT_KIND_SKIPPED 3u

// The results of an action on a virus-type item, in an infection report. QVAV_RESULT_DELETED or
// QVAV_RESULT_NOT_CHANGED with QVAV_ACTION_FLAG_QUARANTINED reads as quarantined.

#define QVAV_RESULT_NONE 0u
#define QVAV_RESULT_NOT_CHANGED 1u
#define QVAV_RESULT_DISINFECTED 2u
#define QVAV_RESULT_RENAMED 3u
#define QVAV_RESULT_DELETED 4u

// The result bits of a spyware item, in a spyware report. QVAV_SPYWARE_RESULT_FAILED goes with
// an error code in QVAV_MSG_ITEM_ACTION_STATUS.

#define QVAV_SPYWARE_RESULT_REMOVED 0x1u
#define QVAV_SPYWARE_RESULT_QUARANTINED 0x2u
#define QVAV_SPYWARE_RESULT_FAILED 0x4u

// The flags of a spyware report.

#define QVAV_SPYWARE_FLAG_NO_ACTION 0x10000u
// The name is the object's location, such as a file's path.
#define QVAV_SPYWARE_FLAG_NAME_IS_LOCATION 0x20000u

// A spyware report's score when it has none; others run from 0 to 10.
#define QVAV_SPYWARE_NO_SCORE (-1)

// The item flags of an infection report. The high 16 bits hold the object's kind.

#define QVAV_ITEM_FLAG_SPYWARE 0x01u  // Set by the user interface, never in a report.
#define QVAV_ITEM_FLAG_DRIVE 0x02u
#define QVAV_ITEM_FLAG_DRIVE_LIKE 0x04u  // Treated as a drive.
#define QVAV_ITEM_FLAG_NO_ACTION 0x10u
#define QVAV_ITEM_FLAG_NO_DISINFECTION 0x20u
#define QVAV_ITEM_FLAG_HIDDEN 0x40u  // Found by the check for hidden objects.
#define QVAV_ITEM_KIND_SHIFT 16
// The kind of object that cannot be cleaned automatically.
#define QVAV_ITEM_KIND_UNTOUCHABLE 3u

// The action flags of an infection report. An item offers only the actions whose
// QVAV_ACTION_FLAG_ALLOW_ bits are set; the preset action is taken only when it is allowed.

#define QVAV_ACTION_FLAG_RESTART_NEEDED 0x10u
#define QVAV_ACTION_FLAG_SUSPECTED 0x20u  // With QVAV_ITEM_FLAG_HIDDEN: a suspected object.
#define QVAV_ACTION_FLAG_PRESET_MASK 0xF00u
#define QVAV_ACTION_FLAG_PRESET_DISINFECT 0x200u
#define QVAV_ACTION_FLAG_PRESET_DELETE 0x400u
#define QVAV_ACTION_FLAG_PRESET_RENAME 0x600u
#define QVAV_ACTION_FLAG_PRESET_QUARANTINE 0x700u
#define QVAV_ACTION_FLAG_ALLOWED_MASK 0x1F000u
#define QVAV_ACTION_FLAG_ALLOW_DISINFECT 0x2000u
#define QVAV_ACTION_FLAG_ALLOW_DELETE 0x4000u
#define QVAV_ACTION_FLAG_ALLOW_RENAME 0x8000u
#define QVAV_ACTION_FLAG_ALLOW_QUARANTINE 0x10000u
#define QVAV_ACTION_FLAG_QUARANTINED 0x20000u

// The codes of QVAV_MSG_ITEM_ACTION_STATUS: 0 for success, these, or a Windows error code.

#define QVAV_ERROR_INCOMPLETE 60001u
#define QVAV_ERROR_RESTART_NEEDED 60002u  // Not a failure: the action ends with a restart.
#define QVAV_ERROR_PARTLY_REMOVED 60007u
#define QVAV_ERROR_NOT_FOUND 60009u
#define QVAV_ERROR_ACCESS_DENIED 60010u

// Records. Offsets are in bytes from the start of the record. A text ends with a NUL before the
// next field, or before the end of the record. The user interface reads no other bytes of a record
// that it is sent, and writes 0 in the others of one that it sends.

// The head of most messages about a task: the message's size, the task and its option flags. The
// body that follows, where there is one, is one of the records below.
#define QVAV_TASK_MESSAGE_OFFSET_SIZE 0
#define QVAV_TASK_MESSAGE_OFFSET_TASK 4
#define QVAV_TASK_MESSAGE_OFFSET_OPTIONS 8
#define QVAV_TASK_MESSAGE_OFFSET_BODY 12

// The start record, of QVAV_MSG_SCAN_START_QUERY. The targets are texts one after another, ended
// by an empty one.
#define QVAV_SCAN_START_SIZE 2592u
#define QVAV_SCAN_START_OFFSET_SIZE 0
#define QVAV_SCAN_START_OFFSET_TASK 4
#define QVAV_SCAN_START_OFFSET_KIND 268  // QVAV_SCAN_KIND_ bits.
#define QVAV_SCAN_START_OFFSET_OPTIONS 296
#define QVAV_SCAN_START_OFFSET_TARGET_COUNT 1564
#define QVAV_SCAN_START_OFFSET_TARGETS 1568

// The task info, of QVAV_MSG_SCAN_TASK_INFO, which begins a task of QVAV_MSG_SCAN_TARGETS. The
// page task is the one at QVAV_SCAN_TARGETS_OFFSET_PAGE_TASK of that message: for item actions the
// task of the page whose items they are, else QVAV_TASK_UNKNOWN. The task is the one that begins.
// The target kinds are a byte, of the target option flags (QVAV_OPTION_FIXED_DRIVES,
// QVAV_OPTION_REMOVABLE_DRIVES, QVAV_OPTION_TARGETS). The targets are as in the start record.
#define QVAV_SCAN_TASK_INFO_SIZE 2088u
#define QVAV_SCAN_TASK_INFO_OFFSET_TARGET_COUNT 4
#define QVAV_SCAN_TASK_INFO_OFFSET_PAGE_TASK 12
#define QVAV_SCAN_TASK_INFO_OFFSET_VIRUS_ACTION 24  // A QVAV_ACTION_.
#define QVAV_SCAN_TASK_INFO_OFFSET_TASK 28
#define QVAV_SCAN_TASK_INFO_OFFSET_LABEL_CHOICE 36
#define QVAV_SCAN_TASK_INFO_OFFSET_TARGET_KINDS 1064
#define QVAV_SCAN_TASK_INFO_OFFSET_TARGETS 1072

// The statistics of QVAV_MSG_SCAN_STATUS and QVAV_MSG_SCAN_PROGRESS_NOTICE, and the body of
// QVAV_MSG_SCAN_PROGRESS, whose task is the one in its head. The kind is one of the
// QVAV_STATISTICS_KIND_; records of other kinds are not counted. The end code is read in
// QVAV_MSG_SCAN_STATUS only. The four handled counts are added up as the viruses dealt with; the
// user interface shows only their sum. The name is that of the object being scanned.
#define QVAV_SCAN_STATISTICS_SIZE 1084u
#define QVAV_SCAN_STATISTICS_OFFSET_TASK 8
#define QVAV_SCAN_STATISTICS_OFFSET_END_CODE 12
#define QVAV_SCAN_STATISTICS_OFFSET_KIND 16
#define QVAV_SCAN_STATISTICS_OFFSET_SCANNED 20
#define QVAV_SCAN_STATISTICS_OFFSET_INFECTED 24
#define QVAV_SCAN_STATISTICS_OFFSET_HANDLED1 28
#define QVAV_SCAN_STATISTICS_OFFSET_HANDLED2 32
#define QVAV_SCAN_STATISTICS_OFFSET_HANDLED3 36
#define QVAV_SCAN_STATISTICS_OFFSET_HANDLED4 48
#define QVAV_SCAN_STATISTICS_OFFSET_OBJECT_NAME 60
// The counts of the whole task so far, and two kinds of increment, which are counted alike.
#define QVAV_STATISTICS_KIND_TOTALS 1u
#define QVAV_STATISTICS_KIND_INCREMENT 3u
#define QVAV_STATISTICS_KIND_OTHER_INCREMENT 4u
// The end code of a QVAV_MSG_SCAN_STATUS whose scan failed; any other reads as finished.
#define QVAV_STATISTICS_END_FAILED 3u

// The infection report: the whole of QVAV_MSG_INFECTION_FOUND, and the body of
// QVAV_MSG_SCAN_INFECTION and QVAV_MSG_ITEM_ACTION_RESULT. Its task is QVAV_TASK_REAL_TIME for a
// detection outside any scan.
#define QVAV_INFECTION_REPORT_SIZE 4796u
#define QVAV_INFECTION_REPORT_OFFSET_TASK 12
#define QVAV_INFECTION_REPORT_OFFSET_PATH 276
#define QVAV_INFECTION_REPORT_OFFSET_RESULT 1568  // A QVAV_RESULT_.
#define QVAV_INFECTION_REPORT_OFFSET_KIND 1572    // 0, or QVAV_REPORT_KIND_SKIPPED.
#define QVAV_INFECTION_REPORT_OFFSET_OBJECT_TYPE 1580
#define QVAV_INFECTION_REPORT_OFFSET_NAME 2608  // The infection's name.
#define QVAV_INFECTION_REPORT_OFFSET_SECOND_TEXT 2736
#define QVAV_INFECTION_REPORT_OFFSET_ITEM_FLAGS 4788    // QVAV_ITEM_FLAG_ bits.
#define QVAV_INFECTION_REPORT_OFFSET_ACTION_FLAGS 4792  // QVAV_ACTION_FLAG_ bits.
// Object types from here to the last one are drives.
#define QVAV_OBJECT_TYPE_FIRST_DRIVE 220u
#define QVAV_OBJECT_TYPE_LAST_DRIVE 226u

// The spyware report, of QVAV_MSG_SPYWARE_ITEM_FOUND: a task message whose body is the spyware
// block. The block goes back to the service whole in the request for the item's action.
#define QVAV_SPYWARE_REPORT_SIZE 1252u
#define QVAV_SPYWARE_REPORT_OFFSET_TASK QVAV_TASK_MESSAGE_OFFSET_TASK
#define QVAV_SPYWARE_REPORT_OFFSET_BLOCK QVAV_TASK_MESSAGE_OFFSET_BODY
#define QVAV_SPYWARE_BLOCK_SIZE 1240u
// Offsets within the block. The finding task is the task whose scan found the item.
#define QVAV_SPYWARE_BLOCK_OFFSET_FINDING_TASK 0
#define QVAV_SPYWARE_BLOCK_OFFSET_RESULT 4   // QVAV_SPYWARE_RESULT_ bits.
#define QVAV_SPYWARE_BLOCK_OFFSET_HANDLED 8  // Not 0: dealt with already; reads as quarantined.
#define QVAV_SPYWARE_BLOCK_OFFSET_FLAGS 20   // QVAV_SPYWARE_FLAG_ bits.
#define QVAV_SPYWARE_BLOCK_OFFSET_TYPE 36    // "riskware", "cookie", ...
#define QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_TEXT 68
#define QVAV_SPYWARE_BLOCK_OFFSET_CATEGORY 100
#define QVAV_SPYWARE_BLOCK_OFFSET_SCORE 164  // Signed; QVAV_SPYWARE_NO_SCORE for none.
#define QVAV_SPYWARE_BLOCK_OFFSET_EXCLUSION_KEY 168
#define QVAV_SPYWARE_BLOCK_OFFSET_NAME 200
// A request for the item's action carries the block from here on: without the finding task, the
// result bits, the handled word and the word after it.
#define QVAV_SPYWARE_BLOCK_OFFSET_ITEM 16

// The scan request, of QVAV_MSG_SCAN_REQUEST. The task options are those to announce the task
// with, or QVAV_OPTION_ITEM_ACTION. An item action asks for the kind QVAV_SCAN_KIND_TARGETS, or
// QVAV_SCAN_KIND_HIDDEN_OBJECTS for an object reported with QVAV_ACTION_FLAG_SUSPECTED, or
// QVAV_SCAN_KIND_SPYWARE for a spyware item; its page task is the task of the scan page whose item
// it is, 0 for the alert's, and 0 in a request that is no item action. A spyware item's action
// carries 1, and its spyware block from QVAV_SPYWARE_BLOCK_OFFSET_ITEM on. The targets are texts
// one after another, ended by an empty one. The size word is the length of the data.
#define QVAV_SCAN_REQUEST_OFFSET_SIZE 0
#define QVAV_SCAN_REQUEST_OFFSET_KIND 4  // QVAV_SCAN_KIND_ bits.
#define QVAV_SCAN_REQUEST_OFFSET_PROCESS_ID 8
#define QVAV_SCAN_REQUEST_OFFSET_TOKEN 12  // A handle in that process; 0 for none.
#define QVAV_SCAN_REQUEST_OFFSET_TASK_OPTIONS 16
#define QVAV_SCAN_REQUEST_OFFSET_PAGE_TASK 24
#define QVAV_SCAN_REQUEST_OFFSET_OPTIONS 36
#define QVAV_SCAN_REQUEST_OFFSET_SPYWARE_ACTION 56  // A QVAV_ACTION_.
#define QVAV_SCAN_REQUEST_OFFSET_HAS_SPYWARE_ITEM 60
#define QVAV_SCAN_REQUEST_OFFSET_SPYWARE_ITEM 64
#define QVAV_SCAN_REQUEST_OFFSET_TARGET_COUNT 1304
#define QVAV_SCAN_REQUEST_OFFSET_TARGETS 1308
// A request's size. One that names targets (drives, a free target, the object of a virus-type
// item) is QVAV_SCAN_REQUEST_BASE_SIZE and the lengths of their paths: each drive root's with its
// NUL, a lone target's without. An item action on an object that has no name names none, and is
// QVAV_SCAN_REQUEST_SIZE_WITHOUT_TARGETS. One whose kind alone says what it scans (hidden objects,
// spyware, a spyware item's action) is QVAV_SCAN_REQUEST_KIND_ONLY_SIZE.
#define QVAV_SCAN_REQUEST_BASE_SIZE 1312u
#define QVAV_SCAN_REQUEST_SIZE_WITHOUT_TARGETS QVAV_SCAN_REQUEST_BASE_SIZE
#define QVAV_SCAN_REQUEST_KIND_ONLY_SIZE 1313u

// The target list, of QVAV_MSG_SCAN_TARGETS. The token is a handle in that process, or 0xFFFFFFFF
// for none. The page task is, for an item action, the task of the page whose items
// these are (0 for the alert's), else QVAV_TASK_UNKNOWN; the task that this request starts is
// announced with it (QVAV_SCAN_TASK_INFO_OFFSET_PAGE_TASK). The paths are texts one after another,
// ended by an empty one, which ends the data.
#define QVAV_SCAN_TARGETS_OFFSET_PROCESS_ID 0
#define QVAV_SCAN_TARGETS_OFFSET_TOKEN 4
#define QVAV_SCAN_TARGETS_OFFSET_PAGE_TASK 8
#define QVAV_SCAN_TARGETS_OFFSET_OPTIONS 12
#define QVAV_SCAN_TARGETS_OFFSET_TARGET_COUNT 16
#define QVAV_SCAN_TARGETS_OFFSET_TARGETS 20

// The size word (0) and the task (4) of QVAV_MSG_SCAN_REPORT_REQUEST and
// QVAV_MSG_SCAN_RESULTS_CLOSED; the other bytes are 0.
#define QVAV_SCAN_TASK_REF_SIZE 16u
// The size word (0) and the task (4) of QVAV_MSG_CANCEL_SCAN.
#define QVAV_CANCEL_SCAN_SIZE 8u
// QVAV_MSG_STOP_SCAN_TASK carries the task alone, and QVAV_MSG_SCAN_PAGE_CLOSED the task and 1.
#define QVAV_STOP_SCAN_TASK_SIZE 4u
#define QVAV_SCAN_PAGE_CLOSED_SIZE 8u
// QVAV_MSG_RESTART_PROMPT_ANSWER carries this word when the user restarts now, and no data when
// later.
#define QVAV_RESTART_NOW 1u
// The answer to QVAV_MSG_SCAN_START_QUERY: the size, the options and 0. Until the user interface
// is ready, the options are 0 too.
#define QVAV_SCAN_START_ANSWER_SIZE 12u

// The object being scanned, of QVAV_MSG_SCAN_OBJECT: a task message with the number of objects
// scanned so far and the object's name.
#define QVAV_SCAN_OBJECT_OFFSET_SCANNED 16
#define QVAV_SCAN_OBJECT_OFFSET_NAME 20

// The end of a task, of QVAV_MSG_SCAN_FINISHED: a task message with the number of objects scanned
// and how the scan ended. An end code other than these says that the scan failed.
#define QVAV_SCAN_FINISHED_SIZE 20u
#define QVAV_SCAN_FINISHED_OFFSET_SCANNED 12
#define QVAV_SCAN_FINISHED_OFFSET_END_CODE 16
#define QVAV_SCAN_END_COMPLETED 0u
#define QVAV_SCAN_END_STOPPED 2u

// The status of an item action, of QVAV_MSG_ITEM_ACTION_STATUS: a task message with its code, 0,
// a QVAV_ERROR_ or a Windows error code.
#define QVAV_ITEM_ACTION_STATUS_SIZE 20u
#define QVAV_ITEM_ACTION_STATUS_OFFSET_CODE 16

// The report path, of QVAV_MSG_SCAN_REPORT_PATH: the task, then the path. A record of 12 bytes or
// fewer gives an empty path.
#define QVAV_SCAN_REPORT_PATH_OFFSET_TASK 0
#define QVAV_SCAN_REPORT_PATH_OFFSET_PATH 12

// The result of an update, of QVAV_MSG_UPDATE_RESULT: its code and a detail, which the failure's
// text shows. Codes from 1000 up are the user interface's own; any other below shows nothing.
#define QVAV_UPDATE_RESULT_SIZE 8u
#define QVAV_UPDATE_RESULT_OFFSET_CODE 0
#define QVAV_UPDATE_RESULT_OFFSET_DETAIL 4
#define QVAV_UPDATE_INSTALLED 0u
#define QVAV_UPDATE_NOT_NEEDED 2u
#define QVAV_UPDATE_INSTALL_FAILED 5u
#define QVAV_UPDATE_REJECTED 6u

// Another program's request for a scan, of QVAV_MSG_START_SCAN_COMMAND: its type, for whom to scan
// (a process id and a token handle in that process, which is passed on only when the user
// interface can duplicate it), and for QVAV_SCAN_COMMAND_PATHS the paths, separated by semicolons.
#define QVAV_SCAN_COMMAND_OFFSET_TYPE 0
#define QVAV_SCAN_COMMAND_OFFSET_PROCESS_ID 4
#define QVAV_SCAN_COMMAND_OFFSET_TOKEN 8
#define QVAV_SCAN_COMMAND_OFFSET_PATHS 12
#define QVAV_SCAN_COMMAND_PATHS QVAV_OPTION_RECENT_TARGET
