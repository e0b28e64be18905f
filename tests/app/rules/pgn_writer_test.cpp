// PGN out: the roster, the numbered SAN, the line length and the result.
#include "app/rules/pgn_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/app/rules/pgn_test_util.h"
#include "tests/app/rules/whole_games.h"

namespace {

using rules_test::GameOf;

// Plays coordinate games through GameOf, hands them with tags to WritePgn and examines the text.
// One case pins the whole output; the others look only at the ending, one escaped tag or the line
// layout, so they hold when the rest of the text changes.
TEST(RulesPgnWriter, WritesTheRosterTheMovesAndTheResult) {
  rules::PgnTags tags;
  tags.date = rules::PgnDate(2024, 1, 5);
  tags.white = "Gorvel";
  tags.black = "You";
  EXPECT_EQ(rules::WritePgn(GameOf("f2f3 e7e5 g2g4 d8h4"), tags),
            "[Event \"Brelo Chess game\"]\n[Site \"?\"]\n[Date \"2024.01.05\"]\n[Round \"?\"]\n[White \"Gorvel\"]\n"
            "[Black \"You\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n");
}

TEST(RulesPgnWriter, ResultFollowsTheEndOfTheGame) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "\n\n*\n"},
      {"e2e4", "\n\n1. e4 *\n"},
      {"e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", " 1-0\n"},
      // A draw that can be claimed leaves the game going on.
      {"g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", " Ng8 *\n"},
  };
  for (const auto& [moves, ending] : cases) {
    const std::string text = rules::WritePgn(GameOf(moves), {});
    EXPECT_EQ(text.substr(text.size() - std::string(ending).size()), ending) << moves;
  }
}

TEST(RulesPgnWriter, EscapesTagValues) {
  rules::PgnTags tags;
  tags.white = "A \"quoted\" \\ name\n";
  // The quotes and the backslash each gain a backslash, and the newline at the end is dropped.
  EXPECT_NE(rules::WritePgn(rules::Game(), tags).find("[White \"A \\\"quoted\\\" \\\\ name\"]\n"), std::string::npos);
}

TEST(RulesPgnWriter, KeepsLinesShortAndEachNumberWithItsMove) {
  for (const rules_test::WholeGame& w : rules_test::WholeGames()) {
    const std::string text = rules::WritePgn(GameOf(w.moves), {});
    // The first blank line ends the tags; adding 2 steps over both newlines, so only the moves are
    // measured.
    std::istringstream in(text.substr(text.find("\n\n") + 2));
    for (std::string line; std::getline(in, line);) {
      EXPECT_LE(line.size(), 79u) << w.name << ": " << line;
      EXPECT_NE(line.back(), '.') << w.name << ": a move number ends a line";
    }
  }
}

}  // namespace

namespace {

// The review's traces: the start's evaluation before the first move, then
// per move its NAG, its evaluation and its comment, in that order, beside a
// clock; a '}' in a comment would end it early.
TEST(RulesPgnWriter, WritesTheReviewsEvaluationsNagsAndComments) {
  rules::PgnTags tags;
  tags.evals = {rules::Evaluation{false, 20}, rules::Evaluation{false, 35}, std::nullopt, rules::Evaluation{true, -1}};
  tags.nags = {0, 0, 4};
  tags.notes = {"", "", "Better: Nc3 } {x"};
  tags.clocks = {-1, -1, 1000};
  const std::string text = rules::WritePgn(rules_test::GameOf("e2e4 e7e5 d1h5"), tags);
  EXPECT_NE(text.find("\n\n{[%eval 0.20]} 1. e4 {[%eval 0.35]} e5 2. Qh5 $4 {[%eval #-1]}\n{Better: Nc3  {x} "
                      "{[%clk 0:00:01]} *\n"),
            std::string::npos)
      << text;
}

}  // namespace
