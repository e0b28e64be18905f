// The names of files set aside and of saved games carry the local time, so
// that they sort by it, and a second one in the same second gets its own.
#include "host/common/user_file_names.h"

#include <gtest/gtest.h>

namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return when;
}

TEST(UserFileNamesTest, NamesCarryTheDateAndTimeAndACopyNumberAfterTheFirst) {
  const struct {
    std::tm when;
    int copy;
    const char* aside;
    const char* pgn;
  } cases[] = {
      {at(2026, 12, 21, 7, 15, 30), 1, "game.txt.bad-20261221-071530", "Brelo Chess 2026-12-21 07-15-30.pgn"},
      {at(2026, 12, 21, 7, 15, 30), 2, "game.txt.bad-20261221-071530-2", "Brelo Chess 2026-12-21 07-15-30 (2).pgn"},
      {at(2027, 1, 2, 23, 59, 59), 12, "game.txt.bad-20270102-235959-12", "Brelo Chess 2027-01-02 23-59-59 (12).pgn"},
      {at(2026, 3, 4, 0, 0, 0), 1, "game.txt.bad-20260304-000000", "Brelo Chess 2026-03-04 00-00-00.pgn"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(asideName(kKeptGameFile, c.when, c.copy), c.aside);
    EXPECT_EQ(pgnFileName(c.when, c.copy), c.pgn);
  }
}

TEST(UserFileNamesTest, NamesHoldNoCharacterThatAWindowsFileNameRefuses) {
  const std::tm when = at(2026, 12, 21, 7, 15, 30);
  for (const std::string& name : {asideName(kKeptGameFile, when, 3), pgnFileName(when, 3)})
    EXPECT_EQ(name.find_first_of("<>:\"/\\|?*"), std::string::npos) << name;
}

TEST(UserFileNamesTest, LocalTimeIsTheCalendarTimeOfTheSameMoment) {
  const std::time_t now = std::time(nullptr);
  std::tm copy = localTime(now);
  EXPECT_EQ(std::mktime(&copy), now);
}

}  // namespace
