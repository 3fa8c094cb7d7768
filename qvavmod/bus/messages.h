// Every message id that the module sends or receives, and the OIDs of the endpoints on the bus, by
// the names that the module uses. The numbers are those that the neighbours share.
#pragma once

#include <cstdint>

#include "sdk/qvavmsg.h"

// Endpoints and arcs

inline constexpr char OID_QV_ROOT[] = QVAV_OID_ROOT;
inline constexpr char OID_STATE_MODULE[] = QVAV_OID_STATE_MODULE;
inline constexpr char OID_USER_SESSION_MODULE[] = QVAV_OID_USER_SESSION_MODULE;
inline constexpr char OID_POLICY_MANAGER[] = QVAV_OID_POLICY_MANAGER;
inline constexpr char OID_AV_SERVICE[] = QVAV_OID_AV_SERVICE;
inline constexpr char OID_AV_UI_MODULE[] = QVAV_OID_AV_UI_MODULE;
inline constexpr char OID_FLYER_TARGET[] = QVAV_OID_FLYER_TARGET;
inline constexpr char OID_AV_ALT_ARC[] = QVAV_OID_AV_ALT_ARC;
inline constexpr char OID_UPDATE_AGENT[] = QVAV_OID_UPDATE_AGENT;

// Generic messages, which every module answers

inline constexpr uint32_t MSG_QUERY_VALUE = QVAV_MSG_QUERY_VALUE;
inline constexpr uint32_t MSG_PING = QVAV_MSG_PING;
inline constexpr uint32_t MSG_SET_VALUE = QVAV_MSG_SET_VALUE;
inline constexpr uint32_t MSG_SHUTDOWN = QVAV_MSG_SHUTDOWN;

// To and from the policy manager

inline constexpr uint32_t MSG_POLICY_GET = QVAV_MSG_POLICY_GET;
inline constexpr uint32_t MSG_POLICY_SET = QVAV_MSG_POLICY_SET;
inline constexpr uint32_t MSG_POLICY_QUERY_BLOCK = QVAV_MSG_POLICY_QUERY_BLOCK;
inline constexpr uint32_t MSG_POLICY_SUBSCRIBE = QVAV_MSG_POLICY_SUBSCRIBE;
inline constexpr uint32_t MSG_POLICY_UNSUBSCRIBE_ALL = QVAV_MSG_POLICY_UNSUBSCRIBE_ALL;
inline constexpr uint32_t MSG_POLICY_CHANGED = QVAV_MSG_POLICY_CHANGED;
inline constexpr uint32_t MSG_POLICY_QUERY_OID = QVAV_MSG_POLICY_QUERY_OID;
inline constexpr uint32_t MSG_POLICY_SUBMIT_FILE = QVAV_MSG_POLICY_SUBMIT_FILE;
inline constexpr uint32_t MSG_POLICY_SET_GROUP = QVAV_MSG_POLICY_SET_GROUP;

// To and from the user-session module

inline constexpr uint32_t MSG_SESSION_NOTIFY = QVAV_MSG_SESSION_NOTIFY;
inline constexpr uint32_t MSG_SESSION_BLOCKING_REQUEST = QVAV_MSG_SESSION_BLOCKING_REQUEST;
inline constexpr uint32_t MSG_CONSOLE_MENU_ADD_ITEM = QVAV_MSG_CONSOLE_MENU_ADD_ITEM;
inline constexpr uint32_t MSG_CONSOLE_MENU_REMOVE_ITEM = QVAV_MSG_CONSOLE_MENU_REMOVE_ITEM;
inline constexpr uint32_t MSG_CONSOLE_MENU_ITEM_SELECTED = QVAV_MSG_CONSOLE_MENU_ITEM_SELECTED;
inline constexpr uint32_t MSG_SESSION_QUERY_TEXT = QVAV_MSG_SESSION_QUERY_TEXT;
inline constexpr uint32_t MSG_SESSION_REQUEST_07 = QVAV_MSG_SESSION_REQUEST_07;
inline constexpr uint32_t MSG_CONSOLE_MENU_MODIFY_ITEM = QVAV_MSG_CONSOLE_MENU_MODIFY_ITEM;
inline constexpr uint32_t MSG_SESSION_REQUEST_09 = QVAV_MSG_SESSION_REQUEST_09;
inline constexpr uint32_t MSG_SESSION_REQUEST_0A = QVAV_MSG_SESSION_REQUEST_0A;
inline constexpr uint32_t MSG_SESSION_REQUEST_0B = QVAV_MSG_SESSION_REQUEST_0B;
inline constexpr uint32_t MSG_SESSION_REQUEST_0C = QVAV_MSG_SESSION_REQUEST_0C;

