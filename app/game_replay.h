// A game from elsewhere (the kept game, a PGN file) put on the board at
// once: on every engine, those still being built included, with its seat,
// engine and level, and judged as it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "app/rules/move.h"
#include "app/rules/position.h"

class PainterHelper;

class GameReplay {
 public:
  using i64 = std::int64_t;

  explicit GameReplay(PainterHelper& game) : game_(game) {}
  GameReplay(const GameReplay&) = delete;
  GameReplay& operator=(const GameReplay&) = delete;

  // Replaces the game with `moves` from `start`, on every engine and
  // without animation; the human plays `white`, `engine` answers at its
  // Full level (and thinks at once when it is its turn), or, when
  // `levelNumber` is above 0, that level of the ladder and its engine.
  // False, with the game left new, when an engine refuses the start or a
  // move.
  bool replay(const std::vector<rules::Move>& moves, bool white, i64 engine, i64 levelNumber = 0,
              const rules::Position& start = rules::Position());

 private:
  PainterHelper& game_;
};
