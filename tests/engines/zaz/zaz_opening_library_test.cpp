// The opening library: look-up and choice, the shipped tree's shape, and
// the builder that makes it.
#include <fstream>
#include <map>
#include <sstream>

#include "tests/engines/zaz/controlled_zaz.h"
#include "tools/opening_library_builder/library_builder.h"

namespace zazeval {
namespace {

class Library : public ControlledZaz {
 protected:
  // How often each answer comes for the 16 possible random values.
  std::map<std::string, int> Odds() {
    std::map<std::string, int> odds;
    for (randomValue = 0; randomValue < 16; ++randomValue) {
      ++odds[z.FindOpeningMove()];
      EXPECT_TRUE(z.bookFound);
    }
    return odds;
  }
  void Play(std::initializer_list<const char*> moves) {
    for (const char* m : moves) ASSERT_NE(z.DoMoveByStr(m), "") << m;
  }
};

TEST_F(Library, ChoosesWithFixedOdds) {
  struct Case {
    std::vector<const char*> game;
    std::map<std::string, int> odds;
  };
  const std::vector<Case> cases = {
      {{}, {{"e2e4", 8}, {"d2d4", 4}, {"g1f3", 2}, {"c2c4", 1}, {"f2f4", 1}}},
      // Two choosable replies and no marker: the choice wraps at the end.
      {{"g1f3"}, {{"g8f6", 11}, {"d7d5", 5}}},
      // Recognised only: the stored reply is still given.
      {{"b2b3"}, {{"d7d5", 16}}},
      {{"b2b4"}, {{"c7c6", 16}}},
      // One choosable reply before the marker.
      {{"c2c4"}, {{"e7e5", 16}}},
  };
  for (const Case& c : cases) {
    z.ResetGame();
    for (const char* m : c.game) ASSERT_NE(z.DoMoveByStr(m), "") << m;
    const std::string fen = z.GetFen();
    const i64 stackIndex = z.stackIndex;
    EXPECT_EQ(Odds(), c.odds) << (c.game.empty() ? "start" : c.game.front());
    EXPECT_EQ(z.GetFen(), fen);
    EXPECT_EQ(z.stackIndex, stackIndex);
  }
}

TEST_F(Library, AnnouncesTheBookMoveWithValueZero) {
  z.mainValue = 500;
  randomValue = 0;
  EXPECT_EQ(z.FindOpeningMove(), "e2e4");
  EXPECT_EQ(z.mainValue, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ev:0.00 e2e4 ");
}

TEST_F(Library, GameLeavingTheBookIsNotLookedUpAgainUntilTakenBack) {
  Play({"a2a3"});
  EXPECT_EQ(z.FindOpeningMove(), "");
  EXPECT_FALSE(z.bookFound);
  EXPECT_EQ(z.bookLimit, 1);
  EXPECT_EQ(z.GetFen(), "rnbqkbnr/pppppppp/8/8/8/P7/1PPPPPPP/RNBQKBNR b KQkq - 0 1");

  // Later moves of the same game stay out of the library, even where the
  // tree has the position (1.e4 e5 reached by another order is not).
  Play({"e7e5"});
  EXPECT_EQ(z.FindOpeningMove(), "");
  EXPECT_FALSE(z.bookFound);

  z.UndoMove();
  z.UndoMove();
  randomValue = 0;
  EXPECT_EQ(z.FindOpeningMove(), "e2e4");
  EXPECT_TRUE(z.bookFound);
  EXPECT_EQ(z.bookLimit, 200);
}

TEST_F(Library, FoundFlagIsClearedWhenTheLibraryIsNotConsulted) {
  EXPECT_NE(z.FindOpeningMove(), "");
  ASSERT_TRUE(z.bookFound);
  // A game past the library's limit: the caller must search.
  z.bookLimit = 0;
  EXPECT_EQ(z.FindOpeningMove(), "");
  EXPECT_FALSE(z.bookFound);
}

TEST_F(Library, SetUpPositionIsNeverLookedUp) {
  Fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  const std::string fen = z.GetFen();
  EXPECT_EQ(z.FindOpeningMove(), "");
  EXPECT_FALSE(z.bookFound);
  EXPECT_EQ(z.GetFen(), fen);
}

TEST_F(Library, FollowsALongLine) {
  // The first stored line, played by both sides from the library.
  const std::vector<std::string> expected = {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4",
                                             "g8f6", "e1g1", "f8e7", "f1e1", "b7b5", "a4b3"};
  randomValue = 0;
  for (const std::string& m : expected) {
    ASSERT_EQ(z.FindOpeningMove(), m);
    ASSERT_NE(z.DoMoveByStr(m), "");
  }
  EXPECT_TRUE(z.bookFound);
}

// Walks the whole shipped tree on the board: every entry decodes to a legal
// move, every list obeys the marker rules.
struct TreeWalk {
  ZAZ& z;
  const std::vector<std::uint8_t>& lib;
  std::size_t pos = 1;
  std::size_t entries = 0;
  std::size_t markers = 0;
  std::size_t maxDepth = 0;

  void List(std::size_t depth) {
    bool first = true;
    bool markerSeen = false;
    for (;;) {
      ASSERT_LT(pos, lib.size());
      const int b = lib[pos++];
      if (b == ZAZ::libMarker) {
        ASSERT_FALSE(first) << "list starts with the marker at " << pos - 1;
        ASSERT_FALSE(markerSeen) << "second marker at " << pos - 1;
        markerSeen = true;
        ++markers;
        continue;
      }
      first = false;
      ++entries;
      maxDepth = std::max(maxDepth, depth);
      const i64 number = b & 63;
      z.InitMovGen();
      ASSERT_LT(number, z.genCount) << "entry at " << pos - 1;
      const zaz::MOVETYPE m = z.genList[U(number + 1)];
      ASSERT_TRUE(z.IsLegal(m)) << "entry at " << pos - 1 << " in " << z.GetFen();
      if (b & 64) {
        z.DoMove(m);
        List(depth + 1);
        z.UndoMove();
        if (::testing::Test::HasFatalFailure()) return;
      }
      if (b & 128) return;
    }
  }
};

TEST_F(Library, ShippedTreeHoldsOnlyLegalMovesAndKeepsItsShape) {
  const std::vector<std::uint8_t> lib(ZAZ::openingLib, ZAZ::openingLib + ZAZ::openingLibSize);
  ASSERT_GT(lib.size(), 1u);
  EXPECT_EQ(lib[0], 255);

  // The level count: -1 over the whole root list, never below 0 before.
  i64 level = 0;
  for (std::size_t i = 1; i < lib.size(); ++i) {
    ASSERT_GE(level, 0) << "at " << i;
    level += (lib[i] < 128 ? 1 : 0) - ((lib[i] & 64) ? 0 : 1);
  }
  EXPECT_EQ(level, -1);

  TreeWalk walk{z, lib};
  walk.List(1);
  EXPECT_EQ(walk.pos, lib.size());
  EXPECT_EQ(walk.entries + walk.markers + 1, lib.size());
  EXPECT_GE(walk.maxDepth, 30u);
}

// The stored lists as coordinates, "|" for the marker.
std::vector<std::string> StoredList(ZAZ& z, i64 first) {
  std::vector<std::string> moves;
  z.bookPos = first;
  for (;;) {
    const i64 b = z.LibByte(z.bookPos);
    if (b == ZAZ::libMarker) {
      moves.push_back("|");
    } else {
      z.InitMovGen();
      const zaz::MOVETYPE& m = z.genList[U((b & 63) + 1)];
      moves.push_back(ZAZ::sq2str(m.fromsquare) + ZAZ::sq2str(m.tosquare));
    }
    if (b >= 128) return moves;
    const i64 at = z.bookPos;
    z.NextLibNo(false);
    if (z.bookPos <= at) return moves;  // wrapped: a malformed list
  }
}

TEST_F(Library, RootListAndRepliesAreTheFixedOnes) {
  using List = std::vector<std::string>;
  EXPECT_EQ(StoredList(z, 1), (List{"e2e4", "d2d4", "g1f3", "c2c4", "f2f4", "|", "b2b3", "g2g3", "b2b4", "g2g4"}));
  const std::map<std::string, List> replies = {
      {"e2e4", {"e7e5", "c7c5", "e7e6", "g8f6", "d7d5", "|", "d7d6", "c7c6", "b7b6", "g7g6", "b8c6"}},
      {"d2d4", {"g8f6", "d7d5", "f7f5", "|", "c7c5", "e7e5"}},
      {"g1f3", {"g8f6", "d7d5"}},
      {"c2c4", {"e7e5", "|", "g8f6", "c7c5", "e7e6", "g7g6", "f7f5", "c7c6", "d7d6"}},
      {"f2f4", {"d7d5", "g8f6", "|", "e7e5", "c7c5"}},
      {"b2b3", {"d7d5"}},
      {"g2g3", {"d7d5"}},
      {"b2b4", {"c7c6"}},
      {"g2g4", {"d7d5"}},
  };
  for (const auto& [first, list] : replies) {
    z.ResetGame();
    ASSERT_NE(z.DoMoveByStr(first), "");
    z.CalcLibNo();
    ASSERT_TRUE(z.bookFound) << first;
    EXPECT_EQ(StoredList(z, z.bookPos), list) << first;
  }
}

TEST_F(Library, FirstLineHasItsKnownBytes) {
  // e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 O-O: move numbers with
  // the continuation bit, and a4b3 the only reply.
  const std::vector<int> expected = {255, 65, 67, 79, 79, 86, 71, 90, 81, 66, 84, 85, 69, 210, 65};
  ASSERT_GE(z.library.size(), expected.size());
  EXPECT_EQ(std::vector<int>(z.library.begin(), z.library.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
}

TEST(LibraryBuilder, RebuildsTheCommittedLibrary) {
  zaz::book::BuildStats stats;
  const auto lines = zaz::book::ReadOpeningLines(zaz::book::OpeningFiles(BRELO_SOURCE_DIR "/tools/openings"), stats);
  const auto bytes = zaz::book::BuildOpeningLibrary(lines, stats);
  EXPECT_TRUE(stats.problems.empty()) << stats.problems.front();
  ASSERT_EQ(bytes.size(), ZAZ::openingLibSize);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), ZAZ::openingLib));

  std::ifstream committed(BRELO_SOURCE_DIR "/engines/zaz/zazchess/opening_library_data.cpp", std::ios::binary);
  ASSERT_TRUE(committed);
  std::stringstream text;
  text << committed.rdbuf();
  EXPECT_EQ(text.str(), zaz::book::RenderLibrarySource(bytes));
}

TEST(LibraryBuilder, ReadsAlgebraicNotation) {
  // Castling both ways, disambiguation, en passant both ways, a promotion
  // with capture, and a line with an impossible move.
  const std::string path = ::testing::TempDir() + "zaz_builder_lines.tsv";
  {
    std::ofstream out(path);
    out << "eco\tname\tpgn\n"
           "X00\tCastles\t1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O d6 5. d3 Bg4 6. Nc3 Qd7 7. Be3 O-O-O\n"
           "X00\tKnights\t1. Nf3 Nf6 2. d4 d5 3. Nbd2 Nbd7 4. Nb3 Nb6 5. Nbd2 Nbd7 6. Nb1 Nb8 7. Nbd2\n"
           "X00\tPassant\t1. e4 d5 2. e5 f5 3. exf6 exf6 4. d4 g5 5. h4 g4 6. f4 gxf3\n"
           "X00\tPromote\t1. d4 d5 2. c4 dxc4 3. e4 b5 4. a4 c6 5. axb5 cxb5 6. b3 cxb3 7. Bxb5+ Bd7 8. Bxd7+ Nxd7 "
           "9. Ne2 b2 10. O-O bxa1=Q\n"
           "X00\tBad\t1. e4 e5 2. Ke3\n";
  }
  zaz::book::BuildStats stats;
  const auto lines = zaz::book::ReadOpeningLines({path}, stats);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].san.size(), 14u);
  const auto bytes = zaz::book::BuildOpeningLibrary(lines, stats);
  EXPECT_EQ(stats.linesUsed, 5u);
  EXPECT_EQ(stats.linesCut, 1u);
  ASSERT_EQ(stats.problems.size(), 1u);
  EXPECT_NE(stats.problems[0].find("Ke3"), std::string::npos) << stats.problems[0];
  EXPECT_EQ(stats.maxDepth, 20u);

