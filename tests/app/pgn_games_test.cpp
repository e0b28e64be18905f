// The game saved as PGN and put back on the board from a file.
#include "app/pgn_games.h"

#include <gtest/gtest.h>

#include "app/rules/move_reader.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"

namespace {

using Status = toolkit::FileText::Status;

// Drives a game out to PGN text and back in through three real engines, checking that the moves,
// the human's side, the result, the level, a set-up position, hints and evaluations survive. Play
// builds a game from SAN with the rules code and replays it into the fixture's PainterHelper.
// Tests then write it with GamePgn, usually clear the board with NewGame, and pass the text to
// OpenPgnGame through File, as if a file service had read it. The game and the file name are
// shared fixture state, so a second Play or open within a test replaces the game before it.
class PgnGamesTest : public ::testing::Test {
 protected:
  // Plays SAN moves from the start on every engine.
  void Play(const std::vector<std::string>& sans, bool humanWhite = true) {
    // SAN such as "Nf3" has meaning only in a position, so each move is read against g's current
    // one and played there before the next is read. A failed assertion here leaves Play only; the
    // calling test runs on.
    rules::Game g;
    for (const std::string& san : sans) {
      rules::Move move;
      ASSERT_EQ(rules::ReadMove(g.Current(), san, move, rules::MoveSyntax::san), "") << san;
      g.Play(move);
    }
    // The last argument is the number of the engine that plays against the human: 1 is the one
    // GamePgn names "ZAZ".
    ASSERT_TRUE(game.replay(g.Moves(), humanWhite, 1));
  }
  // The full path is given so that the notices, which say just "game.pgn", show that the directory
  // is dropped.
  toolkit::FileText File(std::string text) { return {Status::read, "/home/you/games/" + name, std::move(text), ""}; }
  std::string Moves() const { return game.Zaz->movesStr; }

