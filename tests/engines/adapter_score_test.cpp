// What every adapter shows the game's panel while it thinks at a level: the
// score of the move its search chose, from the side to move, never the
// random bonus of the level's window; a mate only where there is one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/common/square_name.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/engines/quiet_adapter.h"

namespace {

template <typename Adapter>
class AdapterScore : public ::testing::Test {};

using Adapters = ::testing::Types<ZazEngine, TarvoEngine, GorvelEngine>;
TYPED_TEST_SUITE(AdapterScore, Adapters);

TYPED_TEST(AdapterScore, AtALevelsWindowIsTheChosenMovesOwn) {
  constexpr std::int64_t kDepth = 2;
  constexpr std::int64_t kWindow = 300;
  // The engines' own random terms, which vary from search to search.
  constexpr std::int64_t kNoise = 25;
  constexpr int kSearches = 8;
  struct Case {
    const char* what;
    std::vector<const char*> moves;  // from the start, White (the engine) to move
  };
  const Case cases[] = {
      {"a queen for nothing", {"e2e4", "e7e5", "g1f3", "d8h4"}},
      {"a mate in one", {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6"}},
  };
  auto engine = QuietAdapter<TypeParam>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->NewGame();
    for (const char* m : c.moves)
      engine->MakeMove(chess::ParseSquare(std::string_view(m).substr(0, 2)),
                       chess::ParseSquare(std::string_view(m).substr(2, 2)));
    const auto shown = [&engine](const EngineLevel& level) {
      engine->SetLevel(level);
      std::string answer;
      for (int call = 0; call < 3; ++call) answer = engine->Calculate(false);
      EXPECT_GE(answer.size(), 4u) << answer;
      const std::optional<ThinkingInfo> info = engine->progress.Latest();
      EXPECT_TRUE(info.has_value()) << "searched, not from the book";
      return info.value_or(ThinkingInfo{});
    };
    const ThinkingInfo best = shown({kDepth, 0, 0});
    for (int search = 0; search < kSearches; ++search) {
      const ThinkingInfo chosen = shown({kDepth, 0, kWindow});
      ASSERT_EQ(chosen.mate, best.mate) << "search " << search << ": " << chosen.score;
      if (best.mate) {
        EXPECT_EQ(chosen.score, best.score) << "search " << search;
      } else {
        EXPECT_LE(chosen.score, best.score + kNoise) << "search " << search;
        EXPECT_GE(chosen.score, best.score - kWindow - kNoise) << "search " << search;
      }
    }
  }
}

}  // namespace