  // Each line is in the tree to its end: replayed from the library, the
  // last move is the library's answer.
  ZAZ book;
  book.output = [](const std::string&) {};
  book.library = bytes;
  ZAZ::rnd.source = [](i64) { return i64{0}; };
  struct Game {
    const char* moves;
    const char* last;
  };
  for (const Game& g : {Game{"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 d7d6 d2d3 c8g4 b1c3 d8d7 c1e3", "e8c8"},
                        Game{"g1f3 g8f6 d2d4 d7d5 b1d2 b8d7 d2b3 d7b6 b3d2 b6d7 d2b1 d7b8", "b1d2"},
                        Game{"e2e4 d7d5 e4e5 f7f5 e5f6 e7f6 d2d4 g7g5 h2h4 g5g4 f2f4", "g4f3"},
                        Game{"d2d4 d7d5 c2c4 d5c4 e2e4 b7b5 a2a4 c7c6 a4b5 c6b5 b2b3 c4b3 f1b5 c8d7 b5d7 b8d7 "
                             "g1e2 b3b2 e1g1",
                             "b2a1q"}}) {
    book.ResetGame();
    std::istringstream moves(g.moves);
    for (std::string m; moves >> m;) ASSERT_NE(book.DoMoveByStr(m), "") << m;
    EXPECT_EQ(book.FindOpeningMove(), g.last) << g.moves;
  }
  ZAZ::rnd.source = nullptr;
}

}  // namespace
}  // namespace zazeval
