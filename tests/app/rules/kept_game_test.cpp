// The kept-game file: written and read back, and refused with a reason when
// it is damaged in any of the ways a file can be.
#include "app/rules/kept_game.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/rules/pgn_test_util.h"
#include "tests/app/rules/whole_games.h"

namespace {

// Writes sample games as text, reads them back, and gives the reader files that are damaged or
// laid out differently. After a version line the file has one field a line. ReadKeptGame returns
// an empty string when it accepts a file and otherwise the reason, with the line number where one
// line is at fault; the caller's game is replaced only on success. Moves, best moves and hints are
// checked against the positions reached from the start position, so the reader needs the start
// even when its line comes after the moves.
rules::KeptGame Kept(const std::string& coordinates, bool humanWhite = false, int engine = 2, std::string level = "") {
  rules::KeptGame k;
  k.humanWhite = humanWhite;
  k.engine = engine;
  k.level = std::move(level);
  k.moves = rules_test::GameOf(coordinates).Moves();
  return k;
}

TEST(RulesKeptGame, WritesTheSmallTextFile) {
  // An empty level leaves its line out, but a game without moves still writes a bare "moves",
  // because the reader takes a file without that line as cut short. Engines 1, 2 and 3 are written
  // by name as zaz, tarvo and gorvel.
  EXPECT_EQ(rules::WriteKeptGame(Kept("e2e4 e7e5 g1f3", true, 3, "5")),
            "brelo-chess-game 1\nhuman white\nengine gorvel\nlevel 5\nmoves e2e4 e7e5 g1f3\n");
  EXPECT_EQ(rules::WriteKeptGame(Kept("", false, 1)), "brelo-chess-game 1\nhuman black\nengine zaz\nmoves\n");
}

TEST(RulesKeptGame, ReadsBackWhatItWrites) {
  int engine = 0;
  for (const rules_test::WholeGame& w : rules_test::WholeGames()) {
    // The running number varies the fields from game to game: 0 gives White, engine 1 and
    // "level-0"; 1 gives Black, engine 2 and no level.
    const rules::KeptGame k =
        Kept(w.moves, engine % 2 == 0, engine % 3 + 1, engine % 2 ? "" : "level-" + std::to_string(engine));
    ++engine;
    rules::KeptGame read;
    ASSERT_EQ(rules::ReadKeptGame(rules::WriteKeptGame(k), read), "") << w.name;
    EXPECT_EQ(read.moves, k.moves) << w.name;
    EXPECT_EQ(read.humanWhite, k.humanWhite) << w.name;
    EXPECT_EQ(read.engine, k.engine) << w.name;
    EXPECT_EQ(read.level, k.level) << w.name;
  }
}

TEST(RulesKeptGame, TwoPlayersAndTheirNamesReadBackAndAreLeftOutOtherwise) {
  rules::KeptGame k = Kept("e2e4", true, 1);
  k.twoPlayers = true;
  k.turnEachMove = true;
  k.whiteName = "Alice B. Smith";
  k.blackName = "Bob";
  // Both flags share the one players line, "two turning"; names may hold blanks, since the rest of
  // the line is the name.
  const std::string text = rules::WriteKeptGame(k);
  EXPECT_EQ(text,
            "brelo-chess-game 1\nhuman white\nengine zaz\nplayers two turning\nwhite-name Alice B. Smith\n"
            "black-name Bob\nmoves e2e4\n");
  rules::KeptGame read;
  ASSERT_EQ(rules::ReadKeptGame(text, read), "");
  EXPECT_TRUE(read.twoPlayers);
  EXPECT_TRUE(read.turnEachMove);
  EXPECT_EQ(read.whiteName, "Alice B. Smith");
  EXPECT_EQ(read.blackName, "Bob");
  // A game against the engine writes none of these lines, and reads as one.
  ASSERT_EQ(rules::ReadKeptGame("brelo-chess-game 1\nhuman white\nengine zaz\nplayers two\nmoves\n", read), "");
  EXPECT_TRUE(read.twoPlayers);
  // The same object was filled by the file before, with turning on and a name set; a successful
  // read must put the defaults back where the new file says nothing.
  EXPECT_FALSE(read.turnEachMove);
  EXPECT_EQ(read.whiteName, "");
  ASSERT_EQ(rules::ReadKeptGame("brelo-chess-game 1\nhuman white\nengine zaz\nplayers engine\nmoves\n", read), "");
  EXPECT_FALSE(read.twoPlayers);
}

TEST(RulesKeptGame, KeepsTheStartOfAGameFromASetUpPosition) {
  const std::string fen = "4k3/8/8/8/8/8/8/R3K3 b Q - 7 40";
  rules::Position start;
  ASSERT_EQ(rules::Position::FromFen(fen, start), "");
  rules::KeptGame k = Kept("");
  k.startFen = fen;
  // Kept replays from the standard start, where these moves are not legal, so they are made from
  // the set-up position instead.
  k.moves = rules_test::GameOf("e8d7 a1a7", start).Moves();
  const std::string text = rules::WriteKeptGame(k);
  // The FEN goes into the file unchanged, with its clock of 7 and move number 40, and must come
  // back as the same text.
  EXPECT_EQ(text, "brelo-chess-game 1\nhuman black\nengine tarvo\nstart " + fen + "\nmoves e8d7 a1a7\n");
  rules::KeptGame read;
  ASSERT_EQ(rules::ReadKeptGame(text, read), "");
  EXPECT_EQ(read.startFen, fen);
  EXPECT_EQ(read.moves, k.moves);
  // The start may follow the moves it starts.
  ASSERT_EQ(
      rules::ReadKeptGame("brelo-chess-game 1\nhuman black\nengine tarvo\nmoves e8d7 a1a7\nstart " + fen + "\n", read),
      "");
  EXPECT_EQ(read.moves, k.moves);
  // An unplayable start is refused with its reason; moves of a set-up
  // position do not replay from the standard one.
  EXPECT_EQ(rules::ReadKeptGame("brelo-chess-game 1\nhuman black\nengine zaz\nstart 4k3/8/8/8/8/8/8/4K3 w K - 0 1\n"
                                "moves\n",
                                read),
            "line 4: the start position cannot be played: castling right 'K' without king and rook at home");
  // On the standard board d7 holds Black's own pawn, and White is to move besides.
  EXPECT_EQ(rules::ReadKeptGame("brelo-chess-game 1\nhuman black\nengine zaz\nmoves e8d7\n", read),
            "line 4: half-move 1, \"e8d7\", is not a legal move there");
}

TEST(RulesKeptGame, ReadsWhatOtherHandsMayLeave) {
  struct Case {
    const char* what;
    std::string text;
    const char* moves;
  };
  // Only the version line has a fixed place. In the last row b7a8 takes the rook on the last rank
  // with four characters, and the reader fills in the queen.
  const Case cases[] = {
      {"fields in another order", "brelo-chess-game 1\nmoves e2e4\nengine tarvo\nhuman black\n", "e2e4"},
      {"Windows line ends", "brelo-chess-game 1\r\nhuman white\r\nengine zaz\r\nmoves e2e4 e7e5\r\n", "e2e4 e7e5"},
      {"a promotion without its letter is a queen",
       "brelo-chess-game 1\nhuman white\nengine zaz\nmoves a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8\n",
       "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 h7h6 b7a8q"},
  };
  for (const Case& c : cases) {
    rules::KeptGame read;
    ASSERT_EQ(rules::ReadKeptGame(c.text, read), "") << c.what;
    rules::Game g;
    for (const rules::Move& m : read.moves) g.Play(m);
    // Compared as the text of the replayed game, which shows the promotion letter the file left
    // out.
    EXPECT_EQ(rules_test::CoordinatesOf(g), c.moves) << c.what;
  }
}

TEST(RulesKeptGame, RefusesADamagedFile) {
  const std::string good = "brelo-chess-game 1\nhuman white\nengine tarvo\nmoves e2e4 e7e5 g1f3\n";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // Taking three characters off the good file leaves it ending in "g1" without a line end, which
  // marks the cut; a cut between lines is noticed only by a required line that is absent. The
  // binary row gives its length, 19 + 6 + 1 + 6 = 32, because a string built from the literal
  // alone would end at the zero byte.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"cut in a line", good.substr(0, good.size() - 3), "the file is cut short: its last line is unfinished"},
      {"cut between lines", "brelo-chess-game 1\nhuman white\nengine tarvo\n",
       "the file is cut short: it has no moves line"},
      {"only the first line", "brelo-chess-game 1\n", "the file is cut short: it has no human line"},
      {"binary", std::string("brelo-chess-game 1\nhuman \0white\n", 32), "the file holds binary data"},
      {"another file", "[Event \"x\"]\n", "this is not a kept game: its first line is not \"brelo-chess-game 1\""},
      {"newer version", "brelo-chess-game 2\nhuman white\nengine zaz\nmoves\n",
       "the file is of format 2, newer than this game reads (1)"},
      {"unknown version", "brelo-chess-game one\nhuman white\nengine zaz\nmoves\n", "unknown format version \"one\""},
      {"version 0", "brelo-chess-game 0\n", "unknown format version \"0\""},
      {"unknown field", "brelo-chess-game 1\nhuman white\ncolour red\nengine zaz\nmoves\n",
       "line 3: unknown field \"colour\""},
      {"field given twice", "brelo-chess-game 1\nhuman white\nhuman black\nengine zaz\nmoves\n",
       "line 3: human is given twice"},
      {"bad colour", "brelo-chess-game 1\nhuman green\nengine zaz\nmoves\n",
       "line 2: human must be white or black, not \"green\""},
      {"unknown engine", "brelo-chess-game 1\nhuman white\nengine deep-thought\nmoves\n",
       "line 3: unknown engine \"deep-thought\""},
      {"bad level", "brelo-chess-game 1\nhuman white\nengine zaz\nlevel 3 plies\nmoves\n",
       "line 4: bad level \"3 plies\""},
      {"empty line", "brelo-chess-game 1\nhuman white\n\nengine zaz\nmoves\n", "line 3: an empty line"},
      {"illegal move", "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4 e7e5 e1e3\n",
       "line 4: half-move 3, \"e1e3\", is not a legal move there"},
      {"malformed move", "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4 e7e9\n",
       "line 4: half-move 2, \"e7e9\", is not a coordinate move"},
      {"stray blank", "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4  e7e5\n",
       "line 4: a stray blank among the moves"},
      {"too large", std::string(rules::kMaxKeptGameBytes + 1, 'a'), "the file is larger than any kept game"},
      {"unknown players", "brelo-chess-game 1\nhuman white\nengine zaz\nplayers three\nmoves\n",
       "line 4: players must be engine, two or two turning, not \"three\""},
      {"name given twice", "brelo-chess-game 1\nhuman white\nengine zaz\nwhite-name A\nwhite-name B\nmoves\n",
       "line 5: white-name is given twice"},
      {"empty name", "brelo-chess-game 1\nhuman white\nengine zaz\nblack-name\nmoves\n", "line 4: bad name \"\""},
      {"name with a blank at its end", "brelo-chess-game 1\nhuman white\nengine zaz\nblack-name Bob \nmoves\n",
       "line 4: bad name \"Bob \""},
  };
  for (const Case& c : cases) {
    rules::KeptGame read;
    // A mark to be found again: a reader that cleared or filled the caller's game before it had
    // accepted the whole file would lose it.
    read.level = "kept";
    EXPECT_EQ(rules::ReadKeptGame(c.text, read), c.reason) << c.what;
    EXPECT_EQ(read.level, "kept") << c.what << ": a refusal leaves the game alone";
  }
}

