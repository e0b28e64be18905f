// How a game stands, in the screen's words and as PGN's result, on a table
// of game ends; and which end wins when two apply at once.
#include "app/rules/game_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum rules::GameEnd;

// Plays a row's moves from its start and checks how the game then stands, as a GameEnd value, as
// the sentence for the screen and as the PGN result. EndOf judges the game; EndText and
// ResultToken only translate its value. Mates, stalemate and dead positions carry a final result,
// while the two draws that must be claimed keep "*", since play may go on.
struct Case {
  const char* what;
  const char* fen;  // "" for the standard start
  std::vector<const char*> moves;
  rules::GameEnd end;
  const char* text;
  const char* result;
};

TEST(RulesGameEnd, ReadsTheEndOfAGame) {
  // Having no legal move outranks both a dead position and the hundredth half-move. A claimable
  // draw is not reported while the side to move is in check, but a dead position is. For the fifty
  // moves, a clock of 98 with g1f3 gives 99 and no draw; e8d7 makes it 100. In the row with the
  // third occurrence in check, the rook reaches a8 at half-moves 1, 5 and 9.
  const Case cases[] = {
      {"going on", "", {"e2e4"}, none, "", "*"},
      {"check", "", {"e2e4", "f7f6", "d1h5"}, none, "", "*"},
      {"White mated", "", {"f2f3", "e7e5", "g2g4", "d8h4"}, blackWins, "Checkmate: Black wins 0-1", "0-1"},
      {"Black mated",
       "",
       {"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"},
       whiteWins,
       "Checkmate: White wins 1-0",
       "1-0"},
      {"stalemate", "7k/5Q2/8/6K1/8/8/8/8 w - - 0 1", {"g5g6"}, stalemate, "Stalemate: draw", "1/2-1/2"},
      {"third occurrence",
       "",
       {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
       repetition,
       "The position has occurred three times: a draw can be claimed",
       "*"},
      {"99 reversible half-moves", "4k3/8/8/8/8/8/P7/4K1N1 w - - 98 60", {"g1f3"}, none, "", "*"},
      {"100 reversible half-moves",
       "4k3/8/8/8/8/8/P7/4K1N1 w - - 98 60",
       {"g1f3", "e8d7"},
       fiftyMoves,
       "Fifty moves without a capture or a pawn move: a draw can be claimed",
       "*"},
      // The referee reports check, not a draw, on a move that gives check.
      {"third occurrence in check",
       "7k/8/8/8/8/8/8/R5K1 w - - 0 1",
       {"a1a8", "h8h7", "a8a7", "h7h8", "a7a8", "h8h7", "a8a7", "h7h8", "a7a8"},
       none,
       "",
       "*"},
      {"100th reversible half-move gives check", "4k3/8/8/8/8/8/8/R3K3 w - - 99 60", {"a1a8"}, none, "", "*"},
      {"a capture leaves bare kings",
       "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1",
       {"e1e2"},
       deadPosition,
       "Draw: neither side can mate",
       "1/2-1/2"},
      {"a dead position ends the game in check too",
       "4k3/8/8/8/8/8/8/3BK3 w - - 0 1",
       {"d1a4"},
       deadPosition,
       "Draw: neither side can mate",
       "1/2-1/2"},
      {"no legal move decides before a dead position",
       "k7/2K5/8/2B5/8/8/8/8 w - - 0 1",
       {"c5b6"},
       stalemate,
       "Stalemate: draw",
       "1/2-1/2"},
      {"mate on the 100th reversible half-move",
       "6k1/5ppp/8/8/8/8/8/R3K3 w - - 99 60",
       {"a1a8"},
       whiteWins,
       "Checkmate: White wins 1-0",
       "1-0"},
  };
  for (const Case& c : cases) {
    rules::Position start;
    if (*c.fen != '\0') {
      ASSERT_EQ(rules::Position::FromFen(c.fen, start), "") << c.what;
    }
    rules::Game g(start);
    for (const char* m : c.moves) ASSERT_TRUE(g.Play(*rules::ParseCoordinates(m))) << c.what << ": " << m;
    EXPECT_EQ(rules::EndOf(g), c.end) << c.what;
    // Translated from the game's own end, not from the row's, so a wrong verdict shows here too.
    EXPECT_EQ(rules::EndText(rules::EndOf(g)), c.text) << c.what;
    EXPECT_EQ(rules::ResultToken(rules::EndOf(g)), c.result) << c.what;
  }
}

}  // namespace
