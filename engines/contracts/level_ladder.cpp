/*
 * Builds the table of levels once, joining a fixed list of engine settings with the measured
 * ratings, and answers lookups by number, engine or rating from it. A level's number is its row's
 * position, and ratings are matched by that number, so inserting or moving a row pairs the rows
 * after it with other levels' ratings until kMeasuredRatings is updated too. The lookups rely on
 * the table not being empty.
 */
#include "engines/contracts/level_ladder.h"

#include <algorithm>
#include <cstdlib>

#include "engines/contracts/level_ratings.h"

namespace ladder {

namespace {

constexpr i64 kZaz = 1;
constexpr i64 kTarvo = 2;
constexpr i64 kGorvel = 3;

// Any number other than the first two yields "gorvel".
const char* EngineName(i64 engine) { return engine == kZaz ? "zaz" : engine == kTarvo ? "tarvo" : "gorvel"; }

std::vector<Level> Build() {
  // Weakest first. Below ZAZ's own limits a shallower search with a root
  // window that widens as the level falls; between the engines' own limits
  // the stronger engine searching less deeply or less long, with a small
  // window between two depths.
  struct Row {
    i64 engine;
    EngineLevel settings;
  };
  // {engine, {depth, seconds, window}}; all zero is the engine's Full level.
  static constexpr Row kRows[] = {
      {kZaz, {2, 0, 300}},     // 1
      {kZaz, {2, 0, 150}},     // 2
      {kZaz, {2, 0, 60}},      // 3
      {kZaz, {2, 0, 45}},      // 4
      {kZaz, {2, 0, 0}},       // 5
      {kZaz, {}},              // 6
      {kGorvel, {3, 0, 100}},  // 7
      {kGorvel, {}},           // 8
      {kTarvo, {3, 0, 85}},    // 9
      {kTarvo, {3, 0, 55}},    // 10
      {kTarvo, {3, 0, 0}},     // 11
      {kTarvo, {4, 0, 50}},    // 12
      {kTarvo, {4, 0, 0}},     // 13
      {kTarvo, {5, 0, 30}},    // 14
      {kTarvo, {5, 0, 0}},     // 15
      {kTarvo, {6, 0, 30}},    // 16
      {kTarvo, {6, 0, 0}},     // 17
      {kTarvo, {7, 0, 0}},     // 18
      {kTarvo, {8, 0, 0}},     // 19
      {kTarvo, {9, 0, 0}},     // 20
      {kTarvo, {0, 2, 0}},     // 21
      {kTarvo, {}},            // 22
  };
  std::vector<Level> levels;
  for (const Row& row : kRows) {
    Level level;
    // Read before the push_back below, so the first row, with an empty vector, gets 1.
    level.number = static_cast<i64>(levels.size()) + 1;
    level.engine = row.engine;
    level.engineName = EngineName(row.engine);
    level.settings = row.settings;
    for (const MeasuredRating& m : kMeasuredRatings) {
      // A level without an entry keeps rating 0; if a number appeared twice, the later entry would
      // win.
      if (m.level != level.number) continue;
      level.rating = m.rating;
      level.ratingError = m.error;
    }
    levels.push_back(level);
  }
  return levels;
}

}  // namespace

const std::vector<Level>& Levels() {
  // Built on the first call and never changed afterwards, so references handed out by Levels and
  // LevelAt stay valid.
  static const std::vector<Level> levels = Build();
  return levels;
}

const Level& LevelAt(i64 number) {
  const auto& levels = Levels();
  // Clamping comes before the step to a zero-based index: 0 becomes level 1 at index 0, 99 becomes
  // level 22 at index 21.
  return levels[static_cast<std::size_t>(std::clamp<i64>(number, 1, static_cast<i64>(levels.size())) - 1)];
}

i64 FullLevel(i64 engine) {
  for (const Level& level : Levels()) {
    // Both tests are needed, since each engine has a row of all-zero settings: 6 for kZaz, 8 for
    // kGorvel, 22 for kTarvo.
    if (level.engine == engine && level.settings.Full()) return level.number;
  }
  return 0;
}

i64 LevelForElo(i64 elo) {
  i64 best = 1;
  for (const Level& level : Levels()) {
    // The strict comparison keeps the earlier level on a tie: 656 is 80 away from both 576 and
    // 736, so level 1 stays.
    if (std::llabs(level.rating - elo) < std::llabs(LevelAt(best).rating - elo)) best = level.number;
  }
  return best;
}

i64 LowestRating() {
  i64 low = Levels().front().rating;
  // Scans every level instead of taking the first, as measured ratings need not rise with the
  // level number.
  for (const Level& level : Levels()) low = std::min(low, level.rating);
  return low;
}

i64 HighestRating() {
  i64 high = Levels().front().rating;
  for (const Level& level : Levels()) high = std::max(high, level.rating);
  return high;
}

std::string LevelLabel(const Level& level) {
  // Adding 25 before the integer division rounds to the nearest 50, halves upwards: 853 gives 878
  // / 50 = 17, so 850.
  const i64 rounded = (level.rating + 25) / 50 * 50;
  return "Level " + std::to_string(level.number) + ", about " + std::to_string(rounded);
}

std::string SettingsText(const EngineLevel& settings) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (settings.depth > 0) add("depth " + std::to_string(settings.depth));
  // Zero fields are skipped, so {0, 2, 0} reads "2 s" with no leading comma.
  if (settings.seconds > 0) add(std::to_string(settings.seconds) + " s");
  if (settings.window > 0) add("window " + std::to_string(settings.window));
  return text.empty() ? "Full" : text;
}

}  // namespace ladder