TEST(RulesKeptGame, RefusesMoreThanTheLongestGame) {
  std::string text = "brelo-chess-game 1\nhuman white\nengine zaz\nmoves";
  // Each round of four brings the knights home, so the moves stay legal at any length and only the
  // limit can refuse them. With the 2000 half-moves of the message that is 501 rounds, or 2004
  // half-moves.
  for (std::size_t i = 0; i < rules::kMaxPlies / 4 + 1; ++i) text += " g1f3 g8f6 f3g1 f6g8";
  rules::KeptGame read;
  EXPECT_EQ(rules::ReadKeptGame(text + "\n", read), "line 4: more than 2000 half-moves");
}

}  // namespace

namespace {

// A review line: written after the rest, read back with a best move's
// promotion as the moves read it; refused when it covers more positions
// than the game has or names a move that is not legal where it stands.
TEST(RulesKeptGame, KeepsTheReviewAndRefusesABadOne) {
  rules::KeptGame k = Kept("e2e4 e7e5", true, 2);
  // Squares count from a1 as 0 along the ranks, so 12 and 28 are e2 and e4, and 6 and 21 are g1
  // and f3. Two half-moves have three positions, the start included, and so up to three findings.
  k.review = {{rules::Evaluation{false, 20}, rules::Move{12, 28}},
              {rules::Evaluation{true, -3}, std::nullopt},
              {std::nullopt, rules::Move{6, 21}}};
  const std::string text = rules::WriteKeptGame(k);
  // A finding is the evaluation and the best move with a slash between; a dash stands for the one
  // that is not known, so the two can be absent independently.
  EXPECT_EQ(text.substr(text.find("review")), "review 0.20/e2e4 #-3/- -/g1f3\n");
  rules::KeptGame read;
  ASSERT_EQ(rules::ReadKeptGame(text, read), "");
  EXPECT_EQ(read.review, k.review);

  const std::string head = "brelo-chess-game 1\nhuman white\nengine tarvo\nmoves e2e4\n";
  // The head has one half-move, so positions 0 and 1 exist and a third finding is too many. In
  // position 1 Black is to move and e2 is empty, so e2e4 is refused there though it was legal in
  // position 0.
  const std::pair<const char*, const char*> refused[] = {
      {"review 0.20/e2e4 0.30/e7e5 0.10/-\n", "line 5: a review of 3 positions for a game of 2"},
      {"review 0.20/e2e5\n", "line 5: the review's best move \"e2e5\" is not legal in position 0"},
      {"review 0.20/e2e4 0.1/e2e4\n", "line 5: the review's best move \"e2e4\" is not legal in position 1"},
      {"review 0.20\n", "line 5: bad review \"0.20\""},
      {"review x/e2e4\n", "line 5: bad review \"x/e2e4\""},
      {"review\n", "line 5: bad review \"\""},
      {"review -/-\nreview -/-\n", "line 6: review is given twice"},
  };
  for (const auto& [line, why] : refused) EXPECT_EQ(rules::ReadKeptGame(head + line, read), why) << line;
  EXPECT_EQ(read.review, k.review) << "a refused file leaves the game as it was";

  // Eight half-moves give nine positions, and the ninth finding belongs to the last one, where
  // White's pawn on f7 can take the knight on g8.
  ASSERT_EQ(rules::ReadKeptGame("brelo-chess-game 1\nhuman white\nengine tarvo\nmoves e2e4 d7d5 e4d5 e7e6 d5e6 f8e7 "
                                "e6f7 e8f8\nreview -/- -/- -/- -/- -/- -/- -/- -/- -/f7g8\n",
                                read),
            "");
  EXPECT_EQ(read.review.back().best, (rules::Move{53, 62, 'q'})) << "four characters to the last rank: a queen";

  // A set-up start: the best moves are legal there, not at the standard start.
  const std::string setUp =
      "brelo-chess-game 1\nhuman black\nengine tarvo\nstart 4k3/8/8/8/8/8/8/R3K3 b Q - 7 40\n"
      "moves e8d7\n";
  EXPECT_EQ(rules::ReadKeptGame(setUp + "review -9.00/e8d7 -9.10/a1a7\n", read), "");
  EXPECT_EQ(rules::ReadKeptGame(setUp + "review 0.20/e7e5\n", read),
            "line 6: the review's best move \"e7e5\" is not legal in position 0");
}

}  // namespace

