// Engine 3's bit helpers, rays, magic and pawn tables and piece-square
// tables, checked against slow direct computations.
#include <gtest/gtest.h>

#include <memory>

#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/piece_tables.h"

namespace {

using gorvel::BitBoard;
using gorvel::MagicMoves;
using gorvel::PieceTables;
using gorvel::u64;

// Compares the engine's precomputed tables with answers worked out the slow way or by hand. Bit
// scans, rays and piece-square values are checked on chosen squares; the sliding and pawn tables
// are checked against square-by-square walkers for each subset of each mask. The magic tests share
// one object that the suite builds before its first test and frees after its last, so they must
// only read it. Squares count from a1 = 0 along the ranks, which makes e4 4 + 8 * 3 = 28.
constexpr int e4 = 28, e8 = 60, a8 = 56, f6 = 45;

TEST(GorvelBitBoard, BitScansAndCounts) {
  struct Case {
    u64 bits;
    int msb, lsb, pop;
  };
  // The bits sit at the edges of the word and on both sides of 16-bit borders (15, 16, 33, 47),
  // where a scan that works in pieces would slip.
  const Case cases[] = {
      {u64{1} << 63, 63, 63, 1},
      {(u64{1} << 63) | 1, 63, 0, 2},
      {~u64{0}, 63, 0, 64},
      {u64{1} << 16, 16, 16, 1},
      {(u64{1} << 47) | (u64{1} << 33), 47, 33, 2},
      {0x8000, 15, 15, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BitBoard::MSB(c.bits), c.msb) << std::hex << c.bits;
    EXPECT_EQ(BitBoard::LSB(c.bits), c.lsb) << std::hex << c.bits;
    EXPECT_EQ(BitBoard::PopCount(c.bits), c.pop) << std::hex << c.bits;
  }
  // Zero has no set bit, so entry 0 holds 16, which is no bit number of a 16-bit piece (0 to 15).
  EXPECT_EQ(BitBoard::msb[0], 16);
  EXPECT_EQ(BitBoard::lsb[0], 16);
}

TEST(GorvelBitBoard, FlipIsAVerticalMirror) {
  EXPECT_EQ(BitBoard::flip[0], 56);
  // e2 (12) goes to e7 (52): the file stays and the rank is mirrored, so flipping twice must give
  // the square back.
  EXPECT_EQ(BitBoard::flip[12], 52);
  for (int s = 0; s < 64; ++s) EXPECT_EQ(BitBoard::flip[BitBoard::flip[s]], s);
}

TEST(GorvelBitBoard, RaysDirectionsAndNeighbourhoods) {
  const auto b = std::make_unique<BitBoard>();
  // Direction 0 runs north and 7 north-west. f6 is a knight's jump from e4 and shares no line with
  // it, so it gives -1, as does a square paired with itself.
  EXPECT_EQ(b->directions[e4][e8], 0);
  EXPECT_EQ(b->directions[e4][a8], 7);
  EXPECT_EQ(b->directions[e4][f6], -1);
  EXPECT_EQ(b->directions[e4][e4], -1);
  // A ray leaves out its own square: the long diagonal has 8 squares, but 7 are counted.
  EXPECT_EQ(BitBoard::PopCount(b->rays[0][4]), 7);  // a1 to h8
  EXPECT_EQ(b->rays[0][2], 0u);                     // south of a1: nothing
  EXPECT_EQ(BitBoard::PopCount(b->box1[0]), 3);
  EXPECT_EQ(BitBoard::PopCount(b->box1[e4]), 8);
  EXPECT_EQ(b->pawnAttacks[gorvel::White][8], u64{1} << 17);  // a2: b3 only
  // Black's pawn on e4 attacks d3 (19) and f3 (21).
  EXPECT_EQ(b->pawnAttacks[gorvel::Black][e4], (u64{1} << 19) | (u64{1} << 21));
  // A pawn on its last rank (e8 for White, d1 for Black) has no rank ahead of it, so its set must
  // be empty rather than wrap round the board.
  EXPECT_EQ(b->pawnAttacks[gorvel::White][60], 0u);
  EXPECT_EQ(b->pawnAttacks[gorvel::Black][3], 0u);
  for (int f = 0; f < 8; ++f) EXPECT_EQ(BitBoard::PopCount(b->notFileMask[f]), 56);
}

// One object for the whole suite: the tables are large.
class GorvelMagic : public testing::Test {
 protected:
  static void SetUpTestSuite() { magic = new MagicMoves(); }
  static void TearDownTestSuite() {
    // Cleared so that no test can reach the freed tables through the old pointer.
    delete magic;
    magic = nullptr;
  }
  static MagicMoves* magic;
};
MagicMoves* GorvelMagic::magic = nullptr;

TEST_F(GorvelMagic, EveryRelevantOccupancyGivesTheWalkedAttacks) {
  for (int s = 0; s < 64; ++s) {
    for (bool rook : {true, false}) {
      const u64 mask = rook ? magic->rookMask[s] : magic->bishopMask[s];
      // One index for each subset of the mask: 12 mask bits give 4096 occupancies.
      const u64 count = u64{1} << BitBoard::PopCount(mask);
      for (u64 j = 0; j < count; ++j) {
        const u64 occupancy = MagicMoves::Permutation(mask, j);
        // Pieces outside the mask never change the answer.
        const u64 noise = ~mask & 0x5A3C0FF00FF0C3A5ULL & ~(u64{1} << s);
        // The walker and the table get the same noisy occupancy. The slider's own square was taken
        // out of the noise, since it is not a blocker.
        const u64 expected = rook ? MagicMoves::RookAttacksSlow(s, occupancy | noise)
                                  : MagicMoves::BishopAttacksSlow(s, occupancy | noise);
        const u64 got = rook ? magic->Rmagic(s, occupancy | noise) : magic->Bmagic(s, occupancy | noise);
        // ASSERT ends the test at the first mismatch; a bad multiplier would otherwise print
        // thousands of failures.
        ASSERT_EQ(got, expected) << (rook ? "rook" : "bishop") << " on " << s << " occupancy " << std::hex << occupancy;
      }
    }
  }
}

// Integers below 2^53 are all exact in a double. EXPECT lets the loop go on and name each square
// that breaks the bound.
TEST_F(GorvelMagic, MultipliersStayBelowTwoToThe53) {
  for (int s = 0; s < 64; ++s) {
    EXPECT_LT(MagicMoves::rookMagic[s], u64{1} << 53) << s;
    EXPECT_LT(MagicMoves::bishopMagic[s], u64{1} << 53) << s;
    EXPECT_LT(MagicMoves::pawnKeySeed[0][s], u64{1} << 53) << s;
    EXPECT_LT(MagicMoves::pawnKeySeed[1][s], u64{1} << 53) << s;
  }
}

TEST_F(GorvelMagic, RookOnA1AndPawnOnE2) {
  const u64 b1 = u64{1} << 1, a2 = u64{1} << 8;
  // Blockers belong to the attack set, since they may be captured: with b1 and a2 occupied, the
  // rook on a1 reaches just those two. On an empty board it reaches 7 + 7 = 14.
  EXPECT_EQ(magic->Rmagic(0, b1 | a2), b1 | a2);
  EXPECT_EQ(BitBoard::PopCount(magic->Rmagic(0, 0)), 14);
  EXPECT_EQ(magic->Qmagic(e4, 0), magic->Rmagic(e4, 0) | magic->Bmagic(e4, 0));
  const int e2 = 12, e3 = 20;
  const u64 e4bit = u64{1} << e4;
  EXPECT_EQ(magic->PawnTargets(gorvel::White, e2, e4bit), u64{1} << e3);
  // A man on e3 stops both steps, because the double step passes over it; a man on e4 stops only
  // the second.
  EXPECT_EQ(magic->PawnTargets(gorvel::White, e2, u64{1} << e3), 0u);
}

TEST_F(GorvelMagic, PawnTableMatchesTheRuleForEveryOccupancy) {
  for (int c = 0; c < 2; ++c) {
    for (int s = 0; s < 64; ++s) {
      const u64 mask = magic->pawnMoveMask[c][s];
      for (u64 j = 0; j < (u64{1} << BitBoard::PopCount(mask)); ++j) {
        const u64 occupancy = MagicMoves::Permutation(mask, j);
        // All squares outside the mask are filled, the pawn's own included, so a result that
        // depended on any of them would differ from the rule.
        ASSERT_EQ(magic->PawnTargets(c, s, occupancy | ~mask), MagicMoves::PawnTargetsSlow(c, s, occupancy | ~mask))
            << "colour " << c << " square " << s;
      }
    }
  }
}

TEST_F(GorvelMagic, ASecondObjectBuildsTheSameTables) {
  const auto other = std::make_unique<MagicMoves>();
  ASSERT_EQ(other->RookTableSize(), magic->RookTableSize());
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(other->rookMask[s], magic->rookMask[s]);
    EXPECT_EQ(other->pawnMoveTable[1][s], magic->pawnMoveTable[1][s]);
    // The bound is the square's own index range, 2 to the power of its index bits, so the loop
    // stays within that square's entries.
    for (std::size_t i = 0; i < (std::size_t{1} << MagicMoves::rookIndexBits[s]); ++i)
      ASSERT_EQ(other->rookAttacks[s][i], magic->rookAttacks[s][i]) << s;
  }
}

