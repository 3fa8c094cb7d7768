// The addresses and message ids of the bus, as the module's neighbours know them. They are written
// out here a second time on purpose: a wrong id on either side then fails a test.
#pragma once

#include <cstdint>

#include "framework/cstring.h"
#include "sdk/qvma32.h"
#include "standins/services/bytes.h"

namespace standin {

// One request or notice. A peer picks its handler by `id` and unpacks `data` itself; the policy
// manager also keeps `sender` as the address to which it posts change notices.
struct Message {
  uint32_t id = 0;
  Bytes data{};
  CString sender{};  // Filled in on arrival.
};

// The defaults mean success without data, so a handler can end with `return {}`. `status` speaks
// for the bus call alone: a policy write that is refused still carries QVMA_OK, and the refusal is
// the first word of `data`.
struct Answer {
  QvmaStatus status = QVMA_OK;
  Bytes data{};
};

constexpr char OID_STATE_MODULE[] = "1.3.6.1.4.1.6627.11.1.12";
constexpr char OID_USER_SESSION_MODULE[] = "1.3.6.1.4.1.6627.11.1.13";
constexpr char OID_POLICY_MANAGER[] = "1.3.6.1.4.1.6627.11.1.15";
// Also the textual start of the addresses of the user-interface module and the flyer target, so a
// match by prefix would take in all three.
constexpr char OID_AV_SERVICE[] = "1.3.6.1.4.1.6627.12";
constexpr char OID_AV_UI_MODULE[] = "1.3.6.1.4.1.6627.12.1.26";
constexpr char OID_FLYER_TARGET[] = "1.3.6.1.4.1.6627.12.10.200.60";
constexpr char OID_UPDATE_AGENT[] = "1.3.6.1.4.1.6627.42.20";

// Every module
constexpr uint32_t MSG_QUERY_VALUE = 0x04000001;
constexpr uint32_t MSG_PING = 0x04000002;
constexpr uint32_t MSG_SET_VALUE = 0x04000003;
constexpr uint32_t MSG_SHUTDOWN = 0x04000004;

// The policy manager
constexpr uint32_t MSG_POLICY_GET = 0x24030001;
constexpr uint32_t MSG_POLICY_SET = 0x24030002;
// PolicyManager::Handle has no case for this id, for MSG_POLICY_QUERY_OID or for
// MSG_POLICY_SUBMIT_FILE, and gives QVMA_E_UNKNOWN_MESSAGE for them.
constexpr uint32_t MSG_POLICY_QUERY_BLOCK = 0x24030004;
constexpr uint32_t MSG_POLICY_SUBSCRIBE = 0x24030005;
constexpr uint32_t MSG_POLICY_UNSUBSCRIBE_ALL = 0x24030006;
// Goes the other way, from the policy manager to its subscribers. It is posted, so no answer is
// awaited.
constexpr uint32_t MSG_POLICY_CHANGED = 0x24030007;
constexpr uint32_t MSG_POLICY_QUERY_OID = 0x24030009;
constexpr uint32_t MSG_POLICY_SUBMIT_FILE = 0x2403000A;
constexpr uint32_t MSG_POLICY_SET_GROUP = 0x2403000B;

// The user-session module
constexpr uint32_t MSG_CONSOLE_MENU_ADD_ITEM = 0x24050003;
constexpr uint32_t MSG_CONSOLE_MENU_REMOVE_ITEM = 0x24050004;
constexpr uint32_t MSG_CONSOLE_MENU_ITEM_SELECTED = 0x24050005;
constexpr uint32_t MSG_CONSOLE_MENU_MODIFY_ITEM = 0x24050008;

// The state module, the flyer target and the update agent
constexpr uint32_t MSG_QUERY_MODULE_STATE = 0x2407000E;
constexpr uint32_t MSG_SHOW_FLYER = 0x20270002;
constexpr uint32_t MSG_START_AUTOMATIC_UPDATE = 0x202A001E;

// To the anti-virus service
constexpr uint32_t MSG_SCAN_TARGETS = 0x24100001;
// The leading digit is 1 here and 2 in the ids around it. It is part of the id, since handlers
// compare all 32 bits.
constexpr uint32_t MSG_STOP_SCAN_TASK = 0x14100002;
constexpr uint32_t MSG_SERVICE_QUERY = 0x24100004;
constexpr uint32_t MSG_SCAN_PAGE_CLOSED = 0x24100005;
constexpr uint32_t MSG_DATABASE_UPDATED = 0x24100008;
constexpr uint32_t MSG_UI_HELLO = 0x24100012;
constexpr uint32_t MSG_UI_BYE = 0x24100013;
constexpr uint32_t MSG_RESTART_PROMPT_ANSWER = 0x24100014;
constexpr uint32_t MSG_SCAN_REQUEST = 0x24100020;
constexpr uint32_t MSG_CANCEL_SCAN = 0x24100021;
constexpr uint32_t MSG_SCAN_REPORT_REQUEST = 0x24100022;
constexpr uint32_t MSG_SCAN_RESULTS_CLOSED = 0x24100023;

// To the user-interface module
constexpr uint32_t MSG_INFECTION_FOUND = 0x24100003;
// These numbers interleave with those sent to the service: 03 and 07 come here, 04 and 05 go
// there. The number alone therefore does not tell the direction.
constexpr uint32_t MSG_START_SCAN_COMMAND = 0x24100007;
constexpr uint32_t MSG_SCAN_REPORT_PATH = 0x24100009;
constexpr uint32_t MSG_SCAN_TASK_INFO = 0x2410000A;
constexpr uint32_t MSG_SCAN_STATUS = 0x2410000B;
constexpr uint32_t MSG_SCAN_PROGRESS_NOTICE = 0x3410000C;
constexpr uint32_t MSG_SERVICE_NOTICE_0D = 0x1410000D;
constexpr uint32_t MSG_UPDATE_RESULT = 0x2410000E;
constexpr uint32_t MSG_RESTART_PROMPT = 0x2410000F;
constexpr uint32_t MSG_SCAN_TASK_STARTED = 0x24100040;
// Begins with 3, as MSG_SCAN_PROGRESS_NOTICE does, while MSG_SCAN_PROGRESS next to it begins with
// 2.
constexpr uint32_t MSG_SCAN_FINISHED = 0x34100041;
constexpr uint32_t MSG_SCAN_PROGRESS = 0x24100042;
constexpr uint32_t MSG_SCAN_OBJECT = 0x24100043;
constexpr uint32_t MSG_SCAN_INFECTION = 0x24100044;
constexpr uint32_t MSG_SPYWARE_ITEM_FOUND = 0x24100045;
constexpr uint32_t MSG_ITEM_ACTION_RESULT = 0x24100046;
constexpr uint32_t MSG_ITEM_ACTION_STATUS = 0x24100047;
constexpr uint32_t MSG_SCAN_START_QUERY = 0x14100048;
constexpr uint32_t MSG_SCAN_STARTED = 0x1410005A;

}  // namespace standin
