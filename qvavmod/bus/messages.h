// Every message id that the module sends or receives, and the OIDs of the endpoints on the bus.
#pragma once

#include <cstdint>

// Endpoints and arcs

inline constexpr char OID_QV_ROOT[] = "1.3.6.1.4.1.6627";
inline constexpr char OID_STATE_MODULE[] = "1.3.6.1.4.1.6627.11.1.12";
inline constexpr char OID_USER_SESSION_MODULE[] = "1.3.6.1.4.1.6627.11.1.13";
inline constexpr char OID_POLICY_MANAGER[] = "1.3.6.1.4.1.6627.11.1.15";
inline constexpr char OID_AV_SERVICE[] = "1.3.6.1.4.1.6627.12";
inline constexpr char OID_AV_UI_MODULE[] = "1.3.6.1.4.1.6627.12.1.26";
inline constexpr char OID_FLYER_TARGET[] = "1.3.6.1.4.1.6627.12.10.200.60";
inline constexpr char OID_AV_ALT_ARC[] = "1.3.6.1.4.1.6627.31";
inline constexpr char OID_UPDATE_AGENT[] = "1.3.6.1.4.1.6627.42.20";

// Generic messages, which every module answers

inline constexpr uint32_t MSG_QUERY_VALUE = 0x04000001;
inline constexpr uint32_t MSG_PING = 0x04000002;
inline constexpr uint32_t MSG_SET_VALUE = 0x04000003;
inline constexpr uint32_t MSG_SHUTDOWN = 0x04000004;

// To and from the policy manager

inline constexpr uint32_t MSG_POLICY_GET = 0x24030001;
inline constexpr uint32_t MSG_POLICY_SET = 0x24030002;
inline constexpr uint32_t MSG_POLICY_QUERY_BLOCK = 0x24030004;
inline constexpr uint32_t MSG_POLICY_SUBSCRIBE = 0x24030005;
inline constexpr uint32_t MSG_POLICY_UNSUBSCRIBE_ALL = 0x24030006;
inline constexpr uint32_t MSG_POLICY_CHANGED = 0x24030007;
inline constexpr uint32_t MSG_POLICY_QUERY_OID = 0x24030009;
inline constexpr uint32_t MSG_POLICY_SUBMIT_FILE = 0x2403000A;
inline constexpr uint32_t MSG_POLICY_SET_GROUP = 0x2403000B;

// To and from the user-session module

inline constexpr uint32_t MSG_SESSION_NOTIFY = 0x14050001;
inline constexpr uint32_t MSG_SESSION_BLOCKING_REQUEST = 0x14050002;
inline constexpr uint32_t MSG_CONSOLE_MENU_ADD_ITEM = 0x24050003;
inline constexpr uint32_t MSG_CONSOLE_MENU_REMOVE_ITEM = 0x24050004;
inline constexpr uint32_t MSG_CONSOLE_MENU_ITEM_SELECTED = 0x24050005;
inline constexpr uint32_t MSG_SESSION_QUERY_TEXT = 0x24050006;
inline constexpr uint32_t MSG_SESSION_REQUEST_07 = 0x24050007;
inline constexpr uint32_t MSG_CONSOLE_MENU_MODIFY_ITEM = 0x24050008;
inline constexpr uint32_t MSG_SESSION_REQUEST_09 = 0x24050009;
inline constexpr uint32_t MSG_SESSION_REQUEST_0A = 0x2405000A;
inline constexpr uint32_t MSG_SESSION_REQUEST_0B = 0x2405000B;
inline constexpr uint32_t MSG_SESSION_REQUEST_0C = 0x2405000C;

// To the anti-virus service

inline constexpr uint32_t MSG_STOP_SCAN_TASK = 0x14100002;
inline constexpr uint32_t MSG_SCAN_TARGETS = 0x24100001;
inline constexpr uint32_t MSG_SERVICE_QUERY = 0x24100004;
inline constexpr uint32_t MSG_SCAN_PAGE_CLOSED = 0x24100005;
inline constexpr uint32_t MSG_DATABASE_UPDATED = 0x24100008;
inline constexpr uint32_t MSG_UI_HELLO = 0x24100012;
inline constexpr uint32_t MSG_UI_BYE = 0x24100013;
inline constexpr uint32_t MSG_RESTART_PROMPT_ANSWER = 0x24100014;
inline constexpr uint32_t MSG_SCAN_REQUEST = 0x24100020;
inline constexpr uint32_t MSG_CANCEL_SCAN = 0x24100021;
inline constexpr uint32_t MSG_SCAN_REPORT_REQUEST = 0x24100022;
inline constexpr uint32_t MSG_SCAN_RESULTS_CLOSED = 0x24100023;

// From the anti-virus service

inline constexpr uint32_t MSG_SERVICE_NOTICE_0D = 0x1410000D;
inline constexpr uint32_t MSG_SCAN_START_QUERY = 0x14100048;
inline constexpr uint32_t MSG_INFECTION_FOUND = 0x24100003;
inline constexpr uint32_t MSG_SCAN_REPORT_PATH = 0x24100009;
inline constexpr uint32_t MSG_SCAN_TASK_INFO = 0x2410000A;
inline constexpr uint32_t MSG_SCAN_STATUS = 0x2410000B;
inline constexpr uint32_t MSG_UPDATE_RESULT = 0x2410000E;
inline constexpr uint32_t MSG_RESTART_PROMPT = 0x2410000F;
inline constexpr uint32_t MSG_SCAN_TASK_STARTED = 0x24100040;
inline constexpr uint32_t MSG_SCAN_PROGRESS = 0x24100042;
inline constexpr uint32_t MSG_SCAN_OBJECT = 0x24100043;
inline constexpr uint32_t MSG_SCAN_INFECTION = 0x24100044;
inline constexpr uint32_t MSG_SPYWARE_ITEM_FOUND = 0x24100045;
inline constexpr uint32_t MSG_ITEM_ACTION_RESULT = 0x24100046;
inline constexpr uint32_t MSG_ITEM_ACTION_STATUS = 0x24100047;
inline constexpr uint32_t MSG_SCAN_PROGRESS_NOTICE = 0x3410000C;
inline constexpr uint32_t MSG_SCAN_FINISHED = 0x34100041;

// From the module to itself, and from other programs

inline constexpr uint32_t MSG_SCAN_STARTED = 0x1410005A;
inline constexpr uint32_t MSG_START_SCAN_COMMAND = 0x24100007;

// To the state module, the flyer target and the update agent

inline constexpr uint32_t MSG_QUERY_MODULE_STATE = 0x2407000E;
inline constexpr uint32_t MSG_SHOW_FLYER = 0x20270002;
inline constexpr uint32_t MSG_START_AUTOMATIC_UPDATE = 0x202A001E;

// How long a module has to answer MSG_PING, where the caller sets no other limit.
inline constexpr uint32_t kPingTimeoutMs = 2000;
