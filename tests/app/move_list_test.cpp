// The panel's score sheet as the controller builds it from engine 1's
// record, against the rules' SAN and game ends.
#include "app/move_list.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/painter_helper.h"
#include "app/rules/san.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/app/rules/whole_games.h"

namespace {

// Compares the panel's score sheet with the rules library, which serves as the reference for move
// text and game ends. Coordinate text is split into moves, and those are played either through the
// controller with the real referee or straight into a move list. The helper dereferences each
// parsed word at once, so its text must hold coordinate moves and nothing else.
std::vector<rules::Move> Moves(const char* text) {
  std::vector<rules::Move> moves;
  std::istringstream in(text);
  for (std::string word; in >> word;) moves.push_back(*rules::ParseCoordinates(word));
  return moves;
}

// The moves played as the controller plays them after an animation, with
// the real referee: the game's judgement in the panel's words.
std::string Judged(const char* moves) {
  PainterHelper game(std::make_unique<ZazEngine>(), nullptr, nullptr);
  for (const rules::Move& move : Moves(moves)) {
    game.animFrom = move.from;
    game.animTo = move.to;
    game.animPromotion = move.promotion;
    game.MoveAfterAnimation();
  }
  game.updateTexts();
  return game.chessGame.verdict().Words();
}

// The controller plays every move as it does after an animation, with the
// real referee; the panel's list must be the rules' SAN of the same game,
// and the referee's judgement the rules' end.
TEST(PanelMoveList, IsTheRulesSanOfEveryWholeGame) {
  PainterHelper game(std::make_unique<ZazEngine>(), nullptr, nullptr);
  for (const rules_test::WholeGame& whole : rules_test::WholeGames()) {
    game.NewGame();
    rules::Game expected;
    std::vector<std::string> san;
    for (const rules::Move& move : Moves(whole.moves)) {
      san.push_back(rules::ToSan(expected.Current(), move));
      ASSERT_TRUE(expected.Play(move));
      game.animFrom = move.from;
      game.animTo = move.to;
      game.animPromotion = move.promotion;
      game.MoveAfterAnimation();
    }
    EXPECT_EQ(game.chessGame.sheet().San(), san) << whole.name;
    game.updateTexts();
    // A repetition or the fifty-move rule is a draw that can be claimed;
    // the game goes on.
    const rules::GameEnd end = rules::EndOf(expected);
    const bool claimable = end == rules::GameEnd::repetition || end == rules::GameEnd::fiftyMoves;
    EXPECT_EQ(game.chessGame.verdict().End(), claimable ? rules::GameEnd::none : end) << whole.name;
    if (claimable) {
      EXPECT_NE(game.chessGame.verdict().Words().find("a draw can be claimed"), std::string::npos) << whole.name;
    }
    ASSERT_FALSE(san.empty());
    const rules::Move last = expected.Moves().back();
    EXPECT_EQ(game.chessGame.lastFrom(), last.from) << whole.name;
    EXPECT_EQ(game.chessGame.lastTo(), last.to) << whole.name;
  }
}

TEST(PanelMoveList, TheGamesJudgementInWordsOfEachEnd) {
  struct Case {
    const char* moves;
    const char* text;
  };
  for (const Case& c : {
           Case{"f2f3 e7e5 g2g4 d8h4", "Checkmate: Black wins 0-1"},
           Case{"e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", "Checkmate: White wins 1-0"},
           Case{"e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 f7g6 c8e6",
                "Stalemate: draw"},
           Case{"g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",
                "The position has occurred three times: a draw can be claimed"},
           Case{"e2e4 e7e5", ""},
       }) {
    EXPECT_EQ(Judged(c.moves), c.text) << c.moves;
  }
  // The fifty-move rule comes from a whole game of the table.
  bool fifty = false;
  for (const rules_test::WholeGame& whole : rules_test::WholeGames()) {
    rules::Game game;
    for (const rules::Move& move : Moves(whole.moves)) game.Play(move);
    if (rules::EndOf(game) != rules::GameEnd::fiftyMoves) continue;
    fifty = true;
    EXPECT_EQ(Judged(whole.moves), "Fifty moves without a capture or a pawn move: a draw can be claimed");
  }
  EXPECT_TRUE(fifty);
}

TEST(PanelMoveList, NumbersRowsAsAScoreSheetAndFollowsTakeBack) {
  MoveList list;
  for (const rules::Move& move : Moves("e2e4 e7e5 g1f3")) list.Play(move);
  const std::vector<MoveList::Row> rows = list.Rows();
  // Three half-moves fill one row and open a second, whose black half stays an empty string until
  // Black has moved.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].number, 1);
  EXPECT_EQ(rows[0].white, "e4");
  EXPECT_EQ(rows[0].black, "e5");
  EXPECT_EQ(rows[1].number, 2);
  EXPECT_EQ(rows[1].white, "Nf3");
  EXPECT_EQ(rows[1].black, "");
  EXPECT_FALSE(list.Play(*rules::ParseCoordinates("e2e4"))) << "an illegal move is refused";
  // The refused e2e4 must not have been added: one take back goes from three half-moves to two,
  // which leaves one row and e7e5, to square 36, as the last move.
  ASSERT_TRUE(list.TakeBack());
  EXPECT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.LastMove()->to, 36);
}

}  // namespace
