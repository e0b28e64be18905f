// PGN in: round trips through the writer, exports as chess websites and
// programs write them, a hand-annotated file, and every refusal with its
// line and move.
#include "app/rules/pgn_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/rules/pgn_writer.h"
#include "tests/app/rules/pgn_test_util.h"
#include "tests/app/rules/whole_games.h"

namespace {

using rules_test::CoordinatesOf;
using rules_test::GameOf;

// Reads PGN text into a game and checks the moves, tags, result, evaluations, glyphs, notes and
// clocks that come out, or the exact words of a refusal. Games are compared as one string of
// coordinate moves, so differences in numbering, comments or spelling do not count. Some texts
// come from WritePgn and test reader and writer against each other; others are literals in the
// styles of several programs, or a file cut into single games. A read that succeeds returns an
// empty string, which the tests assert before they look at the game.
std::string Crlf(std::string text) {
  // Steps over both characters of the new "\r\n". Advancing by one would find the same '\n' again
  // and never end.
  for (std::size_t i = 0; (i = text.find('\n', i)) != std::string::npos; i += 2) text.replace(i, 1, "\r\n");
  return text;
}

// The moves and tags must survive writing and reading unchanged. Each game in the list runs
// through the same tags, so a failure that depends on the moves is named by the game.
TEST(RulesPgnReader, ReadsBackWhatTheWriterWrites) {
  rules::PgnTags tags;
  tags.date = rules::PgnDate(2025, 12, 31);
  tags.white = "You";
  // The quotes inside the name must be escaped by the writer and unescaped by the reader, or the
  // tag would end early.
  tags.black = "ZAZ \"1\"";
  for (const rules_test::WholeGame& w : rules_test::WholeGames()) {
    const rules::Game game = GameOf(w.moves);
    rules::PgnGame read;
    ASSERT_EQ(rules::ReadPgn(rules::WritePgn(game, tags), read), "") << w.name;
    EXPECT_EQ(CoordinatesOf(read.game), CoordinatesOf(game)) << w.name;
    EXPECT_EQ(read.Tag("White"), "You");
    EXPECT_EQ(read.Tag("Black"), "ZAZ \"1\"");
    EXPECT_EQ(read.Tag("Date"), "2025.12.31");
    // Seven is the standard roster: Event, Site, Date, Round, White, Black and Result. The writer
    // adds no others for a game from the usual start.
    EXPECT_EQ(read.tags.size(), 7u);
    // The result is held twice, as the token after the moves and as a tag, and the two must agree.
    EXPECT_EQ(read.result, read.Tag("Result")) << w.name;
  }
}

// A website's export: many tags, clock and evaluation comments, glyphs.
constexpr const char* kWebsiteExport = R"([Event "Rated Blitz game"]
[Site "https://lichess.example/Xq3bT9aZ"]
[Date "2024.03.17"]
[White "kestrel_77"]
[Black "Ondine"]
[Result "1-0"]
[UTCDate "2024.03.17"]
[UTCTime "19:04:51"]
[WhiteElo "1712"]
[BlackElo "1745"]
[WhiteRatingDiff "+6"]
[BlackRatingDiff "-5"]
[Variant "Standard"]
[TimeControl "180+2"]
[ECO "C41"]
[Opening "Philidor Defense"]
[Termination "Normal"]
[Annotator "lichess.example"]

1. e4 { [%eval 0.18] [%clk 0:03:00] } 1... e5 { [%eval 0.25] [%clk 0:03:00] } 2. Nf3 { [%eval 0.2] [%clk 0:02:59] } 2... d6 { [%eval 0.44] [%clk 0:02:58] } 3. Bc4 { [%eval 0.38] [%clk 0:02:57] } 3... Bg4?! { (0.38 → 1.12) Inaccuracy. Nf6 was best. } { [%eval 1.12] [%clk 0:02:55] } (3... Nf6 4. d3) 4. Nc3 { [%eval 1.02] [%clk 0:02:55] } 4... g6?? { (1.02 → 6.20) Blunder. } { [%eval 6.2] [%clk 0:02:49] } 5. Nxe5! { [%eval 6.1] [%clk 0:02:50] } 5... Bxd1?? { [%eval #3] [%clk 0:02:47] } 6. Bxf7+ { [%eval #2] [%clk 0:02:48] } 6... Ke7 { [%eval #1] [%clk 0:02:45] } 7. Nd5# { [%clk 0:02:46] } { White wins by checkmate. } 1-0


)";

// Another site: the Black move numbers and the clocks without blanks.
constexpr const char* kOtherSiteExport = R"([Event "Live Chess"]
[Site "Chess.example"]
[Date "2024.01.28"]
[Round "-"]
[White "Pawnstorm_Greta"]
[Black "mdrozd"]
[Result "0-1"]
[CurrentPosition "r1b1kbnr/pppp1Npp/8/8/4q3/5n2/PPPPBP1P/RNBQKR2 w Qkq - 1 8"]
[Timezone "UTC"]
[ECO "C50"]
[ECOUrl "https://www.chess.example/openings/Italian-Game-Blackburne-Shilling-Gambit"]
[UTCDate "2024.01.28"]
[UTCTime "10:15:33"]
[WhiteElo "1190"]
[BlackElo "1204"]
[TimeControl "600"]
[Termination "mdrozd won by checkmate"]
[StartTime "10:15:33"]
[EndDate "2024.01.28"]
[EndTime "10:19:02"]
[Link "https://www.chess.example/game/live/100000000"]

1. e4 {[%clk 0:09:58.5]} 1... e5 {[%clk 0:09:57.9]} 2. Nf3 {[%clk 0:09:56.1]} 2...
Nc6 {[%clk 0:09:55.2]} 3. Bc4 {[%clk 0:09:53.4]} 3... Nd4 {[%clk 0:09:50]} 4.
Nxe5 {[%clk 0:09:47.7]} 4... Qg5 {[%clk 0:09:45.1]} 5. Nxf7 {[%clk 0:09:40.8]} 5...
Qxg2 {[%clk 0:09:39.9]} 6. Rf1 {[%clk 0:09:31]} 6... Qxe4+ {[%clk 0:09:30.2]} 7.
Be2 {[%clk 0:09:25.6]} 7... Nf3# {[%clk 0:09:24.4]} 0-1
)";

// A desktop database's export: byte-order mark, CRLF lines, an escape
// line, NAGs, comments of both kinds, a game that follows with variations.
constexpr const char* kDatabaseExport =
    "\xEF\xBB\xBF"
    R"([Event "Club championship"]
[Site "Tartu EST"]
[Date "2023.??.??"]
[Round "4.2"]
[White "Kask, Mart"]
[Black "Tamm, Liis"]
[Result "1/2-1/2"]
[ECO "C95"]
[PlyCount "62"]
% exported with the club's database program
1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3
O-O 9. h3 Nb8 $5 {Breyer} 10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8 14.
Ng3 g6 15. a4 c5 16. d5 c4 17. Bg5 h6 18. Be3 Nc5 19. Qd2 h5 $6 ; too early
20. Bg5 Be7 21. Nh2 Nh7 22. Bxe7 Qxe7 23. Ng4 hxg4 24. hxg4 $1 Qg5 25. Qxg5
Nxg5 26. f3 Kg7 27. Kf2 Rh8 28. Rh1 Rxh1 29. Rxh1 Rh8 30. Rxh8 Kxh8 1/2-1/2

[Event "Club championship"]
[Result "*"]

1. e4 (1. d4 d5) e5 *
)";