TEST(GorvelPieceTables, NotationDecodes) {
  struct Case {
    const char* text;
    std::array<int, 8> firstEight;
    int entry63;
  };
  // In the notation v*n writes v n times, and x^n repeats what stands before it: "1 2 x^2" gives 1
  // 2 1 2. "1*32 2" alone fills 33 entries, so the 1 expected at entry 63 must come from the y^2.
  const Case cases[] = {
      {"0*2 2 4*2 2 0*2 x^8", {0, 0, 2, 4, 4, 2, 0, 0}, 0},
      {"0", {0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"-3 5*2", {-3, 5, 5, 0, 0, 0, 0, 0}, 0},
      // Only the first caret counts; the rest is ignored.
      {"1 2 x^2 y^4 7", {1, 2, 1, 2, 0, 0, 0, 0}, 0},
      {"1*32 2 y^2", {1, 1, 1, 1, 1, 1, 1, 1}, 1},
      {"9*64", {9, 9, 9, 9, 9, 9, 9, 9}, 9},
  };
  for (const Case& c : cases) {
    gorvel::PieceSquareTable table;
    // A filler that no case expects: entries the text doesn't reach must be set to 0, not left as
    // they were.
    table.fill(77);
    PieceTables::decode_Evs(c.text, table);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table[i], c.firstEight[i]) << c.text << " entry " << i;
    EXPECT_EQ(table[63], c.entry63) << c.text;
  }
  // The rook table has the same eight values on each rank.
  for (int row = 0; row < 8; ++row)
    for (int f = 0; f < 8; ++f) EXPECT_EQ(PieceTables::rook_pcsq[8 * row + f], PieceTables::rook_pcsq[f]);
}