  PainterHelper game{std::make_unique<ZazEngine>(), std::make_unique<TarvoEngine>(), std::make_unique<GorvelEngine>()};
  std::string name = "game.pgn";
};

TEST_F(PgnGamesTest, SavedGamesOpenAgainOnEveryEngineWithTheHumanToMove) {
  const struct {
    const char* what;
    std::vector<std::string> sans;
    const char* result;
  } games[] = {
      {"castling both ways", {"e4", "e5", "Nf3", "Nc6", "Bc4", "d6", "O-O", "Be6", "d3", "Qd7", "Nc3", "O-O-O"}, "*"},
      {"en passant and check", {"e4", "Nf6", "e5", "d5", "exd6", "Qd7", "dxc7", "Qd5", "cxb8=Q", "Qe6+"}, "*"},
      {"a mate", {"f3", "e5", "g4", "Qh4#"}, "0-1"},
      {"an under-promotion", {"h4", "g5", "hxg5", "h6", "gxh6", "Bg7", "hxg7", "e6", "gxh8=N"}, "*"},
  };
  for (const auto& g : games) {
    SCOPED_TRACE(g.what);
    Play(g.sans, true);
    const std::string played = Moves();
    const std::string text = GamePgn(game, "2026.12.21");
    EXPECT_NE(text.find("[Date \"2026.12.21\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[White \"You\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Black \"ZAZ\"]"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("[Result \"") + g.result + "\"]"), std::string::npos) << text;
    // Clears the board first, so that the moves compared below can only have come from the file.
    game.NewGame();
    // The human gets the side to move at the end of the file, whatever side was played before. The
    // under-promotion game has 9 half-moves, so it was saved with White as "You" yet opens with
    // the human as Black.
    ASSERT_EQ(OpenPgnGame(game, File(text)).text,
              "Opened game.pgn: " + HalfMoves(g.sans.size()) + ", you play " + (g.sans.size() % 2 ? "black" : "white"));
    EXPECT_EQ(Moves(), played);
    EXPECT_EQ(game.humanWhite, g.sans.size() % 2 == 0);
    EXPECT_TRUE(game.Zaz->isItMyMove(game.humanWhite));
    // Only checked for being non-empty, since the engines write their move strings differently:
    // Zaz has "e2e4_e7e5_" where Gorvel runs the moves together.
    EXPECT_EQ(game.Tarvo->movesStr.empty(), false);
    EXPECT_EQ(game.isCheckMate, std::string(g.result) != "*");
  }
}

// A repetition is a draw that can be claimed, not an end: the file says
// the game goes on, at the repetition and after it, as the panel does.
TEST_F(PgnGamesTest, ARepetitionLeavesTheResultOpenAtItAndAfterIt) {
  // The starting position counts as the first occurrence; the knights are home again after
  // half-moves 4 and 8, which makes three.
  const std::vector<std::string> dance = {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"};
  Play(dance);
  EXPECT_TRUE(game.isRepetition);
  EXPECT_EQ(game.chessGame.verdict().Words(), "The position has occurred three times: a draw can be claimed");
  EXPECT_NE(GamePgn(game, "2026.12.21").find("4. Ng1 Ng8 *"), std::string::npos) << GamePgn(game, "2026.12.21");
  std::vector<std::string> on = dance;
  // The ninth half-move, hence "5. e4" below. The whole list is replayed from the start, not just
  // the new move.
  on.push_back("e4");
  Play(on);
  EXPECT_EQ(game.chessGame.verdict().Words(), "");
  EXPECT_NE(GamePgn(game, "2026.12.21").find("5. e4 *"), std::string::npos) << GamePgn(game, "2026.12.21");
}

TEST_F(PgnGamesTest, TheEngineIsNamedOnItsSide) {
  Play({"e4"}, false);
  // Switches the engine after the move was played; the name written is that of the engine active
  // when saving.
  game.command(Command::engine2);
  const std::string text = GamePgn(game, "2026.01.05");
  EXPECT_NE(text.find("[White \"Tarvo\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("[Black \"You\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("1. e4 *"), std::string::npos) << text;
}

// Below its Full level the engine's name carries the level; the file opens
// again, and at the level the game was played at.
TEST_F(PgnGamesTest, AnEngineBelowItsFullLevelIsNamedWithItsLevel) {
  for (const ladder::Level& level : ladder::Levels()) {
    SCOPED_TRACE("level " + std::to_string(level.number));
    Play({"e4", "e5"});
    // Selecting a level also selects its engine, so the expected name is built from the level and
    // not from the engine 1 that Play asked for.
    game.levels.select(level.number);
    const std::string name = std::string(EngineName(level.engine)) +
                             (level.settings.Full() ? "" : ", level " + std::to_string(level.number));
    const std::string text = GamePgn(game, "2026.01.05");
    EXPECT_NE(text.find("[Black \"" + name + "\"]"), std::string::npos) << text;
    game.NewGame();
    ASSERT_EQ(OpenPgnGame(game, File(text)).text, "Opened game.pgn: 2 half-moves, you play white");
    EXPECT_EQ(Moves(), "e2e4_e7e5_");
    EXPECT_EQ(game.chessGame.level, level.number);
    EXPECT_EQ(game.activeEngine, level.engine);
  }
}

TEST_F(PgnGamesTest, AGameFromASetUpPositionOpensThereAndIsSavedWithIt) {
  // Black moves first, at move 30 with a half-move clock of 3. Kd7 and Rh7+ are neither captures
  // nor pawn moves, so the clock reaches 5; the move number rises to 31 after Black's move, and
  // the rook's leaving h1 ends White's castling right.
  const std::string fen = "4k3/8/8/8/8/8/8/4K2R b K - 3 30";
  const std::string text = "[SetUp \"1\"]\n[FEN \"" + fen + "\"]\n\n30... Kd7 31. Rh7+ *\n";
  ASSERT_EQ(OpenPgnGame(game, File(text)).text, "Opened game.pgn: 2 half-moves, you play black");
  EXPECT_EQ(game.chessGame.StartFen(), fen);
  EXPECT_EQ(static_cast<ZazEngine&>(*game.Zaz).zaz.GetFen(), "8/3k3R/8/8/8/8/8/4K3 b - - 5 31");
  // Holds just the moves made after the set-up position.
  EXPECT_EQ(game.Gorvel->movesStr, "e8d7h1h7");
  const std::string saved = GamePgn(game, "2026.12.21");
  EXPECT_NE(saved.find("[SetUp \"1\"]\n[FEN \"" + fen + "\"]\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("30... Kd7 31. Rh7+ *"), std::string::npos) << saved;
}

TEST_F(PgnGamesTest, ARefusedFileLeavesTheGameAsItWas) {
  const struct {
    const char* text;
    const char* notice;
  } refused[] = {
      {"[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. Kb1 *\n",
       "game.pgn refused: line 2: the FEN tag's position cannot be played: Black has no king"},
      {"1. e4 e5 (1... c5 2. Nf3 *\n", "game.pgn refused: line 1: a variation \"(\" is not closed"},
      {"1. e4 e5\n2. Ke3 *\n", "game.pgn refused: line 2: move 2. Ke3"},
      {"1. e4 e5 2. Nf3\n", "game.pgn refused: "},
  };
  Play({"d4", "d5"});
  const std::string before = Moves();
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text);
    const std::string notice = OpenPgnGame(game, File(r.text)).text;
    // Compares the start of the notice only, so a table entry may stop before the detailed reason,
    // as the one for the missing result does.
    EXPECT_EQ(notice.rfind(r.notice, 0), 0u) << notice;
    EXPECT_EQ(Moves(), before);
    EXPECT_TRUE(game.humanWhite);
  }
}

// A hint is kept with the position it was asked in: the saved game writes
// it on the move played from there, beside a review's note, and opens with
// it again. A take back drops the hints of the positions it removes.
TEST_F(PgnGamesTest, HintsAreWrittenOnTheMoveTheyWereAskedBeforeAndOpenAgain) {
  using Hints = std::vector<std::optional<rules::Move>>;
  // Squares count from a1 = 0 along each rank: file + 8 * rank, so e2 is 4 + 8 = 12 and c6 is 2 +
  // 40 = 42.
  const rules::Move e4{12, 28}, nf3{6, 21}, nc6{57, 42};
  Play({"e4", "e5", "Nf3"});
  // Indexed by position, not by move: entry 0 is the start, entry 2 the position before Nf3. Three
  // moves give four positions, which is why the analysis below has four entries.
  game.chessGame.SetHints({e4, std::nullopt, nf3});
  game.chessGame.SetAnalysis({{rules::Evaluation{false, 20}, e4},
                              {rules::Evaluation{false, 30}, std::nullopt},
                              {rules::Evaluation{false, -300}, nf3},
                              {rules::Evaluation{false, 250}, std::nullopt}});
  game.chessGame.NoteHint(nc6);  // asked, its move not played yet
  EXPECT_EQ(game.chessGame.HintCount(), 3);
  game.chessGame.NoteHint(nc6);
  EXPECT_EQ(game.chessGame.HintCount(), 3) << "asked twice in one position, counted once";

  const std::string text = GamePgn(game, "2026.12.21");
  EXPECT_NE(text.find("1. e4 {[%eval 0.30]} {Hint: e4} e5"), std::string::npos) << text;
  EXPECT_NE(text.find("{Hint: Nf3} *"), std::string::npos) << text;
  EXPECT_EQ(text.find("Hint: Nc6"), std::string::npos) << "no move to write it on yet: " << text;

  game.NewGame();
  EXPECT_EQ(game.chessGame.HintCount(), 0);
  ASSERT_EQ(OpenPgnGame(game, File(text)).tone, Notice::Tone::information);
  EXPECT_EQ(game.chessGame.hints(), (Hints{e4, std::nullopt, nf3}));
  EXPECT_EQ(game.chessGame.analysis().size(), 4u) << "the review's notes read beside the hints";

  // Removes one half-move. Position 3 goes and position 2 returns with its Nf3 hint; the next call
  // removes position 2 and that hint.
  game.chessGame.TakeBack();
  EXPECT_EQ(game.chessGame.hints(), (Hints{e4, std::nullopt, nf3})) << "position 2 is on the board again";
  game.chessGame.TakeBack();
  EXPECT_EQ(game.chessGame.hints(), (Hints{e4, std::nullopt}));
  EXPECT_EQ(game.chessGame.HintCount(), 1);
}

TEST_F(PgnGamesTest, WhatTheFileServiceAnswersIsSaidInWords) {
  // Cancelling is the user's own choice, so it gives an empty notice.
  EXPECT_EQ(OpenPgnGame(game, {Status::cancelled, "", "", ""}).text, "");
  EXPECT_EQ(OpenPgnGame(game, {Status::noChooser, "", "", ""}).text,
            "No file chooser on this desktop: open a game with brelo_chess FILE.pgn");
  EXPECT_EQ(OpenPgnGame(game, {Status::none, "/x/a.pgn", "", ""}).text, "No such file: /x/a.pgn");
  EXPECT_EQ(OpenPgnGame(game, {Status::failed, "/x/a.pgn", "", "Permission denied"}).text,
            "Cannot open a.pgn: Permission denied");
}

}  // namespace
