/*
 * Converts time controls between milliseconds and two text forms, one counting the base in minutes
 * and one in seconds. Both readers pass their numbers through one strict parser and give nothing
 * when either part fails.
 */
#include "app/time_control.h"

#include <charconv>

namespace {

// from_chars stops at the first character that is no digit, so the end check is what refuses "5x";
// overflow arrives as an error.
std::optional<std::int64_t> Whole(std::string_view text, std::int64_t least, std::int64_t most) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least || value > most)
    return std::nullopt;
  return value;
}

}  // namespace

std::string TimeControl::Text() const {
  if (!Timed()) return "none";
  return std::to_string(baseMs / 60000) + "+" + std::to_string(incrementMs / 1000);
}

// The base is in seconds here: 180000 and 2000 ms give "180+2", where Text gives "3+2".
std::string TimeControl::PgnText() const {
  if (!Timed()) return "-";
  return std::to_string(baseMs / 1000) + "+" + std::to_string(incrementMs / 1000);
}

std::optional<TimeControl> TimeControl::Read(std::string_view text) {
  if (text == "none" || text == "-") return TimeControl{};
  const std::size_t plus = text.find('+');
  if (plus == std::string_view::npos) return std::nullopt;
  // The least is 1 because a base of 0 means untimed, which only "none" or "-" may say; "0+5" is
  // refused.
  const auto minutes = Whole(text.substr(0, plus), 1, 600);
  const auto seconds = Whole(text.substr(plus + 1), 0, 600);
  if (!minutes || !seconds) return std::nullopt;
  return TimeControl{*minutes * 60000, *seconds * 1000};
}

std::optional<TimeControl> TimeControl::ReadPgn(std::string_view text) {
  if (text == "-") return TimeControl{};
  const std::size_t plus = text.find('+');
  // Without a plus, substr takes the whole text, so "300" reads as 300 seconds with no increment.
  const auto seconds = Whole(text.substr(0, plus), 1, 36000);
  const auto increment =
      plus == std::string_view::npos ? std::optional<std::int64_t>(0) : Whole(text.substr(plus + 1), 0, 600);
  if (!seconds || !increment) return std::nullopt;
  return TimeControl{*seconds * 1000, *increment * 1000};
}

const std::array<TimeControl, 7>& PresetTimeControls() {
  static const std::array<TimeControl, 7> kPresets = {{
      {0, 0},
      {60000, 0},
      {180000, 2000},
      {300000, 0},
      {600000, 5000},
      {900000, 10000},
      {1800000, 0},
  }};
  return kPresets;
}
