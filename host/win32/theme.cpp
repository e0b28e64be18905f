/*
 * Reads the user's light or dark choice from the registry and sets the matching frame on a window.
 * A missing choice travels through as an empty optional, and the window is then not touched.
 */
#include "host/win32/theme.h"

#include <dwmapi.h>

namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE, not named by every SDK.
constexpr DWORD kImmersiveDarkMode = 20;

}  // namespace

std::optional<bool> darkModeFor(std::optional<DWORD> appsUseLightTheme) {
  if (!appsUseLightTheme) return std::nullopt;
  // The stored value speaks of light, so the sense is reversed: 0 gives true, 1 gives false.
  return *appsUseLightTheme == 0;
}

std::optional<DWORD> readAppsUseLightTheme() {
  DWORD value = 0;
  DWORD size = sizeof value;
  // A value of another type than DWORD fails here and counts as missing.
  if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

void applyTheme(HWND window) {
  const std::optional<bool> dark = darkModeFor(readAppsUseLightTheme());
  if (!dark) return;
  const BOOL enable = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kImmersiveDarkMode, &enable, sizeof enable);
}