TEST(GorvelPieceTables, DecodedDiagrams) {
  const auto& end = PieceTables::king_endgame_pcsq;
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(end[s], end[63 - s]) << s;                   // top to bottom and left to right
    EXPECT_EQ(end[s], end[8 * (s / 8) + 7 - s % 8]) << s;  // left to right
  }
  EXPECT_EQ(end[27], 60);
  // Rows of the pawn diagram: row 5 is "-6 -4 5 10 10 5 -4 -6".
  EXPECT_EQ(PieceTables::pawn_pcsq[32 + 3], 10);
  // The diagrams put the owner's home rank last: index 51 is d2 for White, where an unmoved centre
  // pawn costs 24.
  EXPECT_EQ(PieceTables::pawn_pcsq[48 + 3], -24);
  EXPECT_EQ(PieceTables::knight_pcsq[48 + 2], 1);
  EXPECT_EQ(PieceTables::bishop_pcsq[56 + 2], -12);
  EXPECT_EQ(PieceTables::queen_pcsq[63], -5);
  EXPECT_EQ(PieceTables::king_midgame_pcsq[56 + 6], 30);
  EXPECT_EQ(PieceTables::king_midgame_pcsq[56 + 3], -30);
  for (int v : PieceTables::king_pcsq) EXPECT_EQ(v, 0);
}

TEST(GorvelPieceTables, ValuesAndSquaresByColour) {
  const PieceTables t;
  EXPECT_EQ(t.pieceValue, (std::array<int, 6>{50000, 975, 500, 335, 325, 100}));
  const int e5 = 36;
  // White reads the diagram through the vertical mirror and Black reads it directly: e4 for White
  // (28 mirrored to 36) and e5 for Black (36) both meet the 10 in row 5. White's e5 mirrors to 28
  // and gets 8, so swapped colours would show.
  EXPECT_EQ(t.pst[gorvel::White][gorvel::Pawn][e4], 10);
  EXPECT_EQ(t.pst[gorvel::Black][gorvel::Pawn][e5], 10);
  EXPECT_EQ(t.pst[gorvel::White][gorvel::Pawn][e5], 8);
  EXPECT_EQ(t.pst[gorvel::White][gorvel::Knight][1], -15);   // b1
  EXPECT_EQ(t.pst[gorvel::White][gorvel::Bishop][2], -12);   // c1: White's back rank
  EXPECT_EQ(t.pst[gorvel::Black][gorvel::Bishop][58], -12);  // c8: Black's back rank
}

}  // namespace
