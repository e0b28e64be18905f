// Dots per inch of a monitor and of a window; 96 is 100 %.
#pragma once

#include <windows.h>

constexpr unsigned kDefaultDpi = 96;

// The monitor's effective DPI where the system can tell it per monitor
// (Windows 8.1 and later), else the desktop's.
unsigned monitorDpi(HMONITOR monitor);
unsigned windowDpi(HWND window);
