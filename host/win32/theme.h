// The title bar follows the user's app theme: dark when
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize
// "AppsUseLightTheme" is 0, light otherwise, the system's default when the
// value cannot be read.
#pragma once

#include <windows.h>

#include <optional>

// The dark-mode attribute for a stored value; none when there is no value.
std::optional<bool> darkModeFor(std::optional<DWORD> appsUseLightTheme);

std::optional<DWORD> readAppsUseLightTheme();

// Sets the desktop window manager's immersive dark mode attribute (20) of
// `window`, or leaves it alone.
void applyTheme(HWND window);
