// The main window's title and class name; string IDS_APP_TITLE in stellwen.rc holds the same text.
#pragma once

constexpr const wchar_t* kAppTitle = L"Stellwen for MTK";
