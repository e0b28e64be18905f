// The adapters' search thread: answers are handed over once, stopped jobs
// leave nothing behind, and a new job never sees an old one's answer.
#include "engines/contracts/search_worker.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using std::chrono::milliseconds;
constexpr auto kGenerous = std::chrono::seconds(60);

// A job that returns `answer` once the test releases it, or once stopped.
struct HeldJob {
  std::promise<void> release;
  std::shared_future<void> held = release.get_future().share();
  SearchWorker::Job job(std::string answer) {
    return [held = held, answer](const std::atomic<bool>& stop) {
      while (held.wait_for(milliseconds(1)) != std::future_status::ready && !stop) {
      }
      return stop ? std::string("stopped") : answer;
    };
  }
};

TEST(SearchWorker, HandsOverTheAnswerOnceAndThenIsIdle) {
  SearchWorker worker;
  EXPECT_FALSE(worker.Busy());
  EXPECT_EQ(worker.Take(), std::nullopt) << "no job";
  HeldJob held;
  std::promise<void> ready;
  worker.Start(held.job("e2e4"), [&ready] { ready.set_value(); });
  EXPECT_TRUE(worker.Busy());
  EXPECT_EQ(worker.Take(), std::nullopt) << "still running";
  held.release.set_value();
  ASSERT_EQ(ready.get_future().wait_for(kGenerous), std::future_status::ready);
  EXPECT_EQ(worker.Take(), "e2e4") << "it waits once the listener has run";
  EXPECT_FALSE(worker.Busy());
  EXPECT_EQ(worker.Take(), std::nullopt) << "taken already";
}

TEST(SearchWorker, TakeWaitsUpToItsTimeForAQuickAnswer) {
  SearchWorker worker;
  worker.Start([](const std::atomic<bool>&) { return std::string("d2d4"); });
  EXPECT_EQ(worker.Take(std::chrono::duration_cast<milliseconds>(kGenerous)), "d2d4");
}

// Stopped before, while and after its answer comes: the answer never shows,
// the listener never runs after Stop, and the next job's answer is its own.
TEST(SearchWorker, AStoppedJobsAnswerNeverShows) {
  enum class When { running, answerWaits };
  for (When when : {When::running, When::answerWaits}) {
    SearchWorker worker;
    HeldJob held;
    std::promise<void> ready;
    int heard = 0;
    worker.Start(held.job("old"), [&] {
      ++heard;
      ready.set_value();
    });
    if (when == When::answerWaits) {
      held.release.set_value();
      ASSERT_EQ(ready.get_future().wait_for(kGenerous), std::future_status::ready);
    }
    worker.Stop();
    const int heardAtStop = heard;
    EXPECT_FALSE(worker.Busy());
    EXPECT_EQ(worker.Take(), std::nullopt);
    worker.Start([](const std::atomic<bool>&) { return std::string("new"); });
    EXPECT_EQ(worker.Take(std::chrono::duration_cast<milliseconds>(kGenerous)), "new");
    EXPECT_EQ(heard, heardAtStop) << "no listener after Stop";
    EXPECT_EQ(heard, when == When::running ? 0 : 1);
  }
}

TEST(SearchWorker, StartingAgainStopsTheRunningJob) {
  SearchWorker worker;
  HeldJob held;
  worker.Start(held.job("old"));
  worker.Start([](const std::atomic<bool>&) { return std::string("new"); });
  EXPECT_EQ(worker.Take(std::chrono::duration_cast<milliseconds>(kGenerous)), "new");
}

TEST(SearchWorker, GoingAwayStopsTheRunningJob) {
  std::atomic<bool> sawStop{false};
  {
    SearchWorker worker;
    worker.Start([&sawStop](const std::atomic<bool>& stop) {
      while (!stop) std::this_thread::sleep_for(milliseconds(1));
      sawStop = true;
      return std::string();
    });
  }
  EXPECT_TRUE(sawStop);
}

}  // namespace
