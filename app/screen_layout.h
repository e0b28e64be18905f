// Where the last paint put what taps and the wheel are tested against,
// beyond the squares and the buttons: the side panel's box, how many rows
// of moves it showed, and the level's "-" and "+". The painter and the
// panel record them as they draw; the controller reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/command.h"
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
  // The review: its control (start or stop), the evaluation graph with a
  // column a position, and which moves the review marked (one entry a move).
  std::optional<toolkit::Rect> review;
  std::optional<toolkit::Rect> graph;
  std::size_t graphPositions = 0;
  std::vector<bool> markedMoves;

  // The panel's control under `at` (the level's, the game's, the clock's,
  // the players', play on), Command::none for none; the review's control
  // and the list and graph are asked apart.
  Command controlAt(toolkit::Point at) const {
    const std::pair<const std::optional<toolkit::Rect>*, Command> controls[] = {
        {&levelDown, Command::levelDown}, {&levelUp, Command::levelUp},     {&resign, Command::resign},
        {&draw, Command::draw},           {&turnBoard, Command::turnBoard}, {&clock, Command::nextClock},
        {&players, Command::twoPlayers},  {&playOn, Command::playOnHere}};
    for (const auto& [rect, which] : controls)
      if (*rect && (*rect)->contains(at)) return which;
    return Command::none;
  }

  // A paint starts with nothing placed.
  void clear() { *this = ScreenLayout{}; }
};
