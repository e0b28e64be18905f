/*
 * Turns the first usable of three scale sources into a factor from 1 to 4. The X resource text is
 * parsed separately from the display connection that supplies it, and a source that is absent or
 * malformed lets the next one decide.
 */
#include "host/sdl/desktop_scale.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

// 120 DPI gives 1.25 and stays; 107 DPI gives about 1.11 and becomes 1.0; 72 DPI gives 0.75 and is
// raised to 1.
double inQuarterSteps(double scale) {
  const double stepped = std::round(scale * 4) / 4;
  return stepped < 1.0 ? 1.0 : stepped > 4.0 ? 4.0 : stepped;
}

// NaN has to be stopped here, as it would pass both range comparisons in inQuarterSteps.
bool usable(std::optional<double> dpi) { return dpi && std::isfinite(*dpi) && *dpi > 0; }

}  // namespace

double desktopScale(std::optional<double> xftDpi, const char* gdkScale, std::optional<double> displayDpi) {
  if (usable(xftDpi)) return inQuarterSteps(*xftDpi / 96.0);
  if (gdkScale != nullptr && *gdkScale != '\0') {
    char* end = nullptr;
    const long whole = std::strtol(gdkScale, &end, 10);
    // The whole text must be a number: "2" counts, while "1.5" stops at the point and falls
    // through to displayDpi.
    if (*end == '\0' && whole >= 1) return inQuarterSteps(static_cast<double>(whole));
  }
  if (usable(displayDpi)) return inQuarterSteps(*displayDpi / 96.0);
  return 1.0;
}

std::optional<double> xftDpiResource(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line)) {
    constexpr std::string_view kName = "Xft.dpi:";
    if (line.compare(0, kName.size(), kName) != 0) continue;
    const std::string value = line.substr(kName.size());
    char* end = nullptr;
    const double dpi = std::strtod(value.c_str(), &end);
    while (*end == ' ' || *end == '\t') ++end;
    // The first Xft.dpi line settles it; text without a number, or with anything but blanks after
    // it, ends the search with no value.
    if (end == value.c_str() || *end != '\0') return std::nullopt;
    return dpi;
  }
  return std::nullopt;
}

std::optional<double> x11XftDpi() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  const char* resources = XResourceManagerString(display);
  // The resource string belongs to the display, so it is parsed before XCloseDisplay.
  std::optional<double> dpi = resources != nullptr ? xftDpiResource(resources) : std::nullopt;
  XCloseDisplay(display);
  return dpi;
}
