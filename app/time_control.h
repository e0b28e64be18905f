// How long a game is played: untimed, or minutes for the game plus seconds
// added after each move ("5+3").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TimeControl {
  std::int64_t baseMs = 0;       // 0: untimed
  std::int64_t incrementMs = 0;  // added to a side's clock after each of its moves

  bool Timed() const { return baseMs > 0; }
  // "none", or "5+3" with the increment in whole seconds.
  std::string Text() const;
  // PGN's TimeControl: "300+3" (seconds), "-" untimed.
  std::string PgnText() const;
  // "none" (or "-"), or "M+S": whole minutes from 1 to 600, seconds from 0
  // to 600; nothing for anything else.
  static std::optional<TimeControl> Read(std::string_view text);
  // PGN's "300+5" (seconds, at most ten hours and 600 s a move) or "-".
  static std::optional<TimeControl> ReadPgn(std::string_view text);

  bool operator==(const TimeControl&) const = default;
};

// The controls offered in the panel, in order: untimed first.
const std::array<TimeControl, 7>& PresetTimeControls();
