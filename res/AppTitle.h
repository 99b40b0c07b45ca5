// The main window's title and class name, for the program and for the resource script, whose
// string table and version block take it as a macro: a resource compiler reads no constants.
#pragma once

#define STELLWEN_APP_TITLE "Stellwen for MTK"

#ifndef RC_INVOKED
constexpr const wchar_t* kAppTitle = L"" STELLWEN_APP_TITLE;
#endif
