// The engine's command language: position, go, setoption and the answers,
// with a clock that runs a second per reading so that searches end at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tarvo_test_util.h"

namespace {

using namespace tarvo_test;

// Runs the engine through do_input with its two hooks replaced. Console output collects in one
// string over the whole test, and each clock reading advances the time, so a timed search ends
// after a few readings, however fast the machine is.
class TarvoCommand : public ::testing::Test {
 protected:
  TarvoCommand() {
    // Pieces are joined without a separator, so the newlines in the expected texts are the
    // engine's own.
    t.console = [this](std::string_view line) { console += line; };
    t.clock = [this] { return now += 1'000'000; };
  }

  std::string InputFen() { return Fen(t, t.input_board); }

  TarvoChess t;
  std::string console;
  i64 now = 0;
};

TEST_F(TarvoCommand, HelpAndIsReadyAnswerOnTheConsoleAndOtherWordsAreIgnored) {
  t.do_input("help");
  t.do_input("isready");
  t.do_input("uci");
  t.do_input("stop");
  EXPECT_EQ(console, "supports commands: setposition fen, setposition moves, go depth, go movetime \nreadyok\n");
}

TEST_F(TarvoCommand, PositionForms) {
  struct Case {
    const char* command;
    const char* fen;
  } cases[] = {
      {"position moves e2e4 e7e5 g1f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
      {"position moves ", TarvoChess::StartFen},
      {"position startpos moves e2e4", TarvoChess::StartFen},
      {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 3 30", "4k3/8/8/8/8/8/8/4K2R w K - 3 30"},
      // The moves after a FEN are played from it, numbered on from its move.
      {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 3 30 moves e1g1", "4k3/8/8/8/8/8/8/5RK1 b - - 4 30"},
      {"position fen 4k3/8/8/8/8/8/8/4K2R b K - 3 30 moves e8d8 e1g1", "3k4/8/8/8/8/8/8/5RK1 b - - 5 31"},
      // A word that is not a move of the position ends the replay.
      {"position moves e2e4 e2e4 d7d5", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
  };
  for (const Case& c : cases) {
    t.do_input(c.command);
    EXPECT_EQ(InputFen(), c.fen) << c.command;
  }
  EXPECT_EQ(console, "");
}

// The game sends every move so far, however long the game: all are played,
// and a repetition after them is still seen, though the board keeps only
// the keys a repetition test can reach.
TEST_F(TarvoCommand, AGameOfAnyLengthIsPlayedToItsEnd) {
  const auto shuffles = [](i64 n) {
    std::string moves;
    for (i64 i = 0; i < n; ++i) moves += " g1f3 g8f6 f3g1 f6g8";
    return moves;
  };
  t.do_input("position moves" + shuffles(2000) + " e2e3");  // 8,001 half-moves
  EXPECT_EQ(InputFen(), "rnbqkbnr/pppppppp/8/8/8/4P3/PPPP1PPP/RNBQKBNR b KQkq - 0 4001");
  // The board drops its oldest keys while the last of these plies are made.
  const std::string game =
      "position moves" + shuffles((tarvo::KeyStackSize - 2 * tarvo::HeightMax - 8) / 4) + " e2e3 e7e6";
  t.do_input(game + shuffles(1));
  EXPECT_FALSE(t.board_is_repetition(t.input_board));
  t.do_input(game + shuffles(2));
  EXPECT_TRUE(t.board_is_repetition(t.input_board));
  EXPECT_EQ(console, "");
}

TEST_F(TarvoCommand, AGameMoveToTheLastRankWithoutALetterPromotesToAQueen) {
  // The white pawn takes on g5 and h7 and reaches g8 by capturing the knight that has returned
  // there. Nine plies leave Black to move at move 5. Adding "n" below turns the last word into
  // "h7g8n", which asks for a knight.
  const std::string game = "position moves h2h4 g7g5 h4g5 f8g7 g5g6 g8f6 g6h7 f6g8 h7g8";
  t.do_input(game);
  EXPECT_EQ(InputFen(), "rnbqk1Qr/ppppppb1/8/8/8/8/PPPPPPP1/RNBQKBNR b KQkq - 0 5");
  t.do_input(game + "n");
  EXPECT_EQ(InputFen(), "rnbqk1Nr/ppppppb1/8/8/8/8/PPPPPPP1/RNBQKBNR b KQkq - 0 5");
}

TEST_F(TarvoCommand, SetoptionReadsOneWordNamesAndHashClearsTheTable) {
  t.do_input("setoption name Futility Pruning value true");
  // The name is read as one word, so "Futility Pruning" does not reach its option, and the value
  // stays "false".
  EXPECT_EQ(t.option_get("Futility Pruning"), "false");
  t.do_input("setoption name History value 10");
  t.do_input("setoption name Ponder value true");
  EXPECT_EQ(t.option_get("Ponder"), "true");

  t.do_input("position moves e2e4");
  t.do_input("go depth 3");
  // The table must hold something first, or the zero after setting Hash would prove nothing.
  ASSERT_GT(t.trans.used, 0);
  t.do_input("setoption name Hash value 64");
  EXPECT_EQ(t.trans.used, 0);
  EXPECT_EQ(t.option_get_int("Hash"), 64);
}

TEST_F(TarvoCommand, GoSearchesTheInputBoardAndLeavesIt) {
  t.do_input("position moves e2e4 e7e5");
  const std::string before = InputFen();
  t.do_input("go depth 4");
  EXPECT_FALSE(t.search_input.time_is_limited);
  EXPECT_TRUE(t.search_input.depth_is_limited);
  // The limit is depth alone, so the fast clock does not cut the search short.
  EXPECT_EQ(t.search_best.depth, 4);
  board_t board = t.input_board;
  EXPECT_NE(t.move_from_string(t.answer, board), tarvo::MoveNone);
  list_t legal;
  t.gen_legal_moves(legal, board);
  const std::vector<std::string> moves = MoveTexts(t, legal);
  EXPECT_NE(std::find(moves.begin(), moves.end(), t.answer), moves.end()) << t.answer;
  EXPECT_EQ(InputFen(), before);
  // One search writes its announcement and the three table statistics, no
  // progress reports.
  EXPECT_EQ(console.rfind("Thinking (ShowInfo=false)...\n\nhash trans info hashfull ", 0), 0u) << console;
  // The announcement ends in two newlines and each of the three statistics adds one: 2 + 3 = 5.
  EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 5) << console;
  EXPECT_NE(console.find("\nhash material info hashfull "), std::string::npos);
  EXPECT_NE(console.find("\nhash pawn info hashfull "), std::string::npos);
}

// The number after movetime is in seconds and may have a fraction. A bare "go" and one with wtime
// both get ten seconds.
TEST_F(TarvoCommand, GoLimits) {
  struct Case {
    const char* command;
    bool time_limited;
    double seconds;
    bool infinite;
  } cases[] = {
      {"go movetime 4", true, 4.0, false},
      {"go movetime 2.5", true, 2.5, false},
      {"go", true, 10.0, false},
      {"go wtime 1000", true, 10.0, false},
  };
  for (const Case& c : cases) {
    t.do_input(c.command);
    EXPECT_EQ(t.search_input.time_is_limited, c.time_limited) << c.command;
    EXPECT_EQ(t.search_input.time_limit_1, c.seconds) << c.command;
    EXPECT_EQ(t.search_input.infinite, c.infinite) << c.command;
    EXPECT_EQ(t.answer.size(), 4u) << c.command;
  }
}

TEST_F(TarvoCommand, NoLegalMoveAnswersA1A1) {
  t.do_input("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  t.do_input("go depth 2");
  // With no move to give, the answer is a placeholder from a square to itself, so a caller has to
  // recognise it before playing it.
  EXPECT_EQ(t.answer, "a1a1");
}

TEST_F(TarvoCommand, RandomOpeningsFromTheTwoLists) {
  std::vector<i64> draws;
  // The replaced source records the range it was asked for and returns index 2, the third entry of
  // the list in use.
  t.rnd.source = [&draws](i64 range) {
    draws.push_back(range);
    return static_cast<i64>(2);
  };
  ASSERT_TRUE(t.randomopening(""));
  EXPECT_EQ(t.answer, "g1f3");
  ASSERT_TRUE(t.randomopening("d2d4 "));
  EXPECT_EQ(t.answer, "g8f6");
  EXPECT_FALSE(t.randomopening("e2e4 e7e5 "));
  // Two draws for three calls: after two moves the opening is refused before a random number is
  // taken.
  EXPECT_EQ(draws, (std::vector<i64>{10, 10}));
  t.rnd.source = [](i64) { return static_cast<i64>(9); };
  ASSERT_TRUE(t.randomopening("e2e4 "));
  EXPECT_EQ(t.answer, "g7g6");
}

}  // namespace
