// Engine 3's move generation order and kinds, the quiescence set, attacks,
// exchange values and the start-up self-test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engines/gorvel/gorvelchess/magic_self_test.h"
#include "tests/engines/gorvel/gorvel_test_util.h"

namespace {

using gorvel::Black;
using gorvel::Move;
using gorvel::MoveList;
using gorvel::White;
using gorveltest::Sq;

class GorvelGenerator : public testing::Test {
 protected:
  GorvelGenerator() {
    b.logPrint = [this](const std::string& line) { log.push_back(line); };
  }
  std::vector<Move> Generated() {
    MoveList list;
    pb->moveGenerator.GenerateMoves(list);
    return {list.begin(), list.end()};
  }
  std::vector<Move> Quiescence() {
    MoveList list;
    pb->moveGenerator.GenerateQuiescenceMoves(list);
    return {list.begin(), list.end()};
  }
  std::unique_ptr<gorvel::Engine> pb = std::make_unique<gorvel::Engine>();
  gorvel::Board& b = pb->board;
  std::vector<std::string> log;
};

TEST_F(GorvelGenerator, StartPositionOrder) {
  const auto moves = Generated();
  EXPECT_EQ(gorveltest::Texts(moves),
            (std::vector<std::string>{"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                                      "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"}));
  EXPECT_EQ(moves.front().moveType, gorvel::Knight);
  EXPECT_EQ(moves[4].moveType, gorvel::Pawn);
  EXPECT_EQ(moves.back().moveType, gorvel::PawnDoubleStep);
  for (const Move& m : moves) EXPECT_EQ(m.captureInfo, gorvel::NoCapture);
  EXPECT_TRUE(gorvel::VerifyMagics(b));
  EXPECT_TRUE(log.empty());
}

TEST_F(GorvelGenerator, PieceOrderAndCastlingOrder) {
  gorveltest::SetUp(b, "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  const auto texts = gorveltest::Texts(Generated());
  ASSERT_GE(texts.size(), 7u);
  // King steps ascending, then long before short castling, then the rooks.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 7),
            (std::vector<std::string>{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "e1c1", "e1g1"}));
  EXPECT_EQ(texts[7], "a1b1");
  // A right without its rook gives no castling.
  b.RemovePieceFromBoard(Sq("h1"));
  b.canCastleShort[White] = true;
  for (const Move& m : Generated()) EXPECT_NE(m.moveType, gorvel::CastleShort);
}

TEST_F(GorvelGenerator, PromotionsComeInKindOrderAndTargetOrder) {
  gorveltest::SetUp(b, "3r2k1/4P3/8/8/8/8/8/K7 w - - 0 1");
  std::vector<std::string> pawnMoves;
  std::vector<int> kinds;
  for (const Move& m : Generated())
    if (m.fromSquare == Sq("e7")) {
      pawnMoves.push_back(gorvel::MoveText(m));
      kinds.push_back(m.moveType);
    }
  EXPECT_EQ(pawnMoves,
            (std::vector<std::string>{"e7d8q", "e7d8r", "e7d8b", "e7d8n", "e7e8q", "e7e8r", "e7e8b", "e7e8n"}));
  EXPECT_EQ(kinds, (std::vector<int>{15, 16, 17, 18, 15, 16, 17, 18}));
}

TEST_F(GorvelGenerator, BlackPawnsAndEnPassant) {
  gorveltest::SetUp(b, "4k3/3p4/8/8/4p3/8/3P1P2/4K3 w - - 0 1");
  gorveltest::Play(b, {"d2d4"});
  std::vector<std::string> pawnMoves;
  for (const Move& m : Generated())
    if (m.moveType >= gorvel::Pawn) pawnMoves.push_back(gorvel::MoveText(m) + ":" + std::to_string(m.moveType));
  EXPECT_EQ(pawnMoves, (std::vector<std::string>{"d7d5:13", "d7d6:5", "e4d3:14", "e4e3:5"}));
}

TEST_F(GorvelGenerator, CaptureInfoAndExchangeValues) {
  struct Case {
    const char* fen;
    const char* move;
    int captureInfo;
    int see;
  };
  const Case cases[] = {
      // Pawn takes a knight defended by a pawn.
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", gorvel::Knight + 8 * gorvel::Pawn, 225},
      // Queen takes a pawn defended by a pawn.
      {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", gorvel::Pawn + 8 * gorvel::Queen, -875},
      // Undefended rook.
      {"4k3/8/8/3r4/8/8/3Q4/4K3 w - - 0 1", "d2d5", gorvel::Rook + 8 * gorvel::Queen, 500},
      // Rook takes a rook defended by a rook, with an own rook behind: the
      // x-ray adds it.
      {"3r2k1/3r4/8/8/8/8/3R4/3R1K2 w - - 0 1", "d2d7", gorvel::Rook + 8 * gorvel::Rook, 500},
      // The rook behind is the enemy's: it is not added.
      {"6k1/3r4/8/8/8/8/3R4/3r1K2 w - - 0 1", "d2d7", gorvel::Rook + 8 * gorvel::Rook, 500},
      // The king recaptures too.
      {"3rk3/3r4/8/8/8/8/3R4/3R1K2 w - - 0 1", "d2d7", gorvel::Rook + 8 * gorvel::Rook, 0},
      // Bishop behind a pawn on the same diagonal.
      {"4k3/8/8/3p4/4P3/5B2/8/4K3 w - - 0 1", "e4d5", gorvel::Pawn + 8 * gorvel::Pawn, 100},
      {"4k3/8/8/4p3/3P4/8/8/4K3 w - - 0 1", "d4e5", gorvel::Pawn + 8 * gorvel::Pawn, 100},
      {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "d5e6", gorvel::EnPassantCapture, 100},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1e2", gorvel::NoCapture, 0},
      // A capturing promotion keeps no exchange value.
      {"3r2k1/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8q", gorvel::Rook + 8 * gorvel::Pawn, 0},
  };
  for (const Case& c : cases) {
    gorveltest::SetUp(b, c.fen);
    const Move m = b.FindMoveOnBoard(c.move);
    ASSERT_NE(m.moveType, gorvel::NoMoveKind) << c.fen << " " << c.move;
    EXPECT_EQ(m.captureInfo, c.captureInfo) << c.fen << " " << c.move;
    EXPECT_EQ(m.seeScore, c.see) << c.fen << " " << c.move;
  }
}

TEST_F(GorvelGenerator, QuiescenceSet) {
  struct Case {
    const char* fen;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      // The losing queen capture is left out, the pawn capture kept.
      {"4k3/8/2p5/3p4/4P3/8/3Q4/4K3 w - - 0 1", {"e4d5"}},
      // Piece order: king, queen, rook, bishop, knight, then pawns.
      {"4k3/8/8/8/2n1p3/3PK3/2Q5/8 w - - 0 1", {"e3e4", "c2c4", "d3c4", "d3e4"}},
      // En passant, and a quiet queen promotion.
      {"4k3/P7/8/3Pp3/8/8/8/4K3 w - e6 0 1", {"d5e6", "a7a8q"}},
      // A pawn capture onto the last rank becomes a queen promotion.
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", {"a7b8q", "a7a8q"}},
      {"4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", {"b2a1q", "b2b1q"}},
  };
  for (const Case& c : cases) {
    gorveltest::SetUp(b, c.fen);
    EXPECT_EQ(gorveltest::Texts(Quiescence()), c.moves) << c.fen;
  }
}

// The quiescence set's pawn captures are its own code, not the full
// generator's table: on the edge files, where a step of 7 or 9 wraps to the
// other side of the board, Black's must be exactly the full generator's
// captures (queen promotions only, losing captures left out).
TEST_F(GorvelGenerator, BlackEdgePawnCapturesInTheQuiescenceSetMatchTheFullGenerator) {
  const auto pawnCaptures = [this](const std::vector<Move>& moves, bool full) {
    std::vector<std::string> texts;
    for (const Move& m : moves) {
      if (b.squareContent[m.fromSquare].pieceType != gorvel::Pawn || m.captureInfo == gorvel::NoCapture) continue;
      if (full && m.moveType > gorvel::PromoteQueen) continue;
      if (full && m.moveType < 10 && m.seeScore < 0) continue;
      texts.push_back(gorvel::MoveText(m) + " kind " + std::to_string(m.moveType));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  const char* positions[] = {
      // a- and h-file pawns with men on both sides and across the edge.
      "4k3/8/8/p6p/1N4N1/P6P/8/4K3 b - - 0 1",
      "4k3/p6p/1B4B1/8/8/8/8/R3K2R b - - 0 1",
      // On the second rank: captures that promote; a man on the other edge
      // one rank up is what a wrapped step would take.
      "4k3/8/8/8/8/N6N/p6p/1R3KR1 b - - 0 1",
      // Defended targets: the exchange decides, in both sets alike.
      "4k3/8/8/p6p/1R4R1/P1P2P1P/8/4K3 b - - 0 1",
      // En passant onto the b- and g-files.
      "4k3/8/8/8/pP6/8/8/4K3 b - b3 0 1",
      "4k3/8/8/8/6Pp/8/8/4K3 b - g3 0 1",
  };
  for (const char* fen : positions) {
    gorveltest::SetUp(b, fen);
    const auto expected = pawnCaptures(Generated(), true);
    EXPECT_FALSE(expected.empty()) << fen;
    EXPECT_EQ(pawnCaptures(Quiescence(), false), expected) << fen;
  }
}

TEST_F(GorvelGenerator, AttackQueries) {
  gorveltest::SetUp(b, "4k3/8/8/3p4/4P3/8/8/R3K3 w - - 0 1");
  const auto& attack = pb->attack;
  const gorvel::u64 white = attack.GetAttackedSquaresBitBoard(White);
  EXPECT_TRUE(white & gorvel::BitBoard::Identity[Sq("d5")]);
  EXPECT_TRUE(white & gorvel::BitBoard::Identity[Sq("a8")]);
  EXPECT_FALSE(white & gorvel::BitBoard::Identity[Sq("e5")]);
  EXPECT_EQ(attack.GetAttackingDefendingPiecesBitBoard2(Sq("d5")), gorvel::BitBoard::Identity[Sq("e4")]);
  EXPECT_EQ(attack.GetAttackingDefendingPiecesBitBoard2(Sq("e4")), gorvel::BitBoard::Identity[Sq("d5")]);
  EXPECT_EQ(attack.XRay(Sq("a1"), Sq("a8")), -1);
  gorveltest::SetUp(b, "4k3/8/8/8/8/Q7/R7/R3K3 w - - 0 1");
  EXPECT_EQ(attack.XRay(Sq("a3"), Sq("a8")), Sq("a2"));
  EXPECT_EQ(attack.XRay(Sq("a2"), Sq("a8")), Sq("a1"));
  EXPECT_EQ(attack.XRay(Sq("a3"), Sq("h3")), -1);
}

TEST_F(GorvelGenerator, CastleTestRefusesOtherKinds) {
  EXPECT_FALSE(pb->moveGenerator.CastleIsLegal(gorvel::Pawn));
  EXPECT_EQ(log, std::vector<std::string>{"Invalid CastleType"});
}

TEST_F(GorvelGenerator, SelfTestCatchesABrokenTable) {
  // The a1 rook's entry for the start occupancy now claims a3 as well.
  const auto& magic = pb->magicMoves;
  const gorvel::u64 occupancy = b.allPieces & magic.rookMask[0];
  const std::size_t index =
      (occupancy * gorvel::MagicMoves::rookMagic[0]) >> (64 - gorvel::MagicMoves::rookIndexBits[0]);
  *pb->magicMoves.MutableRookEntry(0, index) |= gorvel::BitBoard::Identity[Sq("a3")];
  EXPECT_FALSE(gorvel::VerifyMagics(b));
  EXPECT_EQ(log, std::vector<std::string>{"Uint64 error! 64-bit bitops here, sorry."});
  // Another object's tables are its own.
  gorvel::Engine other;
  EXPECT_TRUE(gorvel::VerifyMagics(other.board));
}

}  // namespace