// Typed by hand in the old style: numbers against the moves, castling
// with zeros, Black's numbers written apart.
constexpr const char* kHandTyped = R"([Event "Casual game"]
[White "Me"]
[Black "Friend"]

1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.0-0 Be7 6.Re1 b5 7.Bb3 d6
8.c3 {a comment that ends the line} 8. ... 0-0 9.h3 *
)";

// Each text brings its own habits: clock comments, repeated Black numbers, a number on one line
// and its move on the next, CRLF, a byte-order mark, castling with zeros. The checks are the same
// for each, so a new style needs only a row.
TEST(RulesPgnReader, ReadsRealExports) {
  struct Case {
    const char* what;
    std::string text;
    const char* first;  // the first moves read
    // Counts half-moves of the main line. The website game ends on White's 7th move, 7 + 6 = 13.
    // The database game has 30 full moves, so 60, although its PlyCount tag says 62: the moves
    // decide, not the tag. The hand-typed game has 8 full moves and 9.h3, so 17.
    std::size_t plies;
    // The hand-typed game has no Result tag, so its "*" can only come from the end of the moves.
    // The database text holds a second game, whose result must not replace the first one's.
    const char* result;
    const char* white;
  };
  const Case cases[] = {
      {"website", kWebsiteExport, "e2e4 e7e5 g1f3 d7d6 f1c4 c8g4", 13, "1-0", "kestrel_77"},
      {"other website", kOtherSiteExport, "e2e4 e7e5 g1f3 b8c6 f1c4 c6d4", 14, "0-1", "Pawnstorm_Greta"},
      {"database", Crlf(kDatabaseExport), "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6", 60, "1/2-1/2", "Kask, Mart"},
      {"typed by hand", kHandTyped, "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6", 17, "*", "Me"},
  };
  for (const Case& c : cases) {
    rules::PgnGame read;
    ASSERT_EQ(rules::ReadPgn(c.text, read), "") << c.what;
    // Only as many characters as the expected beginning has are compared; the half-move count
    // below covers the length of the rest.
    EXPECT_EQ(CoordinatesOf(read.game).substr(0, std::string(c.first).size()), c.first) << c.what;
    EXPECT_EQ(read.game.Plies(), c.plies) << c.what;
    EXPECT_EQ(read.result, c.result) << c.what;
    EXPECT_EQ(read.Tag("White"), c.white) << c.what;
  }
}

