// How many window pixels a logical pixel takes on a Linux desktop, found the
// way desktop toolkits find it: the X resource Xft.dpi (set by GNOME, KDE
// and Xfce), then GDK_SCALE, then the DPI the display reports. On Wayland
// the window is in logical units already and SDL's high-DPI drawable size
// carries the output scale, so SDL reports no DPI there and the scale is 1.
#pragma once

#include <optional>
#include <string>

// The quarter step nearest dpi / 96 (desktops offer quarter steps, and
// rounding noise in a reported DPI would blur the board), or GDK_SCALE's
// whole number; within 1..4.
// Each source counts only when it holds a usable value.
double desktopScale(std::optional<double> xftDpi, const char* gdkScale, std::optional<double> displayDpi);

// Xft.dpi from the text of the X resource database, when it holds one.
std::optional<double> xftDpiResource(const std::string& resources);

// Xft.dpi of the X display the program runs on; none off X11.
std::optional<double> x11XftDpi();
