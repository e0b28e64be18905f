// The review of the game being played: its findings reach the game, its
// end is told once, a game that changed under it stops it, and a game
// reviewed already is not searched again.
#include "app/review/game_review.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>

#include "tests/app/review/review_test_util.h"

namespace {

struct GameReviewTest : ::testing::Test {
  void Play(const char* coordinates) {
    std::istringstream in(coordinates);
    for (std::string token; in >> token;) game.Play(review_test::MoveOf(token.c_str()));
  }
  // Collects on every wake, as the screen's posted call does, until the
  // review is complete.
  void CollectToTheEnd(review::GameReview& review) {
    const int told = finishedCalls;
    std::unique_lock<std::mutex> lock(mutex);
    while (finishedCalls == told) {
      woken.wait(lock, [&] { return wakes > 0; });
      wakes = 0;
      lock.unlock();
      review.Collect(game);
      lock.lock();
    }
  }
  std::function<void()> Wake() {
    return [this] {
      std::lock_guard<std::mutex> lock(mutex);
      ++wakes;
      woken.notify_all();
    };
  }

  ChessGame game;
  std::mutex mutex;
  std::condition_variable woken;
  int wakes = 0;
  int finishedCalls = 0;  // on the test's thread only
};

TEST_F(GameReviewTest, HandsItsFindingsToTheGameAndTellsItsEndOnce) {
  review::GameReview review(Wake(), 1);
  review.finished = [this] { ++finishedCalls; };
  Play("e2e4 e7e5 g1f3 b8c6");
  EXPECT_EQ(review.Start(game), 5u);
  CollectToTheEnd(review);
  ASSERT_EQ(game.analysis().size(), 5u);
  for (const rules::AnalysedPosition& p : game.analysis()) EXPECT_TRUE(p.eval && p.best);
  EXPECT_FALSE(review.running());
  EXPECT_EQ(review.ProgressText(), "");
  EXPECT_FALSE(review.Collect(game));
  EXPECT_EQ(finishedCalls, 1);

  // Reviewed already: nothing is searched, and the end is told again.
  const std::vector<rules::AnalysedPosition> before = game.analysis();
  EXPECT_EQ(review.Start(game), 0u);
  CollectToTheEnd(review);
  EXPECT_EQ(game.analysis(), before);
  EXPECT_EQ(finishedCalls, 2);

  // One move on, only the new position is searched; a take back drops it.
  Play("f1b5");
  EXPECT_EQ(review.Start(game), 1u);
  // The one search may be over already on the review's thread.
  EXPECT_GE(review.done(), 5u);
  EXPECT_EQ(review.total(), 6u);
  CollectToTheEnd(review);
  EXPECT_EQ(game.analysis().size(), 6u);
  game.TakeBack();
  EXPECT_EQ(game.analysis(), before);
}

TEST_F(GameReviewTest, AGameThatIsNoLongerTheReviewedOneStopsIt) {
  review::GameReview review(Wake(), 60);
  review.finished = [this] { ++finishedCalls; };
  Play("d2d4 d7d5");
  review.Start(game);
  EXPECT_TRUE(review.running());
  EXPECT_EQ(review.ProgressText(), "Reviewing: 0 of 3");
  Play("c2c4");
  review.Collect(game);
  EXPECT_TRUE(review.running()) << "a move played keeps the reviewed moves";
  game.Restart();
  EXPECT_FALSE(review.Collect(game));
  EXPECT_FALSE(review.running());
  EXPECT_TRUE(game.analysis().empty());
  EXPECT_EQ(finishedCalls, 0);
}

}  // namespace
