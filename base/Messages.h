// Private message numbers of the main window.
#pragma once

#include <windows.h>

constexpr UINT UM_TOGGLE_PORT = 2724;
constexpr UINT UM_COLD_START = 2725;
constexpr UINT UM_NMEA_LINE = 2726;
// 2727 is unused and gets the default answer.
constexpr UINT UM_POWER_SAVE_ON = 2728;
constexpr UINT UM_POWER_SAVE_OFF = 2729;
constexpr UINT UM_WAAS_ON = 2730;
constexpr UINT UM_WAAS_OFF = 2731;
constexpr UINT UM_VTG_ON = 2732;
constexpr UINT UM_VTG_OFF = 2733;
constexpr UINT UM_GET_VERSION = 2734;
constexpr UINT UM_LOG_OPEN = 2735;
constexpr UINT UM_LOG_CLOSE = 2736;
constexpr UINT UM_SEND_CUSTOM = 2737;
constexpr UINT UM_AUTO_SEND_ON = 2738;
constexpr UINT UM_AUTO_SEND_OFF = 2739;
constexpr UINT UM_FACTORY_RESET = 2740;
constexpr UINT UM_GPS_ONLY = 2741;
// Between the main window and the Receiver window.
constexpr UINT UM_RECEIVER_SEND = 2742;
constexpr UINT UM_RESTART = 2743;
constexpr UINT UM_COMMAND_WRITTEN = 2744;
constexpr UINT UM_RECEIVER_LINE = 2745;
constexpr UINT UM_FIND_BAUD = 2746;
constexpr UINT UM_BAUD_FOUND = 2747;
constexpr UINT UM_SET_REOPEN = 2748;
constexpr UINT UM_REPLAY_SPEED = 2749;
constexpr UINT UM_REPLAY_PAUSE = 2750;
constexpr UINT UM_REPLAY_STEP = 2751;
constexpr UINT UM_REPLAY_PROGRESS = 2752;
constexpr UINT UM_LINK_STATE = 2753;
// A note of the link for the Receiver window's status: lParam the text, wParam the LinkState it
// tells of, as UM_LINK_STATE will tell it.
constexpr UINT UM_RECEIVER_NOTICE = 2754;
// From the reader thread to the main window: the open port's device has gone (wParam: the
// session's generation when it was opened).
constexpr UINT UM_PORT_LOST = 2755;
// From the Analysis window's log reader to that window: wParam the percent read, and the end.
constexpr UINT UM_ANALYSIS_PROGRESS = 2756;
constexpr UINT UM_ANALYSIS_DONE = 2757;
// From the Receiver window to the main window: a campaign's results changed (lParam: the
// TtffResults, valid during the call).
constexpr UINT UM_TTFF_RESULTS = 2758;
// From the link to the main window: a port was opened or a replay started, a new session; lParam
// points to its SessionFacts for the time of the call.
constexpr UINT UM_SESSION_STARTED = 2759;
// From the Receiver window to the main window: upload orbits (lParam: an EpoUploadRequest, valid
// during the call; 1 when it started), cancel the upload, and fill lParam's AidPosition with the
// last fix seen in this run or an earlier one (1 when there is one).
constexpr UINT UM_EPO_UPLOAD = 2790;
constexpr UINT UM_EPO_CANCEL = 2791;
constexpr UINT UM_LAST_FIX = 2792;
// From the upload's thread to the Receiver window: wParam packets acknowledged of lParam, and the
// end (lParam: an EpoUploadOutcome the window deletes).
constexpr UINT UM_EPO_PROGRESS = 2793;
constexpr UINT UM_EPO_DONE = 2794;
// From the Analysis window's report writer to that window: wParam the percent written, and the
// end.
constexpr UINT UM_REPORT_PROGRESS = 2760;
constexpr UINT UM_REPORT_DONE = 2761;
// From the Compare window's reader of two recordings to that window: the comparison is read.
constexpr UINT UM_COMPARE_DONE = 2762;