// A hand-annotated file of several games, cut into one text per game.
std::vector<std::string> AnnotatedGames() {
  // The macro must expand to a string literal, since it is joined to the path at compile time.
  // Binary mode keeps the line ends as they are in the file. If the file cannot be opened the text
  // stays empty and no games are returned, which the caller's count check reports.
  std::ifstream in(BRELO_SOURCE_DIR "/tests/app/rules/annotated_games.pgn", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::vector<std::string> games;
  for (std::size_t start = 0; start < all.size();) {
    // A game starts at an Event tag at the beginning of a line. The search includes the newline
    // before it, so the tag at start itself does not match.
    const std::size_t next = all.find("\n[Event ", start);
    // The newline found still belongs to the game before, so the cut is one past it. That makes
    // end greater than start each time, which lets the loop finish.
    const std::size_t end = next == std::string::npos ? all.size() : next + 1;
    games.push_back(all.substr(start, end - start));
    start = end;
  }
  return games;
}

// Each game is read twice, once with its annotations and once as bare moves, and both must give
// the same main line. Writing the moves in SAN keeps the table readable while the comparison still
// runs on coordinates.
TEST(RulesPgnReader, ReadsTheMainLinesOfAnAnnotatedFile) {
  struct Case {
    const char* white;
    const char* result;
    const char* mainLine;  // the same moves without numbers, comments, NAGs or variations
  };
  const Case cases[] = {
      {"Saar, Jaan", "1-0",
       "e4 e5 Nf3 Nc6 Bb5 Nf6 O-O Nxe4 d4 Nd6 Bxc6 dxc6 dxe5 Nf5 Qxd8+ Kxd8 Nc3 Ke8 h3 h6 b3 Be6 Bb2 Be7 Rad1 Rd8 "
       "Ne2 c5 c4 b6 Nf4 Bc8 g4 Nh4 Nxh4 Bxh4 Nd5 Kf8 Nxc7 Rxd1 Rxd1 Bb7 Ne6+ fxe6 Rd8+ Ke7 Rxh8"},
      {"Lepp, Kadri", "0-1",
       "e4 d5 exd5 Qxd5 Nc3 Qa5 d4 Nf6 Bd2 c6 Bc4 Bf5 Qf3 Bg4 Qg3 Qb6 Nge2 Qxb2 Rb1 Qxc2 Rb3 Bf5 Bf4 Qxc3+ Rxc3 e6"},
      {"Saar, Jaan", "1/2-1/2",
       "d4 Nf6 c4 e6 Nc3 Bb4 e3 O-O Bd3 d5 Nf3 c5 O-O dxc4 Bxc4 Nc6 a3 Bxc3 bxc3 Qc7 Qc2 e5 Bd3 Re8"},
      {"Kivi, Oskar", "*",
       "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6 Be3 e5 Nb3 Be6 f3 Be7 Qd2 O-O O-O-O Nbd7 g4 b5 g5 b4 Ne2 Ne8 f4 a5 f5 "
       "a4 Nbd4 exd4 Nxd4 b3 Kb1 bxc2+ Nxc2 Bb3 axb3 axb3 Na3 Rxa3 bxa3 Qa5"},
      {"Saar, Jaan", "1-0", "e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#"},
  };
  const std::vector<std::string> games = AnnotatedGames();
  // Must come before the loop, which uses the same index for the games and for the table. An extra
  // game would read past the table's end.
  ASSERT_EQ(games.size(), std::size(cases));
  for (std::size_t i = 0; i < games.size(); ++i) {
    const Case& c = cases[i];
    rules::PgnGame annotated;
    ASSERT_EQ(rules::ReadPgn(games[i], annotated), "") << "game " << i + 1;
    rules::PgnGame plain;
    // This text has no tags and no move numbers, so the read also shows that the reader requires
    // neither. The result is appended because a game without one is refused.
    ASSERT_EQ(rules::ReadPgn(std::string(c.mainLine) + " " + c.result, plain), "") << "game " << i + 1;
    EXPECT_EQ(CoordinatesOf(annotated.game), CoordinatesOf(plain.game)) << "game " << i + 1;
    EXPECT_EQ(annotated.result, c.result) << "game " << i + 1;
    // The rows follow the order of the games in the file. The same White name comes up three
    // times, so the name alone does not identify a game.
    EXPECT_EQ(annotated.Tag("White"), c.white) << "game " << i + 1;
  }
  // The whole file opens as its first game.
  std::string all;
  // The pieces are adjacent and leave nothing out, so joining them gives back the file's text.
  for (const std::string& g : games) all += g;
  rules::PgnGame first;
  ASSERT_EQ(rules::ReadPgn(all, first), "");
  // Game one has 24 moves by White and 23 by Black. A larger count would mean that the reader ran
  // on into the next game.
  EXPECT_EQ(first.game.Plies(), 47u);
}

// A refusal has to say where to look: the line, and for a move its number and side too. A row that
// fails here may mean only that the wording changed, since the whole sentence is compared.
TEST(RulesPgnReader, RefusesWithLineAndMove) {
  const std::string longGame = [] {
    std::string s;
    // Each round is four half-moves that bring the knights home again, so 501 rounds give 2004,
    // just over the limit of 2000. Round i starts at move 2i + 1: 1 and 2, then 3 and 4. The
    // numbers must be right, or the wrong number would be refused first. The position repeats
    // hundreds of times, and repetition must not stop the reading before the length does.
    for (int i = 0; i < 501; ++i) {
      const int n = 2 * i + 1;
      s += std::to_string(n) + ". Nf3 Nf6 " + std::to_string(n + 1) + ". Ng1 Ng8 ";
    }
    return s + "*";
  }();
  struct Case {
    const char* what;
    // A std::string, because one text holds zero bytes and others are built at run time.
    std::string text;
    const char* reason;
  };
  // An unclosed comment or variation is reported at the line where it opens, not where the text
  // ends. Move numbers follow the set-up position: from Black's move 30, the second Black move is
  // 31. The mate is shown as "Qh4#" even where the text has only "Qh4". The binary row gives its
  // length, 16, because a plain literal would stop at its first zero byte. The oversized row is
  // all blanks, so the size must be checked before the search for a game, which would answer
  // "holds no game".
  const Case cases[] = {
      {"set-up position that cannot be played",
       "[Event \"x\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w K - 0 1\"]\n\n1. Kd2 *\n",
       "line 3: the FEN tag's position cannot be played: castling right 'K' without king and rook at home"},
      {"set-up flag without a position", "[SetUp \"1\"]\n\n1. e4 *\n",
       "line 1: the SetUp tag says the game starts from a set-up position, but no FEN tag gives it"},
      {"a move illegal from the set-up position",
       "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 0 30\"]\n\n30... Kd7 31. Kf2 Kd7 *\n",
       "line 4: move 31... Kd7 is not a legal move here"},
      {"another variant", "[Event \"x\"]\n[Variant \"Chess960\"]\n\n1. e4 *\n",
       "line 2: the game is of the variant \"Chess960\"; only games of standard chess can be opened"},
      {"variation not closed", "1. e4 e5\n2. Nf3 (2. f4 exf4 3. Nf3 *\n", "line 2: a variation \"(\" is not closed"},
      {"comment in a variation not closed", "1. e4 (1. d4 {a note) e5 *\n", "line 1: a comment \"{\" is not closed"},
      {"variation closed twice", "1. e4 (1. d4)) e5 *", "line 1: \")\" closes no variation"},
      {"illegal move", "[Event \"x\"]\n\n1. e4 e5\n2. Nf3 Nc6\n3. Bb5 Qxe5 *\n",
       "line 5: move 3... Qxe5 is not a legal move here"},
      {"ambiguous move", "1. Nf3 e5 2. d3 d5 3. Nd2 *", "line 1: move 3. Nd2 fits two knights: Nbd2 or Nfd2"},
      {"lower-case piece", "1. nf3 *", "line 1: move 1. \"nf3\" is not a move"},
      {"not a move", "1. e4 e5 2. Nf3 castle *", "line 1: move 2... \"castle\" is not a move"},
      {"unknown token", "1. e4 e5 2. Nf3 @@ *", "line 1: \"@@\" is not PGN"},
      {"wrong move number", "1. e4 e5 3. Nf3 *", "line 1: move number 3. where 2. was due"},
      {"Black's number before White's move", "1... e4 *", "line 1: move number 1... where 1. was due"},
      {"Black's dots apart before White's move", "1. ... e4 *", "line 1: move number 1. ... where 1. was due"},
      {"White's number before Black's move", "1. e4 1. e5 *", "line 1: move number 1. where 1... was due"},
      {"x on a move that takes nothing", "1. e4 e5\n2. Nxf3 *", "line 2: move 2. Nxf3 takes nothing on f3"},
      {"checkmate, and the loser wins", "1. f3 e5 2. g4 Qh4# 1-0",
       "line 1: the game ends in 1-0 but move 2... Qh4# is checkmate: the result is 0-1"},
      {"checkmate, and the game goes on", "1. f3 e5 2. g4 Qh4 *",
       "line 1: the game ends in * but move 2... Qh4# is checkmate: the result is 0-1"},
      {"stalemate, and a side wins",
       "1. e3 a5 2. Qh5 Ra6 3. Qxa5 h5 4. h4 Rah6 5. Qxc7 f6 6. Qxd7+ Kf7 7. Qxb7 Qd3\n"
       "8. Qxb8 Qh7 9. Qxc8 Kg6 10. Qe6 1-0",
       "line 2: the game ends in 1-0 but move 10. Qe6 is stalemate: the result is 1/2-1/2"},
      {"no result", "[Event \"x\"]\n\n1. e4 e5 2. Nf3\n",
       "line 4: the game has no result at its end (1-0, 0-1, 1/2-1/2 or *); the file may be cut short"},
      {"result against its tag", "[Result \"1-0\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n",
       "line 3: the game ends in 0-1 but its Result tag says 1-0"},
      {"comment not closed", "1. e4 { a comment\nthat goes on", "line 1: a comment \"{\" is not closed"},
      {"broken tag", "[Event Brelo]\n\n1. e4 *", "line 1: a tag must read [Name \"value\"]"},
      {"tag among the moves", "1. e4 e5\n[Event \"x\"]\n*",
       "line 2: a tag among the moves; the game before it has no result"},
      {"NAG without number", "1. e4 $ e5 *", "line 1: \"$\" without its number"},
      {"too long", longGame, "line 1: the game is longer than 2000 half-moves"},
      {"a letter", "Dear Liis,\nhere is the game we played.\n", "this is not a PGN file"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "this is not a PGN file: it holds binary data"},
      {"empty", "", "the file holds no game"},
      {"blank", " \n\n", "the file holds no game"},
      {"larger than 1 MiB", std::string(rules::kMaxPgnBytes + 1, ' '),
       "the file is larger than 1 MiB; a single game is far smaller"},
  };
  for (const Case& c : cases) {
    rules::PgnGame read;
    // A marker no PGN can produce as its result. It shows that a refusal found late, such as a
    // wrong result after legal moves, has not already written to the caller's game.
    read.result = "kept";
    EXPECT_EQ(rules::ReadPgn(c.text, read), c.reason) << c.what;
    EXPECT_EQ(read.result, "kept") << c.what << ": a refusal leaves the game alone";
  }
}

// Variations are skipped by matching their parentheses, and the main line goes on from the
// position before them.
TEST(RulesPgnReader, ReadsPastVariations) {
  struct Case {
    const char* what;
    const char* text;
    const char* moves;
  };
  // After a variation Black's number may be repeated or left out. Parentheses inside comments do
  // not count: in the row with both kinds, the ";" comment hides its "(" up to the newline, and
  // the ")" after c4 closes the variation. Moves inside are not played, so "Ke2 Qxh7 2. zz" is
  // passed over although it could never be read as a main line.
  const Case cases[] = {
      {"one variation", "1. e4 (1. d4 d5) e5 *", "e2e4 e7e5"},
      {"nested", "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) d6 (2... Nc6)) 2. Nf3 *", "e2e4 e7e5 g1f3"},
      {"Black's number after it", "1. e4 (1. d4) 1... e5 2. Nf3 *", "e2e4 e7e5 g1f3"},
      {"one after another", "1. e4 (1. d4) (1. c4) (1. Nf3) e5 *", "e2e4 e7e5"},
      {"parentheses in its comments", "1. e4 (1. d4 {a ) in braces} d5 ; a ( to the end of the line\n c4) e5 *",
       "e2e4 e7e5"},
      {"NAGs in and around it", "1. e4 $1 (1. d4 $2 d5 $10) 1... e5 $6 *", "e2e4 e7e5"},
      {"an illegal move in it", "1. e4 (1. Ke2 Qxh7 2. zz) e5 *", "e2e4 e7e5"},
      {"over several lines, just before the result", "1. e4 e5\n(1... c5\n2. Nf3)\n1-0\n", "e2e4 e7e5"},
  };
  for (const Case& c : cases) {
    rules::PgnGame read;
    ASSERT_EQ(rules::ReadPgn(c.text, read), "") << c.what;
    EXPECT_EQ(CoordinatesOf(read.game), c.moves) << c.what;
  }
}

// Repeats whole strings, so a multi-byte character is never split here. A count of zero gives an
// empty string.
std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The limit is 20 characters whatever their size in bytes, and a cut must not leave half a
// character in the message.
TEST(RulesPgnReader, CutsQuotedTextBetweenCharacters) {
  const std::string e = "\xC3\xA9";             // é, two bytes
  const std::string knight = "\xE2\x99\x98";    // a white knight, three bytes
  const std::string face = "\xF0\x9F\x98\x80";  // four bytes
  const std::string more = "\xE2\x80\xA6";      // the ellipsis
  struct Case {
    const char* what;
    std::string value;  // of a Variant tag, which the refusal quotes
    std::string shown;
  };
  // In "x" and 30 two-byte letters, the x is one of the 20, so 19 letters stay before the
  // ellipsis; "ab" leaves room for 18 faces. Exactly 20 characters get no ellipsis. Bytes that are
  // not valid UTF-8 become one "?" each: the surrogate form gives three and the overlong form two.
  const Case cases[] = {
      {"short text whole", "Caf" + e, "Caf" + e},
      {"twenty characters whole", Times(20, knight), Times(20, knight)},
      {"two-byte letters from an odd start", "x" + Times(30, e), "x" + Times(19, e) + more},
      {"three-byte symbols", Times(25, knight), Times(20, knight) + more},
      {"four-byte symbols", "ab" + Times(25, face), "ab" + Times(18, face) + more},
      {"Latin-1 bytes", "Caf\xE9 cr\xE8me", "Caf? cr?me"},
      {"a character cut short at the end", "ab\xE2\x99", "ab??"},
      {"a surrogate and an overlong form", "a\xED\xA0\x80z\xC0\xAF", "a???z??"},
  };
  for (const Case& c : cases) {
    rules::PgnGame read;
    // An unknown variant is a handy carrier: the refusal quotes the tag's value, and the moves
    // after it are fine, so only the quoting varies.
    EXPECT_EQ(rules::ReadPgn("[Variant \"" + c.value + "\"]\n\n1. e4 *\n", read),
              "line 1: the game is of the variant \"" + c.shown + "\"; only games of standard chess can be opened")
        << c.what;
  }
  // Other text that a refusal repeats.
  rules::PgnGame read;
  // The same limit must hold for a token among the moves.
  EXPECT_EQ(rules::ReadPgn("1. e4 e5 2. " + Times(25, knight) + " *", read),
            "line 1: \"" + Times(20, knight) + more + "\" is not PGN");
  // The Result tag is repeated without quotes, but it is cut in the same way. The line is the one
  // of the final "*", not of the tag.
  EXPECT_EQ(rules::ReadPgn("[Result \"" + Times(25, e) + "\"]\n\n1. e4 *", read),
            "line 3: the game ends in * but its Result tag says " + Times(20, e) + more);
  // The stray byte \xC5 announces a two-byte character. The quote after it must still end the tag,
  // and the byte alone becomes "?".
  EXPECT_EQ(rules::ReadPgn("[Result \"1-0\xC5\"]\n\n1. e4 *", read),
            "line 3: the game ends in * but its Result tag says 1-0?");
  // Thirty digits fit no built-in integer type in common use, so the number must be refused
  // without overflowing and shown from its text.
  EXPECT_EQ(rules::ReadPgn(std::string(30, '1') + ". e4 *", read),
            "line 1: move number " + std::string(20, '1') + more + " where 1. was due");
}

// Black to move, a castling right and counters other than 0 and 1 make each FEN field matter. A
// reader that rebuilt the position with default values would fail the comparison of the start.
TEST(RulesPgnReader, ReadsBackAGameFromASetUpPosition) {
  const char* fen = "4k3/8/8/8/8/8/8/4K2R b K - 3 30";
  rules::Position start;
  ASSERT_EQ(rules::Position::FromFen(fen, start), "");
  // Empty tags leave the result at "*". The position passed in is where the moves start, so the
  // writer must number from it: 30... for Black, then 31.
  const std::string text = rules::WritePgn(GameOf("e8d7 h1h7 d7c6", start), {});
  EXPECT_NE(
      text.find("[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"" + std::string(fen) + "\"]\n\n30... Kd7 31. Rh7+ Kc6 *\n"),
      std::string::npos)
      << text;
  rules::PgnGame read;
  ASSERT_EQ(rules::ReadPgn(text, read), "");
  // Compares the start position, not the one after the moves, down to the half-move clock 3 and
  // the move number 30.
  EXPECT_EQ(read.game.Start().Fen(), fen);
  EXPECT_EQ(CoordinatesOf(read.game), "e8d7 h1h7 d7c6");
  // The standard start writes no set-up.
  EXPECT_EQ(rules::WritePgn(GameOf("e2e4"), {}).find("SetUp"), std::string::npos);
}

// A set-up tag with the ordinary starting position is no reason for a refusal, and play goes on
// from it as usual.
TEST(RulesPgnReader, TakesTheStandardStartGivenAsFen) {
  rules::PgnGame read;
  ASSERT_EQ(rules::ReadPgn("[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]\n\n"
                           "1. e4 *\n",
                           read),
            "");
  EXPECT_EQ(CoordinatesOf(read.game), "e2e4");
}

}  // namespace

