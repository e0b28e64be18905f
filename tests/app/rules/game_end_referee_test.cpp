// The rules and the game's referee (engine 1) must never disagree: games are
// played through both, and at every position the legal moves, the counts
// behind the draws and the game's end are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/rules/game.h"
#include "app/rules/game_end.h"
#include "app/rules/legal_moves.h"
#include "engines/zaz/zazchess/zaz.h"
#include "tests/app/rules/whole_games.h"

namespace {

// The end as the controller reads the referee's status text.
rules::GameEnd RefereeEnd(zaz::ZAZ& z) {
  // The referee gives its status as text, so an end is recognised by a fragment of it. The ends
  // that finish a game are looked for before the two draws that can only be claimed.
  const std::string s = z.Comment();
  const auto has = [&s](const char* part) { return s.find(part) != std::string::npos; };
  // The mate text carries the result as well; without "1-0" in it the win is read as Black's.
  if (has("CheckMate!")) return has("1-0") ? rules::GameEnd::whiteWins : rules::GameEnd::blackWins;
  if (has("StaleMate!")) return rules::GameEnd::stalemate;
  if (has("Dead position")) return rules::GameEnd::deadPosition;
  if (has("50 Move rule")) return rules::GameEnd::fiftyMoves;
  if (has("Repetition")) return rules::GameEnd::repetition;
  return rules::GameEnd::none;
}

// Filters the generated moves by legality and sorts their coordinate text, so that the order in
// which the referee generates them plays no part in the comparison.
std::vector<std::string> RefereeMoves(zaz::ZAZ& z) {
  std::vector<std::string> moves;
  z.InitMovGen();
  // The generated moves lie at index 1 to genCount. They are copied first, so the loop does not
  // depend on genList staying unchanged while IsLegal works on the same object.
  const std::vector<zaz::MOVETYPE> generated(z.genList.begin() + 1, z.genList.begin() + 1 + z.genCount);
  for (const zaz::MOVETYPE& m : generated)
    if (z.IsLegal(m)) moves.push_back(zaz::ZAZ::MoveCoords(m));
  std::sort(moves.begin(), moves.end());
  return moves;
}

// Gives the same form as RefereeMoves, sorted coordinate text, so that comparing the two vectors
// compares the moves themselves; a move listed twice on one side would show as a difference too.
std::vector<std::string> RulesMoves(const rules::Position& p) {
  std::vector<std::string> moves;
  for (const rules::Move& m : rules::LegalMoves(p)) moves.push_back(rules::ToCoordinates(m));
  std::sort(moves.begin(), moves.end());
  return moves;
}

// Compares the two at the current position; names the game and ply on failure.
::testing::AssertionResult Agree(zaz::ZAZ& z, const rules::Game& g) {
  // A lambda, so that the FEN is built only for a failure and not for every position compared.
  const auto where = [&g] { return " after " + std::to_string(g.Plies()) + " half-moves, " + g.Current().Fen(); };
  // The moves come first, then the counts, then the end that rests on them, so the first
  // difference reported is the one nearest to the cause.
  if (RefereeMoves(z) != RulesMoves(g.Current()))
    return ::testing::AssertionFailure() << "legal moves differ" << where();
  if (z.FiftyMoveCnt() != g.ReversibleMoveCount())
    return ::testing::AssertionFailure() << "fifty-move count " << z.FiftyMoveCnt() << " vs " << g.ReversibleMoveCount()
                                         << where();
  // The rules count the present occurrence too and stand at 1 in a new game; the referee's number
  // must follow the same convention.
  if (z.Repetition(false) != g.RepetitionCount())
    return ::testing::AssertionFailure() << "repetition " << z.Repetition(false) << " vs " << g.RepetitionCount()
                                         << where();
  if (RefereeEnd(z) != rules::EndOf(g))
    return ::testing::AssertionFailure() << "end " << z.Comment() << " vs " << rules::EndText(rules::EndOf(g))
                                         << where();
  return ::testing::AssertionSuccess();
}

// The referee moves first; an empty answer from it is taken as a refusal. A failed ASSERT leaves
// only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE, or they would go on comparing
// two games that are out of step.
void PlayBoth(zaz::ZAZ& z, rules::Game& g, const rules::Move& m) {
  ASSERT_NE(z.DoMoveByStr(rules::ToCoordinates(m)), "") << rules::ToCoordinates(m);
  ASSERT_TRUE(g.Play(m)) << rules::ToCoordinates(m);
}

// Only the rules' end is checked against the row, since Agree has already tied the referee's end
// to it at the last position.
TEST(RulesAndReferee, AgreeOnScriptedGames) {
  struct Case {
    const char* what;
    const char* fen;  // "" for the standard start
    std::vector<const char*> moves;
    rules::GameEnd end;  // where the moves lead
  };
  using enum rules::GameEnd;
  // In the rooks row the pieces stand alike after half-moves 2, 6 and 10, but the first time with
  // all castling rights and later without the king's side, so the count reaches 2. In the pinned
  // row, taking on c6 would clear both pawns from the fifth rank and open the king on a5 to the
  // rook on h5; no capture is legal, so half-moves 1, 5 and 9 count as three. The set-up clock of
  // 90 reaches 100 after ten quiet half-moves.
  const Case cases[] = {
      {"knights out and back, three times",
       "",
       {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
       repetition},
      {"rooks out and back: the lost castling rights make other positions",
       "",
       {"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "h1g1", "h8g8", "g1h1", "g8h8"},
       none},
      {"the first position still had its castling rights",
       "",
       {"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
       none},
      {"kings out and back lose their rights on the first step",
       "",
       {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8", "e1e2", "e8e7", "e2e1", "e7e8"},
       none},
      {"a pawn move ends the run", "", {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4", "g8f6", "g1f3", "f6g8", "f3g1"}, none},
      {"white knights that changed places leave the position as it was",
       "",
       {"g1f3", "g8f6", "f3d4", "f6g8", "d4b5", "g8f6", "b5a3", "f6g8", "b1c3", "g8f6", "c3e4", "f6g8",
        "e4g5", "g8f6", "g5h3", "f6g8", "h3g1", "g8f6", "a3b1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
       repetition},
      {"an en-passant capture possible the first time only",
       "",
       {"e2e4", "g8f6", "e4e5", "d7d5", "g1f3", "f6g8", "f3g1", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6"},
       none},
      {"a pinned pawn cannot take en passant",
       "4k3/2p5/8/KP5r/8/8/8/8 b - - 0 1",
       {"c7c5", "a5a4", "e8d8", "a4a5", "d8e8", "a5a4", "e8d8", "a4a5", "d8e8"},
       repetition},
      {"without the pin it can",
       "4k3/2p5/8/KP6/8/8/8/8 b - - 0 1",
       {"c7c5", "a5a4", "e8d8", "a4a5", "d8e8", "a5a4", "e8d8", "a4a5", "d8e8"},
       none},
      {"a capture leaves king and knight against king", "4k3/8/8/8/8/8/4r3/4K1N1 w - - 0 1", {"e1e2"}, deadPosition},
      {"a promotion to a knight leaves it too", "8/4P1k1/8/8/8/8/8/K7 w - - 0 1", {"e7e8n"}, deadPosition},
      {"a dead position in check", "4k3/8/8/8/8/8/8/3BK3 w - - 0 1", {"d1a4"}, deadPosition},
      {"no legal move decides first", "k7/2K5/8/2B5/8/8/8/8 w - - 0 1", {"c5b6"}, stalemate},
      {"the third time in check, then out of it",
       "7k/8/8/8/8/8/8/R5K1 w - - 0 1",
       {"a1a8", "h8h7", "a8a7", "h7h8", "a7a8", "h8h7", "a8a7", "h7h8", "a7a8", "h8h7"},
       repetition},
      {"checkmate", "", {"f2f3", "e7e5", "g2g4", "d8h4"}, blackWins},
      {"stalemate",
       "",
       {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7", "e8f7", "d7b7", "d8d3",
        "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"},
       stalemate},
      {"castling both ways, en passant and promotion",
       "",
       {"e2e4", "g8f6",  "e4e5", "d7d5", "e5d6", "e7e6", "g1f3", "f8e7", "f1c4", "e8g8", "d6c7", "b8c6", "e1g1",
        "a7a6", "c7d8n", "f8d8", "d2d4", "b7b5", "b1c3", "c8d7", "c1e3", "a8c8", "d1d2", "d7e8", "a1d1"},
       none},
      {"fifty quiet moves from a set-up clock",
       "4k3/8/8/8/8/8/8/R3K1N1 w Q - 90 60",
       {"g1f3", "e8f8", "e1d1", "f8e8", "f3g5", "e8f8", "g5f3", "f8e8", "f3e5", "e8f8"},
       fiftyMoves},
      {"a castling move restarts the count",
       "4k3/8/8/8/8/8/8/R3K1N1 w Q - 90 60",
       {"g1f3", "e8f8", "e1c1", "f8e8", "f3g5", "e8f8", "g5f3", "f8e8", "f3e5", "e8f8"},
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zaz::ZAZ z;
    rules::Position start;
    // With an empty fen both sides keep the standard start they are constructed with; otherwise
    // both must be set up, or the first comparison fails.
    if (*c.fen != '\0') {
      std::string error;
      ASSERT_TRUE(z.SetupFen(c.fen, error)) << error;
      ASSERT_EQ(rules::Position::FromFen(c.fen, start), "");
    }
    rules::Game g(start);
    // Compared before any move as well, so that a FEN the two read differently shows here and not
    // at some later move.
    ASSERT_TRUE(Agree(z, g));
    for (const char* m : c.moves) {
      ASSERT_NO_FATAL_FAILURE(PlayBoth(z, g, *rules::ParseCoordinates(m)));
      ASSERT_TRUE(Agree(z, g)) << "at " << m;
    }
    EXPECT_EQ(rules::EndOf(g), c.end);
  }
}

// These games carry no expected end; what is tested is agreement after each half-move, with a
// fresh referee and a fresh game for every one of them.
TEST(RulesAndReferee, AgreeOnTheWholeGames) {
  for (const rules_test::WholeGame& w : rules_test::WholeGames()) {
    SCOPED_TRACE(w.name);
    zaz::ZAZ z;
    rules::Game g;
    std::istringstream in(w.moves);
    for (std::string m; in >> m;) {
      ASSERT_NO_FATAL_FAILURE(PlayBoth(z, g, *rules::ParseCoordinates(m)));
      ASSERT_TRUE(Agree(z, g)) << "at " << m;
    }
  }
}

// Random games that favour piece moves and moves back, so that repetitions,
// long quiet runs, castling, promotions and mates all come up.
TEST(RulesAndReferee, AgreeOnRandomGames) {
  // The seed is fixed and the standard defines mt19937's numbers, so the run repeats exactly. The
  // remainders below keep it so, where the results of the standard distributions may differ
  // between libraries. The games also depend on the order in which LegalMoves lists its moves.
  std::mt19937 random(20240105);
  int repetitions = 0;
  int fifties = 0;
  int ends = 0;
  for (int game = 0; game < 100; ++game) {
    zaz::ZAZ z;
    rules::Game g;
    for (int ply = 0; ply < 260; ++ply) {
      const std::vector<rules::Move> moves = rules::LegalMoves(g.Current());
      // Only mate or stalemate ends a game early. It is played on past a claimable draw or a dead
      // position, so the two are compared there as well.
      if (moves.empty()) {
        ++ends;
        break;
      }
      std::vector<rules::Move> back;
      std::vector<rules::Move> quiet;
      for (const rules::Move& m : moves) {
        const rules::Position& p = g.Current();
        // The mover's own last move lies two half-moves back, the latest being the opponent's;
        // swapping its squares takes the piece home. The test for two plies must come first, as
        // the index would wrap below zero.
        if (g.Plies() >= 2 && m.from == g.Moves()[g.Plies() - 2].to && m.to == g.Moves()[g.Plies() - 2].from)
          back.push_back(m);
        if (!p.IsPawnMove(m) && !p.IsCapture(m)) quiet.push_back(m);
      }
      // With both lists filled, 35 rolls in 100 go to a move back, the next 50 to a quiet move and
      // the last 15 to any move; with no move back, quiet moves get 85. An empty list is never
      // picked, so the remainder below has no zero divisor.
      const int roll = static_cast<int>(random() % 100);
      const std::vector<rules::Move>& pool = !back.empty() && roll < 35    ? back
                                             : !quiet.empty() && roll < 85 ? quiet
                                                                           : moves;
      const rules::Move m = pool[random() % pool.size()];
      ASSERT_NO_FATAL_FAILURE(PlayBoth(z, g, m));
      ASSERT_TRUE(Agree(z, g)) << "game " << game << " at " << rules::ToCoordinates(m);
      const rules::GameEnd end = rules::EndOf(g);
      // Adds one for each position that stands so, not for each game: a game that stays at a
      // hundred or more quiet half-moves is counted again and again.
      repetitions += end == rules::GameEnd::repetition;
      fifties += end == rules::GameEnd::fiftyMoves;
    }
  }
  // The games above must have reached what they are meant to compare.
  EXPECT_GT(repetitions, 0);
  EXPECT_GT(fifties, 0);
  EXPECT_GT(ends, 0);
}

}  // namespace