// To the anti-virus service

inline constexpr uint32_t MSG_STOP_SCAN_TASK = QVAV_MSG_STOP_SCAN_TASK;
inline constexpr uint32_t MSG_SCAN_TARGETS = QVAV_MSG_SCAN_TARGETS;
inline constexpr uint32_t MSG_SERVICE_QUERY = QVAV_MSG_SERVICE_QUERY;
inline constexpr uint32_t MSG_SCAN_PAGE_CLOSED = QVAV_MSG_SCAN_PAGE_CLOSED;
inline constexpr uint32_t MSG_DATABASE_UPDATED = QVAV_MSG_DATABASE_UPDATED;
inline constexpr uint32_t MSG_UI_HELLO = QVAV_MSG_UI_HELLO;
inline constexpr uint32_t MSG_UI_BYE = QVAV_MSG_UI_BYE;
inline constexpr uint32_t MSG_RESTART_PROMPT_ANSWER = QVAV_MSG_RESTART_PROMPT_ANSWER;
inline constexpr uint32_t MSG_SCAN_REQUEST = QVAV_MSG_SCAN_REQUEST;
inline constexpr uint32_t MSG_CANCEL_SCAN = QVAV_MSG_CANCEL_SCAN;
inline constexpr uint32_t MSG_SCAN_REPORT_REQUEST = QVAV_MSG_SCAN_REPORT_REQUEST;
inline constexpr uint32_t MSG_SCAN_RESULTS_CLOSED = QVAV_MSG_SCAN_RESULTS_CLOSED;

// From the anti-virus service

inline constexpr uint32_t MSG_SERVICE_NOTICE_0D = QVAV_MSG_SERVICE_NOTICE_0D;
inline constexpr uint32_t MSG_SCAN_START_QUERY = QVAV_MSG_SCAN_START_QUERY;
inline constexpr uint32_t MSG_INFECTION_FOUND = QVAV_MSG_INFECTION_FOUND;
inline constexpr uint32_t MSG_SCAN_REPORT_PATH = QVAV_MSG_SCAN_REPORT_PATH;
inline constexpr uint32_t MSG_SCAN_TASK_INFO = QVAV_MSG_SCAN_TASK_INFO;
inline constexpr uint32_t MSG_SCAN_STATUS = QVAV_MSG_SCAN_STATUS;
inline constexpr uint32_t MSG_UPDATE_RESULT = QVAV_MSG_UPDATE_RESULT;
inline constexpr uint32_t MSG_RESTART_PROMPT = QVAV_MSG_RESTART_PROMPT;
inline constexpr uint32_t MSG_SCAN_TASK_STARTED = QVAV_MSG_SCAN_TASK_STARTED;
inline constexpr uint32_t MSG_SCAN_PROGRESS = QVAV_MSG_SCAN_PROGRESS;
inline constexpr uint32_t MSG_SCAN_OBJECT = QVAV_MSG_SCAN_OBJECT;
inline constexpr uint32_t MSG_SCAN_INFECTION = QVAV_MSG_SCAN_INFECTION;
inline constexpr uint32_t MSG_SPYWARE_ITEM_FOUND = QVAV_MSG_SPYWARE_ITEM_FOUND;
inline constexpr uint32_t MSG_ITEM_ACTION_RESULT = QVAV_MSG_ITEM_ACTION_RESULT;
inline constexpr uint32_t MSG_ITEM_ACTION_STATUS = QVAV_MSG_ITEM_ACTION_STATUS;
inline constexpr uint32_t MSG_SCAN_PROGRESS_NOTICE = QVAV_MSG_SCAN_PROGRESS_NOTICE;
inline constexpr uint32_t MSG_SCAN_FINISHED = QVAV_MSG_SCAN_FINISHED;

// From the module to itself, and from other programs

inline constexpr uint32_t MSG_SCAN_STARTED = QVAV_MSG_SCAN_STARTED;
inline constexpr uint32_t MSG_START_SCAN_COMMAND = QVAV_MSG_START_SCAN_COMMAND;

// To the state module, the flyer target and the update agent

inline constexpr uint32_t MSG_QUERY_MODULE_STATE = QVAV_MSG_QUERY_MODULE_STATE;
inline constexpr uint32_t MSG_SHOW_FLYER = QVAV_MSG_SHOW_FLYER;
inline constexpr uint32_t MSG_START_AUTOMATIC_UPDATE = QVAV_MSG_START_AUTOMATIC_UPDATE;

// How long a module has to answer MSG_PING, where the caller sets no other limit.
inline constexpr uint32_t kPingTimeoutMs = 2000;
