// The kept game: written after every change, resumed at start, and a file
// that cannot be used moved aside with one console line.
#include "app/game_keeper.h"

#include <gtest/gtest.h>

#include "app/rules/engine_key.h"
#include "app/rules/kept_game.h"
#include "tests/app/fake_platform.h"

namespace {

// Checks how GameKeeper writes a game to the kept file and brings it back. A test puts text into
// the in-memory files and calls resume, then looks at the game, the engines' move lists, the
// console and the files moved aside; or it sets up a game, calls keep and reads the text written.
// The result of a write reaches the keeper when the test calls files.answer(), so a failure is
// said only after that. Cases that vary the file's contents or the hold build their own files,
// console and keeper, so lines and counts start from nothing each time.
class KeeperTest : public ::testing::Test {
 protected:
  // Engines 2 and 3 are built beside the game; waiting here lets the tests read their move lists
  // straight after resume.
  KeeperTest() { game.awaitEngines(); }
  std::vector<std::string> moves() const {
    std::vector<std::string> out;
    const rules::Game record = game.chessGame.record();
    for (const rules::Move& move : record.Moves()) out.push_back(rules::ToCoordinates(move));
    return out;
  }

  FakeUserFiles files;
  FakeConsole console;
  GameKeeper keeper{files, console};
  PainterHelper game;
};

TEST_F(KeeperTest, ResumesBoardColourEngineAndTurnOnEveryEngine) {
  files.kept = {toolkit::FileText::Status::read, "/state/brelo-chess/game.txt",
                "brelo-chess-game 1\nhuman black\nengine gorvel\nmoves e2e4 e7e5 g1f3\n", ""};
  ASSERT_TRUE(keeper.resume(game));
  EXPECT_EQ(moves(), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
  EXPECT_FALSE(game.humanWhite);
  // The name gorvel in the file stands for engine 3, as tarvo does for 2 and zaz for 1.
  EXPECT_EQ(game.activeEngine, 3);
  EXPECT_TRUE(game.Zaz->isItMyMove(false)) << "black, the human, is to move";
  // The engines write their moves in different forms: Zaz ends each with an underscore, Tarvo with
  // a space, and Gorvel adds nothing between them.
  EXPECT_EQ(game.Zaz->movesStr, "e2e4_e7e5_g1f3_");
  EXPECT_FALSE(game.Tarvo->movesStr.empty());
  EXPECT_FALSE(game.Gorvel->movesStr.empty());
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find("Resumed the kept game: 3 half-moves, you play black, engine gorvel"),
            std::string::npos)
      << console.lines[0];
  EXPECT_TRUE(files.movedAside.empty());
}

TEST_F(KeeperTest, ResumedOnTheEnginesTurnItThinksAtOnce) {
  // No move is played and the human has Black, so White, the engine, is to move.
  files.kept = {toolkit::FileText::Status::read, "", "brelo-chess-game 1\nhuman black\nengine zaz\nmoves \n", ""};
  ASSERT_TRUE(keeper.resume(game));
  EXPECT_EQ(game.waitCnt, 0);
  game.gameloop();
  EXPECT_EQ(game.Zaz->thinkCnt, 2) << "the engine's countdown started on the first tick";
  game.stopThinking();
}

// Engines 2 and 3 are built beside the first frames: a game resumed before
// they are ready plays on the engine and level it names, and they take its
// moves when they come.
TEST(KeeperStart, ResumesWhileEnginesTwoAndThreeAreBuilt) {
  FakeUserFiles files;
  FakeConsole console;
  GameKeeper keeper{files, console};
  // Made without awaitEngines, unlike the fixture's game, so resume runs while engines 2 and 3 may
  // still be in the making.
  PainterHelper game;
  // One below engine 2's Full level: a resume that fell back on Full would be caught. The next
  // line makes sure that the level still belongs to engine 2.
  const std::int64_t level = ladder::FullLevel(2) - 1;
  ASSERT_EQ(ladder::LevelAt(level).engine, 2);
  files.kept = {
      toolkit::FileText::Status::read, "",
      "brelo-chess-game 1\nhuman black\nengine tarvo\nlevel " + std::to_string(level) + "\nmoves e2e4 e7e5 g1f3\n", ""};
  ASSERT_TRUE(keeper.resume(game));
  EXPECT_EQ(game.activeEngine, 2);
  EXPECT_EQ(game.chessGame.level, level);
  EXPECT_EQ(game.Zaz->movesStr, "e2e4_e7e5_g1f3_");
  // From here both engines exist and must have been given the three moves resumed before them.
  game.awaitEngines();
  EXPECT_EQ(game.Tarvo->movesStr, "e2e4 e7e5 g1f3 ");
  // Zaz holds 15 characters, three moves of four and an underscore each; Gorvel holds the same
  // moves without separators, 15 - 3 = 12.
  EXPECT_EQ(game.Gorvel->movesStr.size(), game.Zaz->movesStr.size() - 3) << game.Gorvel->movesStr;
  EXPECT_EQ(game.activeEngine, 2);
  EXPECT_EQ(game.chessGame.level, level);
}

// The level line: the game resumes at it, and with its engine; a file
// without one (written before there were levels) plays the engine's Full
// level; a number off the ladder is its nearest level.
TEST_F(KeeperTest, ResumesAtTheKeptLevel) {
  const std::int64_t top = static_cast<std::int64_t>(ladder::Levels().size());
  const ladder::Level& low = ladder::LevelAt(1);
  // Asked from the ladder, so the engine line agrees with level 1 whichever engine plays there.
  const std::string lowKey(rules::EngineKey(static_cast<int>(low.engine)));
  struct Case {
    std::string what;
    std::string engineLine, levelLine;
    std::int64_t level;
  };
  // Where the two lines disagree the level wins: zaz with engine 2's Full level resumes on engine
  // 2. Numbers off the ladder move to its nearest end: 0 and -3 give 1, and 99999999999999999999,
  // too large for 64 bits, gives the top.
  const Case cases[] = {
      {"none", "gorvel", "", ladder::FullLevel(3)},
      {"the lowest", lowKey, "level 1\n", 1},
      {"the highest", "tarvo", "level " + std::to_string(top) + "\n", top},
      {"the level names its engine", "zaz", "level " + std::to_string(ladder::FullLevel(2)) + "\n",
       ladder::FullLevel(2)},
      {"zero", lowKey, "level 0\n", 1},
      {"below the ladder", lowKey, "level -3\n", 1},
      {"above the ladder", "tarvo", "level 99999999999999999999\n", top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeUserFiles caseFiles;
    FakeConsole caseConsole;
    GameKeeper caseKeeper(caseFiles, caseConsole);
    caseFiles.kept = {
        toolkit::FileText::Status::read, "/state/brelo-chess/game.txt",
        "brelo-chess-game 1\nhuman white\nengine " + c.engineLine + "\n" + c.levelLine + "moves e2e4 e7e5\n", ""};
    // Moves the game off the expected level, so a resume that left the level alone would fail.
    game.levels.select(c.level == 1 ? top : 1);  // somewhere else first
    ASSERT_TRUE(caseKeeper.resume(game));
    EXPECT_EQ(moves(), (std::vector<std::string>{"e2e4", "e7e5"}));
    EXPECT_EQ(game.chessGame.level, c.level);
    EXPECT_EQ(game.activeEngine, ladder::LevelAt(c.level).engine);
    ASSERT_EQ(caseConsole.lines.size(), 1u);
    EXPECT_NE(caseConsole.lines[0].find(", level " + std::to_string(c.level) + ", "), std::string::npos)
        << caseConsole.lines[0];
    EXPECT_TRUE(caseFiles.movedAside.empty());
  }
}

TEST_F(KeeperTest, NoKeptGameIsANewGameWithoutALine) {
  // files.kept still has its default status, which stands for no file: that is no failure, so
  // nothing is said or moved aside.
  EXPECT_FALSE(keeper.resume(game));
  EXPECT_TRUE(console.lines.empty());
  EXPECT_TRUE(files.movedAside.empty());
  EXPECT_TRUE(moves().empty());
}

TEST_F(KeeperTest, AnUnusableFileIsMovedAsideTheGameStartsNewAndOneLineSaysWhy) {
  using Status = toolkit::FileText::Status;
  struct Case {
    const char* name;
    Status status;
    std::string text;
    std::string error;
    const char* why;
  };
  // Every case ends the same way, and why is a piece of the line that the console must show. The
  // binary text gives its length, 9, because a plain C string would stop at the zero byte after
  // "brelo"; its nine bytes are those five letters, the zero and three more.
  const Case cases[] = {
      {"empty", Status::read, "", "", "the file is empty"},
      {"truncated", Status::read, "brelo-chess-game 1\nhuman white\nengine za", "", "cut short"},
      {"binary", Status::read, std::string("brelo\0\x01\x02\xff", 9), "", "binary"},
      {"newer", Status::read, "brelo-chess-game 2\nhuman white\nengine zaz\nmoves\n", "", "newer"},
      {"illegal move", Status::read, "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4 e2e4\n", "", "e2e4"},
      {"level not a number", Status::read, "brelo-chess-game 1\nhuman white\nengine zaz\nlevel full\nmoves\n", "",
       "level \"full\" is not a number"},
      {"level half a number", Status::read, "brelo-chess-game 1\nhuman white\nengine zaz\nlevel 3-\nmoves\n", "",
       "level \"3-\""},
      {"level a bare sign", Status::read, "brelo-chess-game 1\nhuman white\nengine zaz\nlevel -\nmoves\n", "",
       "level \"-\""},
      {"level twice", Status::read, "brelo-chess-game 1\nhuman white\nengine zaz\nlevel 2\nlevel 3\nmoves\n", "",
       "level is given twice"},
      {"level with a blank", Status::read, "brelo-chess-game 1\nhuman white\nengine zaz\nlevel 2 3\nmoves\n", "",
       "bad level"},
      {"link", Status::failed, "", "it is a symbolic link, not a plain file", "symbolic link"},
      {"unreadable", Status::failed, "", "Permission denied", "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUserFiles caseFiles;
    FakeConsole caseConsole;
    GameKeeper caseKeeper(caseFiles, caseConsole);
    caseFiles.kept = {c.status, "/state/brelo-chess/game.txt", c.text, c.error};
    EXPECT_FALSE(caseKeeper.resume(game));
    // In the illegal game the first e2e4 is legal alone; an empty list shows that no part of a
    // refused file was played.
    EXPECT_TRUE(moves().empty());
    ASSERT_EQ(caseFiles.movedAside.size(), 1u);
    EXPECT_EQ(caseFiles.movedAside[0], c.text) << "the bad file is kept, moved aside";
    ASSERT_EQ(caseConsole.lines.size(), 1u);
    EXPECT_NE(caseConsole.lines[0].find(c.why), std::string::npos) << caseConsole.lines[0];
    EXPECT_NE(caseConsole.lines[0].find("game.txt.bad-20261221-071530"), std::string::npos) << caseConsole.lines[0];
    EXPECT_EQ(caseFiles.keptWrites, 0);
  }
}

TEST_F(KeeperTest, AFileThatCannotBeMovedAsideIsSaidSoToo) {
  struct NoRename : FakeUserFiles {
    std::string moveKeptGameAside(std::string& error) override {
      error = "Read-only file system";
      return "";
    }
  } stuck;
  stuck.kept = {toolkit::FileText::Status::read, "", "garbage\n", ""};
  GameKeeper stuckKeeper(stuck, console);
  EXPECT_FALSE(stuckKeeper.resume(game));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find("could not be moved aside (Read-only file system)"), std::string::npos)
      << console.lines[0];
}

TEST_F(KeeperTest, KeepWritesTheMovesTheColourAndTheEngineAndSaysAFailure) {
  // Squares count from a1 = 0 by rows, so {12, 28} is e2e4 and {52, 36} is e7e5.
  game.replay({{12, 28}, {52, 36}}, true, 2);
  keeper.keep(game);
  rules::KeptGame kept;
  ASSERT_EQ(rules::ReadKeptGame(files.kept.text, kept), "");
  EXPECT_TRUE(kept.humanWhite);
  EXPECT_EQ(kept.engine, 2);
  EXPECT_EQ(kept.level, std::to_string(ladder::FullLevel(2)));
  EXPECT_EQ(kept.moves, (std::vector<rules::Move>{{12, 28}, {52, 36}}));
  files.answer();
  EXPECT_TRUE(console.lines.empty());
  files.writeError = "No space left on device";
  keeper.keep(game);
  files.answer();
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0], "The game could not be kept: No space left on device");
}

