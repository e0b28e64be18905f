// ZazEngine as referee and board model: legal targets, move checks, square
// conversions, the lifted piece and the move record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/zaz/zaz_engine.h"
#include "tests/engines/zaz/zaz_test_util.h"

namespace {

using Squares = std::vector<std::int64_t>;

// Squares here run from a1 = 0 to h8 = 63, rank by rank: "e4" gives 4 + 8 * 3 = 28. The text is
// not checked, so pass a valid square name.
std::int64_t Sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

Squares Targets(ZazEngine& e, const char* from) { return e.LegalMovesToSquares(Sq(from)); }

bool Has(const Squares& s, const char* name) { return std::find(s.begin(), s.end(), Sq(name)) != s.end(); }

TEST(ZazReferee, StartOfGame) {
  ZazEngine e;
  EXPECT_TRUE(e.isItMyMove(true));
  EXPECT_FALSE(e.isItMyMove(false));
  // The lists are compared unsorted, so these two lines also pin the order of the targets: h3
  // before f3, e3 before e4.
  EXPECT_EQ(Targets(e, "g1"), (Squares{Sq("h3"), Sq("f3")}));
  EXPECT_EQ(Targets(e, "e2"), (Squares{Sq("e3"), Sq("e4")}));
  EXPECT_TRUE(Targets(e, "e7").empty());  // the side not to move
  EXPECT_TRUE(Targets(e, "e4").empty());  // empty square
  EXPECT_TRUE(Targets(e, "d1").empty());  // no legal move
  // Types run from the king at 0 and the queen at 1 to the pawn at 5, with -1 for an empty square;
  // colours are 0 for White and 1 for Black.
  EXPECT_EQ(e.pieceTypeAt(Sq("e1")), 0);
  EXPECT_EQ(e.pieceTypeAt(Sq("d8")), 1);
  EXPECT_EQ(e.pieceTypeAt(Sq("h2")), 5);
  EXPECT_EQ(e.pieceTypeAt(Sq("e4")), -1);
  EXPECT_EQ(e.pieceColAt(Sq("a8")), 1);
  EXPECT_EQ(e.pieceColAt(Sq("a1")), 0);
  EXPECT_EQ(e.pieceColAt(Sq("a4")), -1);
  EXPECT_EQ(e.stackIndex(), 1);
  // Both limits are static, so every ZAZ in the process shares them and a test that left them
  // changed would break these checks.
  EXPECT_EQ(zaz::ZAZ::depthLimit, 4);
  EXPECT_EQ(zaz::ZAZ::timeLimit, 4);
}

TEST(ZazReferee, LegalTargetsRespectPinsChecksAndPromotion) {
  struct Case {
    const char* name;
    const char* fen;
    const char* from;
    std::vector<const char*> targets;
  };
  // The pinned rook may go as far as taking the pinning rook on e7. In the king cases d2 can be
  // taken until the bishop on c3 guards it; d1, e2 and f2 are covered by the rook.
  const Case cases[] = {
      {"pinned knight", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2", {}},
      {"pinned rook moves along the pin", "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2", {"e7", "e3", "e4", "e5", "e6"}},
      {"king avoids attacked squares", "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1", {"d2", "f1"}},
      {"king may not take a protected piece", "4k3/8/8/8/8/2b5/3r4/4K3 w - - 0 1", "e1", {"f1"}},
      {"pinned on the rank", "4k3/8/8/8/8/8/8/r1N1K3 w - - 0 1", "c1", {}},
      {"in check only a block", "4k3/8/8/8/8/4N3/8/r3K3 w - - 0 1", "e3", {"d1"}},
      {"promotion target four times", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", {"e8", "e8", "e8", "e8"}},
  };
  for (const Case& c : cases) {
    ZazEngine e;
    zaztest::SetUp(e.zaz, c.fen);
    Squares expected;
    for (const char* t : c.targets) expected.push_back(Sq(t));
    auto got = Targets(e, c.from);
    // Sorting both sides drops the order but keeps duplicates, so e8 must come back four times,
    // once for each promotion piece.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << c.name;
  }
}

TEST(ZazReferee, CastlingRules) {
  struct Case {
    const char* name;
    const char* fen;
    std::vector<const char*> moves;
    bool shortOk, longOk;
  };
  const char* home = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  // In the "came back" rows the pieces stand as in home with White to move again, so only the
  // earlier moves can rule castling out. On the long side d1 must not be attacked because the king
  // crosses it; b1 only has to be empty.
  const Case cases[] = {
      {"both sides", home, {}, true, true},
      {"king went and came back", home, {"e1f1", "e8f8", "f1e1", "f8e8"}, false, false},
      {"h-rook went and came back", home, {"h1h2", "a8a7", "h2h1", "a7a8"}, false, true},
      {"a-rook went and came back", home, {"a1a2", "h8h7", "a2a1", "h7h8"}, true, false},
      {"in check", "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", {}, false, false},
      {"through an attacked f1", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", {}, false, true},
      {"onto an attacked g1", "4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {}, false, true},
      {"d1 attacked", "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {}, true, false},
      {"b1 attacked does not matter", "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {}, true, true},
      {"b1 occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", {}, true, false},
      {"g1 occupied", "4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", {}, false, true},
  };
  for (const Case& c : cases) {
    ZazEngine e;
    zaztest::SetUp(e.zaz, c.fen);
    // DoMoveByStr returns an empty text when it plays nothing; stopping here keeps the checks
    // below from judging the wrong position.
    for (const char* m : c.moves) ASSERT_NE(e.zaz.DoMoveByStr(m), "") << c.name << ": " << m;
    const auto t = Targets(e, "e1");
    EXPECT_EQ(Has(t, "g1"), c.shortOk) << c.name;
    EXPECT_EQ(Has(t, "c1"), c.longOk) << c.name;
    EXPECT_EQ(e.areMovesOk("e1g1"), c.shortOk) << c.name;
  }
}

TEST(ZazReferee, EnPassantOnlyRightAfterTheDoubleStep) {
  ZazEngine e;
  zaztest::Play(e.zaz, {"e2e4", "a7a6", "e4e5", "d7d5"});
  EXPECT_TRUE(Has(Targets(e, "e5"), "d6"));
  EXPECT_TRUE(e.areMovesOk("e5d6"));
  // One quiet move each leaves the pawns on e5 and d5 with White to move, so only the lost turn
  // can withdraw the capture.
  zaztest::Play(e.zaz, {"h2h3", "h7h6"});
  EXPECT_FALSE(Has(Targets(e, "e5"), "d6"));
  EXPECT_FALSE(e.areMovesOk("e5d6"));
  // A single step to the same square gives no capture either.
  ZazEngine f;
  zaztest::Play(f.zaz, {"e2e4", "d7d6", "e4e5", "d6d5"});
  EXPECT_FALSE(Has(Targets(f, "e5"), "d6"));
}

TEST(ZazReferee, MoveChecksAndBadText) {
  ZazEngine e;
  EXPECT_TRUE(e.areMovesOk("e2e4"));
  // Text after the move is ignored, and below even the x in "e7e8x" passes. DoMoveByStr is
  // stricter and refuses "e2e4x".
  EXPECT_TRUE(e.areMovesOk("g1f3 and more"));
  EXPECT_FALSE(e.areMovesOk("e2e5"));
  EXPECT_FALSE(e.areMovesOk("e7e5"));
  for (const char* t : {"", "e2", "e2e", "i2e4", "e2e9", "e0e4", "E2E4", "\x80\x80\x80\x80"})
    EXPECT_FALSE(e.areMovesOk(t)) << t;
  EXPECT_EQ(e.at2square("a1"), 0);
  EXPECT_EQ(e.at2square("h8"), 63);
  EXPECT_EQ(e.at2square("e2e4"), 12);
  // File and rank need separate checks: computed blindly, "i1" would give 8, which is a2, and "`8"
  // would give -1 + 56 = 55, which is h7.
  for (const char* t : {"", "a", "i1", "a9", "a0", "h0", "`8"}) EXPECT_LT(e.at2square(t), 0) << t;

  ZazEngine p;
  zaztest::SetUp(p.zaz, "k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(p.areMovesOk("e7e8n"));
  EXPECT_TRUE(p.areMovesOk("e7e8x"));

  // Off-board squares cross the contract as numbers outside 0..63.
  for (std::int64_t sq : {-1, 64, 1000, -64}) {
    EXPECT_TRUE(e.LegalMovesToSquares(sq).empty()) << sq;
    EXPECT_EQ(e.pieceColAt(sq), -1) << sq;
    EXPECT_EQ(e.pieceTypeAt(sq), -1) << sq;
    e.HidePieceSq(sq);
    EXPECT_EQ(e.hiddenSq, -1) << sq;
  }
}

TEST(ZazReferee, MakeMoveRecordsAndPlays) {
  ZazEngine e;
  e.MakeMove(Sq("e2"), Sq("e4"));
  e.MakeMove(Sq("g8"), Sq("f6"));
  EXPECT_EQ(e.movesStr, "e2e4_g8f6_");
  EXPECT_EQ(e.pieceTypeAt(Sq("f6")), 4);
  EXPECT_EQ(e.stackIndex(), 3);
  EXPECT_TRUE(e.isItMyMove(true));
  // A pair of squares that is no move is recorded but not played.
  e.MakeMove(Sq("e4"), Sq("e6"));
  EXPECT_EQ(e.movesStr, "e2e4_g8f6_e4e6_");
  // Record and stack can differ: three moves are recorded, but the stack holds two above its
  // starting index of 1.
  EXPECT_EQ(e.stackIndex(), 3);
  // Squares that are not squares are neither played nor recorded.
  e.MakeMove(64, Sq("e6"));
  e.MakeMove(Sq("d2"), -1);
  EXPECT_EQ(e.movesStr, "e2e4_g8f6_e4e6_");
  EXPECT_EQ(e.stackIndex(), 3);
  // This takes back Ng8-f6, the last move played, and not e4e6, which never reached the stack.
  e.UndoMove();
  EXPECT_EQ(e.stackIndex(), 2);
  EXPECT_EQ(e.pieceTypeAt(Sq("f6")), -1);
  e.NewGame();
  EXPECT_EQ(e.movesStr, "");
  EXPECT_EQ(e.stackIndex(), 1);
  EXPECT_EQ(e.zaz.Perft(1), 20);
}

TEST(ZazReferee, MakeMoveOfAPromotionMakesAQueen) {
  ZazEngine e;
  zaztest::SetUp(e.zaz, "k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
  // Two squares carry no promotion letter, so the queen is the default; from e8 she checks the
  // king on a8 along the empty rank.
  e.MakeMove(Sq("e7"), Sq("e8"));
  EXPECT_EQ(e.pieceTypeAt(Sq("e8")), 1);
  EXPECT_EQ(e.Comment(), "Check!");
}

TEST(ZazReferee, HiddenPieceLeavesTheBoardAndComesBack) {
  ZazEngine e;
  const auto before = zaztest::Take(e.zaz);
  e.HidePieceSq(Sq("g1"));
  // hiddenSq uses the core's numbering, 16 * rank + file. On the first rank it equals the 0..63
  // number; d8 would be 0x73 against 59.
  EXPECT_EQ(e.hiddenSq, 0x06);
  EXPECT_EQ(e.hiddenType, zaz::KNIGHT);
  EXPECT_EQ(e.hiddenColor, 0);
  EXPECT_EQ(e.pieceTypeAt(Sq("g1")), -1);
  EXPECT_EQ(e.pieceColAt(Sq("g1")), -1);
  e.RestorePieceSq();
  EXPECT_EQ(e.hiddenSq, -1);
  // SameState also compares the piece tables, so the knight must return to its old slot, not just
  // to g1.
  EXPECT_TRUE(zaztest::SameState(before, zaztest::Take(e.zaz)));
  // A restore without a hide is ignored.
  e.RestorePieceSq();
  EXPECT_TRUE(zaztest::SameState(before, zaztest::Take(e.zaz)));
  // A black piece keeps its colour.
  e.HidePieceSq(Sq("d8"));
  EXPECT_EQ(e.hiddenColor, 1);
  e.RestorePieceSq();
  EXPECT_EQ(e.pieceColAt(Sq("d8")), 1);
}

TEST(ZazReferee, StatusTextComesFromTheCore) {
  ZazEngine e;
  // The first entry spells out std::pair to fix the element type of the list; the bare braces
  // after it are converted to that type.
  for (const auto& [from, to] : {std::pair{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}})
    e.MakeMove(Sq(from), Sq(to));
  EXPECT_EQ(e.Comment(), "CheckMate! 0-1");
}

}  // namespace
