/* A neighbour written in C sees the interfaces through sdk/ alone. The test compiles this file
   once for each header, which it includes first, so that each must stand by itself. */
#include "qvavmsg.h"
#include "qvlapi.h"
#include "qvma32.h"
#include "qvmpi.h"
#include "qvpmapi.h"

/* These change what the Windows headers declare for the includer, which is not ours to choose. */
#if defined(NOMINMAX) || defined(WIN32_LEAN_AND_MEAN)
#error "an interface header chooses the includer's Windows headers"
#endif

/* The ids are integer constants, and no two are alike: a repeated case does not compile. */
int IsKnownMessage(uint32_t id) {
  switch (id) {
    case QVAV_MSG_QUERY_VALUE:
    case QVAV_MSG_PING:
    case QVAV_MSG_SET_VALUE:
    case QVAV_MSG_SHUTDOWN:
    case QVAV_MSG_POLICY_GET:
    case QVAV_MSG_POLICY_SET:
    case QVAV_MSG_POLICY_QUERY_BLOCK:
    case QVAV_MSG_POLICY_SUBSCRIBE:
    case QVAV_MSG_POLICY_UNSUBSCRIBE_ALL:
    case QVAV_MSG_POLICY_CHANGED:
    case QVAV_MSG_POLICY_QUERY_OID:
    case QVAV_MSG_POLICY_SUBMIT_FILE:
    case QVAV_MSG_POLICY_SET_GROUP:
    case QVAV_MSG_SESSION_NOTIFY:
    case QVAV_MSG_SESSION_BLOCKING_REQUEST:
    case QVAV_MSG_CONSOLE_MENU_ADD_ITEM:
    case QVAV_MSG_CONSOLE_MENU_REMOVE_ITEM:
    case QVAV_MSG_CONSOLE_MENU_ITEM_SELECTED:
    case QVAV_MSG_SESSION_QUERY_TEXT:
    case QVAV_MSG_SESSION_REQUEST_07:
    case QVAV_MSG_CONSOLE_MENU_MODIFY_ITEM:
    case QVAV_MSG_SESSION_REQUEST_09:
    case QVAV_MSG_SESSION_REQUEST_0A:
    case QVAV_MSG_SESSION_REQUEST_0B:
    case QVAV_MSG_SESSION_REQUEST_0C:
    case QVAV_MSG_STOP_SCAN_TASK:
    case QVAV_MSG_SCAN_TARGETS:
    case QVAV_MSG_SERVICE_QUERY:
    case QVAV_MSG_SCAN_PAGE_CLOSED:
    case QVAV_MSG_DATABASE_UPDATED:
    case QVAV_MSG_UI_HELLO:
    case QVAV_MSG_UI_BYE:
    case QVAV_MSG_RESTART_PROMPT_ANSWER:
    case QVAV_MSG_SCAN_REQUEST:
    case QVAV_MSG_CANCEL_SCAN:
    case QVAV_MSG_SCAN_REPORT_REQUEST:
    case QVAV_MSG_SCAN_RESULTS_CLOSED:
    case QVAV_MSG_SERVICE_NOTICE_0D:
    case QVAV_MSG_SCAN_START_QUERY:
    case QVAV_MSG_INFECTION_FOUND:
    case QVAV_MSG_SCAN_REPORT_PATH:
    case QVAV_MSG_SCAN_TASK_INFO:
    case QVAV_MSG_SCAN_STATUS:
    case QVAV_MSG_UPDATE_RESULT:
    case QVAV_MSG_RESTART_PROMPT:
    case QVAV_MSG_SCAN_TASK_STARTED:
    case QVAV_MSG_SCAN_PROGRESS:
    case QVAV_MSG_SCAN_OBJECT:
    case QVAV_MSG_SCAN_INFECTION:
    case QVAV_MSG_SPYWARE_ITEM_FOUND:
    case QVAV_MSG_ITEM_ACTION_RESULT:
    case QVAV_MSG_ITEM_ACTION_STATUS:
    case QVAV_MSG_SCAN_PROGRESS_NOTICE:
    case QVAV_MSG_SCAN_FINISHED:
    case QVAV_MSG_START_SCAN_COMMAND:
    case QVAV_MSG_SCAN_STARTED:
    case QVAV_MSG_QUERY_MODULE_STATE:
    case QVAV_MSG_SHOW_FLYER:
    case QVAV_MSG_START_AUTOMATIC_UPDATE:
      return 1;
    default:
      return 0;
  }
}
