// Where the last paint put what taps and the wheel are tested against,
// beyond the squares and the buttons: the side panel's box, how many rows
// of moves it showed, and the level's "-" and "+". The painter and the
// panel record them as they draw; the controller reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/geometry.h"

struct ScreenLayout {
  // None while hidden.
  std::optional<toolkit::Rect> panel;
  std::int64_t listRowsShown = 0;
  // None while the panel or its level line is hidden.
  std::optional<toolkit::Rect> levelDown, levelUp;
  // The game's controls under the level: resign, the draw, turn the board.
  std::optional<toolkit::Rect> resign, draw, turnBoard;
  // The clock's control: the next time control.
  std::optional<toolkit::Rect> clock;
  // Two players, or back to the engine.
  std::optional<toolkit::Rect> players;
  // The moves shown in the list, each with the half-moves up to and
  // including it; play on from the viewed position.
  std::vector<std::pair<toolkit::Rect, std::size_t>> moveCells;
  std::optional<toolkit::Rect> playOn;

  // A paint starts with nothing placed.
  void clear() { *this = ScreenLayout{}; }
};