TEST_F(KeeperTest, AGameFromASetUpPositionIsKeptAndResumedFromIt) {
  // Black is to move, with 7 half-moves on the fifty-move count at move 40; all of it must come
  // back, not just the pieces.
  const std::string fen = "4k3/8/8/8/8/8/8/R3K3 b Q - 7 40";
  rules::Position start;
  ASSERT_EQ(rules::Position::FromFen(fen, start), "");
  // 60 is e8 (7 * 8 + 4) and 51 is d7 (6 * 8 + 3).
  game.replay({{60, 51}}, true, 3, 0, start);
  keeper.keep(game);
  // Copied now, because keeping the new game below overwrites files.kept.
  const std::string text = files.kept.text;
  EXPECT_NE(text.find("\nstart " + fen + "\nmoves e8d7\n"), std::string::npos) << text;
  game.NewGame();
  keeper.keep(game);
  EXPECT_EQ(files.kept.text.find("start"), std::string::npos) << "a game from the standard start keeps no start line";
  files.kept = {toolkit::FileText::Status::read, "", text, ""};
  ASSERT_TRUE(keeper.resume(game));
  EXPECT_EQ(game.chessGame.StartFen(), fen);
  EXPECT_EQ(moves(), (std::vector<std::string>{"e8d7"}));
  EXPECT_TRUE(game.Zaz->isItMyMove(true));
  EXPECT_EQ(game.Gorvel->movesStr, "e8d7");
}