namespace {

// The hints line: each position's hint after the review, read back into
// the same positions; refused for a position the game lacks, a move not
// legal there, or positions out of order.
TEST(RulesKeptGame, KeepsTheHintsAndRefusesBadOnes) {
  rules::KeptGame k = Kept("e2e4 e7e5", true, 2);
  // The index is the position the hint belongs to, three for two half-moves. An empty slot is not
  // written; the number before the slash keeps the others in their places, hence 0 and then 2.
  k.hints = {rules::Move{12, 28}, std::nullopt, rules::Move{6, 21}};
  const std::string text = rules::WriteKeptGame(k);
  EXPECT_EQ(text.substr(text.find("moves")), "moves e2e4 e7e5\nhints 0/e2e4 2/g1f3\n");
  rules::KeptGame read;
  ASSERT_EQ(rules::ReadKeptGame(text, read), "");
  EXPECT_EQ(read.hints, k.hints);
  k.hints = {std::nullopt};
  EXPECT_EQ(rules::WriteKeptGame(k).find("hints"), std::string::npos) << "no hint, no line";

  const std::string head = "brelo-chess-game 1\nhuman white\nengine tarvo\nmoves e2e4\n";
  // Position numbers must rise strictly, so the same number twice is refused like a step back.
  // Faults of form or order quote the whole value; an illegal hint is named by itself. The 2 at
  // the end of the first reason counts positions, the start and the one after e2e4.
  const std::pair<const char*, const char*> refused[] = {
      {"hints 2/g1f3\n", "line 5: a hint in position 2 of a game of 2"},
      {"hints 1/g1f3\n", "line 5: the hint \"g1f3\" is not legal in position 1"},
      {"hints 1/e7e5 0/e2e4\n", "line 5: bad hints \"1/e7e5 0/e2e4\""},
      {"hints 0/e2e4 0/d2d4\n", "line 5: bad hints \"0/e2e4 0/d2d4\""},
      {"hints e2e4\n", "line 5: bad hints \"e2e4\""},
      {"hints\n", "line 5: bad hints \"\""},
      {"hints 0/e2e4\nhints 0/e2e4\n", "line 6: hints are given twice"},
  };
  for (const auto& [line, why] : refused) EXPECT_EQ(rules::ReadKeptGame(head + line, read), why) << line;
  // A hint has only to be legal in its position, not to be the move played: the game went on with
  // e2e4, yet d2d4 is accepted for position 0.
  ASSERT_EQ(rules::ReadKeptGame(head + "hints 0/d2d4 1/e7e5\n", read), "");
  EXPECT_EQ(read.hints, (std::vector<std::optional<rules::Move>>{rules::Move{11, 27}, rules::Move{52, 36}}));
}

}  // namespace
