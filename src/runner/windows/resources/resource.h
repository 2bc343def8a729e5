#pragma once
// Resource ids of plenora.exe.

// The application icon group, also the window class icon.
#define IDI_APP_ICON 101
