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
