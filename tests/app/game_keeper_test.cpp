// The kept game: written after every change, resumed at start, and a file
// that cannot be used moved aside with one console line.
#include "app/game_keeper.h"

#include <gtest/gtest.h>

#include "app/rules/kept_game.h"
#include "tests/app/fake_platform.h"

namespace {

class KeeperTest : public ::testing::Test {
 protected:
  KeeperTest() { game.awaitEngines(); }
  std::vector<std::string> moves() const {
    std::vector<std::string> out;
    const rules::Game record = game.record();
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
  EXPECT_EQ(game.activeEngine, 3);
  EXPECT_TRUE(game.Zaz->isItMyMove(false)) << "black, the human, is to move";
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
  files.kept = {toolkit::FileText::Status::read, "", "brelo-chess-game 1\nhuman black\nengine zaz\nmoves \n", ""};
  ASSERT_TRUE(keeper.resume(game));
  EXPECT_EQ(game.waitCnt, 0);
  game.gameloop();
  EXPECT_EQ(game.Zaz->thinkCnt, 2) << "the engine's countdown started on the first tick";
  game.stopThinking();
}

TEST_F(KeeperTest, NoKeptGameIsANewGameWithoutALine) {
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
  const Case cases[] = {
      {"empty", Status::read, "", "", "the file is empty"},
      {"truncated", Status::read, "brelo-chess-game 1\nhuman white\nengine za", "", "cut short"},
      {"binary", Status::read, std::string("brelo\0\x01\x02\xff", 9), "", "binary"},
      {"newer", Status::read, "brelo-chess-game 2\nhuman white\nengine zaz\nmoves\n", "", "newer"},
      {"illegal move", Status::read, "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4 e2e4\n", "", "e2e4"},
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
  game.replay({{12, 28}, {52, 36}}, true, 2);
  keeper.keep(game);
  rules::KeptGame kept;
  ASSERT_EQ(rules::ReadKeptGame(files.kept.text, kept), "");
  EXPECT_TRUE(kept.humanWhite);
  EXPECT_EQ(kept.engine, 2);
  EXPECT_EQ(kept.moves, (std::vector<rules::Move>{{12, 28}, {52, 36}}));
  files.answer();
  EXPECT_TRUE(console.lines.empty());
  files.writeError = "No space left on device";
  keeper.keep(game);
  files.answer();
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0], "The game could not be kept: No space left on device");
}

}  // namespace