// Each level of the ladder is kept and resumed as it was chosen.
TEST_F(KeeperTest, EveryLevelIsKeptAndResumed) {
  for (const ladder::Level& level : ladder::Levels()) {
    SCOPED_TRACE("level " + std::to_string(level.number));
    game.replay({{12, 28}}, false, 1);
    // Chosen after replay, which sets engine 1 itself and would undo the choice.
    game.levels.select(level.number);
    keeper.keep(game);
    files.answer();
    // Clears the moves and gives the human White, so that what is checked below must come from the
    // file.
    game.replay({}, true, 1);
    ASSERT_TRUE(keeper.resume(game));
    EXPECT_EQ(game.chessGame.level, level.number);
    EXPECT_EQ(game.activeEngine, level.engine);
    EXPECT_FALSE(game.humanWhite);
    EXPECT_EQ(moves(), (std::vector<std::string>{"e2e4"}));
    console.lines.clear();
  }
}

}  // namespace

namespace {

// What the player must know reaches the window: a file set aside, named
// where it went; a failure to keep the game, once for each kind.
TEST_F(KeeperTest, TheWindowIsToldOfAFileSetAsideAndOfEachKindOfFailureOnce) {
  std::vector<std::string> told;
  GameKeeper telling(files, console, [&told](const std::string& text, bool warning) {
    EXPECT_TRUE(warning);
    told.push_back(text);
  });
  files.kept = {toolkit::FileText::Status::read, "", "garbage\n", ""};
  EXPECT_FALSE(telling.resume(game));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("moved to /state/brelo-chess/game.txt.bad-20261221-071530"), std::string::npos) << told[0];
  told.clear();
  files.writeError = "No space left on device";
  // The same reason three times over is told once; a different one, below, is told again.
  for (int move = 0; move < 3; ++move) {
    telling.keep(game);
    files.answer();
  }
  files.writeError = "Read-only file system";
  telling.keep(game);
  files.answer();
  EXPECT_EQ(told, (std::vector<std::string>{"The game could not be kept: No space left on device",
                                            "The game could not be kept: Read-only file system"}));
}