namespace {

// A review comes back as it was written: the start's evaluation from the
// comment before the first move, each move's NAG and comment.
TEST(RulesPgnReader, ReadsBackTheReviewsTraces) {
  rules::PgnTags tags;
  // Evaluations belong to positions, so three moves have four entries: entry 0 is the start and
  // entry i + 1 follows move i. Here the position after e7e5 has none, and the last is a mate
  // score, written "#-1".
  tags.evals = {rules::Evaluation{false, 20}, rules::Evaluation{false, 35}, std::nullopt, rules::Evaluation{true, -1}};
  tags.nags = {0, 0, 4};
  tags.notes = {"", "", "Better: Nc3"};
  // -1 stands for a move without a clock. The times are in milliseconds: 1000 is written as
  // 0:00:01.
  tags.clocks = {-1, -1, 1000};
  rules::PgnGame read;
  ASSERT_EQ(rules::ReadPgn(rules::WritePgn(GameOf("e2e4 e7e5 d1h5"), tags), read), "");
  EXPECT_EQ(read.evals, tags.evals);
  EXPECT_EQ(read.nags, tags.nags);
  // Notes come back longer than they went in, because they keep the evaluation and clock commands
  // of the comment along with its words. The start's evaluation is in no note, since the notes
  // belong to moves.
  EXPECT_EQ(read.notes, (std::vector<std::string>{"[%eval 0.35]", "", "[%eval #-1] Better: Nc3 [%clk 0:00:01]"}));
  EXPECT_EQ(read.clocks, tags.clocks);
}

// Another site's evaluations and glyphs, one entry a position and a move:
// "?!" and "??" are NAGs 6 and 4, a "!" 1; a move without an evaluation
// (the mate at the end) has none.
TEST(RulesPgnReader, ReadsAnotherSitesEvaluationsAndGlyphs) {
  rules::PgnGame read;
  ASSERT_EQ(rules::ReadPgn(kWebsiteExport, read), "");
  // These sizes are asserted first because the checks below index straight into the vectors. The
  // variation after 3... Bg4 must add no entries.
  ASSERT_EQ(read.evals.size(), read.game.Plies() + 1);
  ASSERT_EQ(read.nags.size(), read.game.Plies());
  // No comment comes before the first move, so the start has no evaluation.
  EXPECT_EQ(read.evals[0], std::nullopt);
  EXPECT_EQ(read.evals[1], (rules::Evaluation{false, 18}));
  // Entry 6 follows the sixth half-move, 3... Bg4. Its value, 1.12, is read as 112 hundredths and
  // comes from the second of that move's two comments.
  EXPECT_EQ(read.evals[6], (rules::Evaluation{false, 112}));
  // "#3" after 5... Bxd1 is a mate score, so the 3 is a count of moves and not hundredths of a
  // pawn.
  EXPECT_EQ(read.evals[10], (rules::Evaluation{true, 3}));
  EXPECT_EQ(read.evals[13], std::nullopt);
  EXPECT_EQ(read.nags, (std::vector<int>{0, 0, 0, 0, 0, 6, 0, 4, 1, 4, 0, 0, 0}));
  // These words are in the first of Bg4's two comments while the evaluation is in the second, so a
  // later comment must not replace an earlier one.
  EXPECT_NE(read.notes[5].find("Nf6 was best"), std::string::npos);
}

}  // namespace
