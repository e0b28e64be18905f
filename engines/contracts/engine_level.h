// The settings of one level of play, as the game's adapters and the UCI
// facades accept them. Each engine reads them in its own terms; all zero is
// the engine's own limits, its top level "Full".
#pragma once

#include <cstdint>

struct EngineLevel {
  // Search depth in plies; 0: the engine's own.
  std::int64_t depth = 0;
  // Thinking time in seconds; 0: the engine's own.
  std::int64_t seconds = 0;
  // Centipawns. Every root move gets a bonus of 0..window, drawn once per
  // search from the engine's own generator, and the best sum is played: a
  // move at most this much below the best may be chosen, a worse one never,
  // and a mate the search sees is never given away. 0: the best move.
  std::int64_t window = 0;

  bool Full() const { return depth == 0 && seconds == 0 && window == 0; }
  bool operator==(const EngineLevel&) const = default;
};
