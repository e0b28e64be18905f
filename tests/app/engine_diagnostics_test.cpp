// The engines' diagnostics stay off the standard output in the game: each
// adapter hands them to its sink, and without one they are dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"

namespace {

// Plays 2. e4 and asks for Black's move until the answer is in.
std::string Think(EngineAdapter& engine, SearchWorker& worker) {
  worker.quickWait = std::chrono::hours(1);
  engine.SetLevel(EngineLevel{2, 1, 0});
  engine.MakeMove(12, 28);
  std::string answer;
  for (int call = 0; call < 3; ++call) answer = engine.Calculate(true);
  return answer;
}

TEST(EngineDiagnostics, StayOffTheOutputUnlessASinkTakesThem) {
  for (const bool sink : {false, true}) {
    SCOPED_TRACE(sink ? "with a sink" : "without one");
    auto zaz = std::make_unique<ZazEngine>();
    auto tarvo = std::make_unique<TarvoEngine>();
    auto gorvel = std::make_unique<GorvelEngine>();
    std::vector<std::string> lines;
    const struct {
      const char* name;
      EngineAdapter* engine;
      SearchWorker* worker;
      bool speaks;  // its search always says something
    } engines[] = {{"zaz", zaz.get(), &zaz->worker, true},
                   {"tarvo", tarvo.get(), &tarvo->worker, false},
                   {"gorvel", gorvel.get(), &gorvel->worker, true}};
    for (const auto& e : engines) {
      lines.clear();
      if (sink) e.engine->diagnostics = [&lines](const std::string& line) { lines.push_back(line); };
      // 1. a3 h6 2. e4, out of every book's lines: the engine searches.
      e.engine->MakeMove(8, 16);
      e.engine->MakeMove(55, 47);
      testing::internal::CaptureStdout();
      const std::string answer = Think(*e.engine, *e.worker);
      const std::string printed = testing::internal::GetCapturedStdout();
      EXPECT_GE(answer.size(), 4u) << e.name;
      EXPECT_EQ(printed, "") << e.name;
      if (sink && e.speaks) {
        EXPECT_FALSE(lines.empty()) << e.name;
      }
      if (!sink) {
        EXPECT_TRUE(lines.empty()) << e.name;
      }
    }
  }
}

}  // namespace