// A second window, or a kept game that cannot be claimed: the game is not
// kept, said once, and the kept file is neither read, moved aside nor
// written, however bad it looks.
TEST_F(KeeperTest, WithoutTheHoldTheKeptGameIsLeftAloneAndTheWindowIsToldOnce) {
  using Status = toolkit::KeptGameHold::Status;
  const struct {
    const char* what;
    toolkit::KeptGameHold hold;
    std::string told;
  } cases[] = {
      {"another window",
       {Status::heldElsewhere, "another running game keeps its game in /state/brelo-chess/game.txt"},
       "Another Brelo Chess window keeps its game in /state/brelo-chess/game.txt: this game is not kept"},
      {"a lock that failed",
       {Status::failed, "cannot lock /state/brelo-chess/game.txt.lock: Read-only file system"},
       "This game is not kept: cannot lock /state/brelo-chess/game.txt.lock: Read-only file system"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeUserFiles second;
    FakeConsole secondConsole;
    std::vector<std::string> told;
    GameKeeper keeper2(second, secondConsole, [&told](const std::string& text, bool warning) {
      EXPECT_TRUE(warning);
      told.push_back(text);
    });
    // Set before the keeper first asks for the hold, since it asks once and goes by that answer.
    second.hold = c.hold;
    second.kept = {toolkit::FileText::Status::read, "", "garbage\n", ""};
    EXPECT_FALSE(keeper2.hold());
    // The text is garbage, yet nothing is moved aside: without the hold the file belongs to
    // another window and is not judged.
    EXPECT_FALSE(keeper2.resume(game));
    game.replay({{12, 28}}, true, 1);
    keeper2.keep(game);
    keeper2.keep(game);
    second.answer();
    EXPECT_TRUE(second.movedAside.empty());
    EXPECT_EQ(second.keptWrites, 0);
    EXPECT_EQ(second.kept.text, "garbage\n");
    // hold, resume and two keeps share one request.
    EXPECT_EQ(second.holdsAsked, 1);
    EXPECT_EQ(told, std::vector<std::string>{c.told});
    EXPECT_EQ(secondConsole.lines, std::vector<std::string>{c.told});
  }
}

// Without a state folder nothing is read or written, and no word of a file.
TEST_F(KeeperTest, WithoutAStateFolderNothingIsReadOrWritten) {
  files.keptPath = "";
  // With a path, a failed status would have the file moved aside; the empty path must stop the
  // keeper before that.
  files.kept = {toolkit::FileText::Status::failed, "", "", "there is no state folder to keep the game in"};
  EXPECT_FALSE(keeper.keeps());
  EXPECT_FALSE(keeper.resume(game));
  keeper.keep(game);
  EXPECT_EQ(files.keptWrites, 0);
  EXPECT_TRUE(files.movedAside.empty());
  EXPECT_TRUE(console.lines.empty());
  EXPECT_EQ(files.holdsAsked, 0);
}

}  // namespace

