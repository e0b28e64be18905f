#include "host/win32/theme.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Sets or removes the user's value for one test and puts the old one back.
class StoredLightTheme {
 public:
  StoredLightTheme() { saved_ = readAppsUseLightTheme(); }
  ~StoredLightTheme() { set(saved_); }
  void set(std::optional<DWORD> value) {
    if (value)
      RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &*value, sizeof *value);
    else
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme");
  }

 private:
  std::optional<DWORD> saved_;
};

}  // namespace

TEST(Theme, DarkOnlyWhenTheLightThemeIsOffAndNothingWithoutAValue) {
  const struct {
    std::optional<DWORD> stored;
    std::optional<bool> dark;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {0, true},
      {1, false},
      {2, false},
  };
  for (const auto& c : cases) EXPECT_EQ(darkModeFor(c.stored), c.dark) << (c.stored ? *c.stored : -1);
}

TEST(Theme, TheValueIsReadFromTheUsersPersonalizeKey) {
  StoredLightTheme stored;
  for (const std::optional<DWORD> value : {std::optional<DWORD>(0), std::optional<DWORD>(1), std::optional<DWORD>()}) {
    stored.set(value);
    EXPECT_EQ(readAppsUseLightTheme(), value);
  }
  // A value of another type cannot be read as the setting.
  RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_SZ, L"0", 4);
  EXPECT_EQ(readAppsUseLightTheme(), std::nullopt);
}
