// Resource and control identifiers, shared by the .rc script and the code.
#pragma once

#define IDD_ABOUT 101
#define IDB_SKY 102
#define IDI_STELLWEN 103
#define IDR_ACCELERATORS 104
#define IDS_APP_TITLE 104
#define IDR_MAIN_MENU 105
#define IDS_SETUP 105
#define IDS_SHORT_NAME 106
#define IDD_CONTROL_PANEL 106
#define IDD_SKY_VIEW 107

#define IDC_PORT 1000
#define IDC_BAUD 1001
#define IDC_SCAN 1002
#define IDC_COLD_START 1003
#define IDC_START 1004
#define IDC_CORE_VERSION 1005
#define IDC_FW_VERSION 1006
#define IDC_P_VERSION 1007
#define IDC_SEND 1008
#define IDC_VTG 1009
#define IDC_POWER_SAVE 1010
#define IDC_WAAS 1011
#define IDC_LOG 1012
#define IDC_AUTO 1013
#define IDC_GET_VERSION 1014
#define IDC_FACTORY_RESET 1015
#define IDC_INTERVAL 1016
#define IDC_FILTER_FIELD 1017
#define IDC_FILTER_OP 1018
#define IDC_SET_FILTER 1019
#define IDC_LOG_NAME 1020
#define IDC_SNR_OFFSET 1021
#define IDC_CUSTOM 1022
#define IDC_GPS_ONLY 1023

#define IDM_ABOUT 40001
#define IDM_EXIT 40002
