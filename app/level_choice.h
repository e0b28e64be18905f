// The level the engine plays at: a level of the ladder chosen, stepped from
// the keys and the panel, or given by an engine's button at its Full level,
// and the notice that tells it.
#pragma once

#include <cstdint>

class PainterHelper;

class LevelChoice {
 public:
  using i64 = std::int64_t;

  explicit LevelChoice(PainterHelper& game) : game_(game) {}
  LevelChoice(const LevelChoice&) = delete;
  LevelChoice& operator=(const LevelChoice&) = delete;

  // Chooses a level of the ladder (a number off it: the nearest level): its
  // engine becomes the active one, with its lamp lit as for its button, and
  // plays at the level's settings from its next move on. A level whose
  // engine is not built chooses engine 1's Full level. During a think the
  // chosen engine takes over the think at once, without lamp or pause.
  void select(i64 number);
  // The engine's Full level; an engine that is not there selects engine 1.
  void selectEngine(i64 engine);
  // False at the ladder's end the step would pass.
  bool canStep(i64 step) const;
  // One level down (-1) or up (+1) the ladder; nothing past the ladder's
  // ends. The notice says what it chose.
  void step(i64 step);
  // The level or its engine changed: what the panel says of the thinking
  // engine goes, and a notice of the level follows it.
  void changed();

 private:
  PainterHelper& game_;
};