namespace {

// A timed game is kept with its control and both clocks as they stand, and
// an end the players made with it; both come back at the next start.
TEST_F(KeeperTest, TheClocksAndAPlayersEndAreKeptAndResumed) {
  std::int64_t now = 0;
  game.clockNow = [&now] { return now; };
  game.replay({{12, 28}, {52, 36}}, true, 1);
  // Side 0, White, runs from 0, so at 7000 it has 300000 - 7000 = 293000 left. The 5000 is not
  // added, as its move is not made.
  game.chessGame.clock.Reset({300000, 5000});
  game.chessGame.clock.Start(0, 0);
  now = 7000;
  keeper.keep(game);
  EXPECT_NE(files.kept.text.find("clock 300000+5000 293000 300000\n"), std::string::npos) << files.kept.text;
  game.chessGame.Settle({"0-1", "You resigned: Black wins 0-1", "normal"});
  keeper.keep(game);
  // The file puts the words last, since they hold spaces: result, reason, then the rest of the
  // line.
  EXPECT_NE(files.kept.text.find("ended 0-1 normal You resigned: Black wins 0-1\n"), std::string::npos);

  PainterHelper resumed;
  resumed.awaitEngines();
  now = 900000;  // time with the window closed never counts
  resumed.clockNow = [&now] { return now; };
  ASSERT_TRUE(keeper.resume(resumed));
  EXPECT_EQ(resumed.chessGame.clock.control(), (TimeControl{300000, 5000}));
  // Had the time from 7000 to 900000 counted, nothing would be left of the 293000.
  EXPECT_EQ(resumed.chessGame.clock.Left(0, now), 293000);
  EXPECT_EQ(resumed.chessGame.clock.running(), -1) << "it starts again at its turn";
  EXPECT_TRUE(resumed.gameOver());
  EXPECT_EQ(resumed.chessGame.Words(), "You resigned: Black wins 0-1");
}

TEST(KeptGameFile, RefusesABadClockOrEnd) {
  // Wrong in turn: no time at all, one clock missing, a minus for the plus, a letter for a number,
  // a result that does not exist, a reason that is not taken, and no words after the reason.
  const char* bad[] = {"clock 0+0 1 1",      "clock 300000+5000 281000", "clock 300000-5000 1 1", "clock a+1 1 1",
                       "ended 2-0 normal x", "ended 1-0 abandoned x",    "ended 1-0 normal"};
  for (const char* line : bad) {
    rules::KeptGame out;
    const std::string text = std::string("brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4\n") + line + "\n";
    EXPECT_NE(rules::ReadKeptGame(text, out), "") << line;
  }
}

}  // namespace
