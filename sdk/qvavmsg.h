// What travels between the anti-virus user interface and its neighbours on the bus: the endpoints,
// the message ids, and the sizes and constants of the records. Numbers in records are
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
// In the alternative product flavour it takes the place of the arc after the root.
#define QVAV_OID_AV_ALT_ARC "1.3.6.1.4.1.6627.31"
#define QVAV_OID_UPDATE_AGENT "1.3.6.1.4.1.6627.42.20"

// Generic messages, which every module answers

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

// From any program, to the user interface

#define QVAV_MSG_START_SCAN_COMMAND 0x24100007u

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

// Record sizes, in bytes.

// A scan request's size is the base size and the lengths of its targets' paths, each with its NUL
// but a lone target without; with no targets it is 1313.
#define QVAV_SCAN_REQUEST_BASE_SIZE 1312u
#define QVAV_SCAN_REQUEST_SIZE_WITHOUT_TARGETS 1313u
// The size word and the task of QVAV_MSG_SCAN_REPORT_REQUEST and QVAV_MSG_SCAN_RESULTS_CLOSED.
#define QVAV_SCAN_TASK_REF_SIZE 16u
// The size word and the task of QVAV_MSG_CANCEL_SCAN.
#define QVAV_CANCEL_SCAN_SIZE 8u
// The answer to QVAV_MSG_SCAN_START_QUERY: the size, the options and 0.
#define QVAV_SCAN_START_ANSWER_SIZE 12u
// The spyware block of QVAV_MSG_SPYWARE_ITEM_FOUND, from byte 12.
#define QVAV_SPYWARE_BLOCK_SIZE 1240u
