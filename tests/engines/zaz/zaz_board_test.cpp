// Board model and generation order: piece tables, emission order, and take
// back restoring the full state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engines/zaz/zaz_test_util.h"

namespace {

using zaz::i64;
using zaztest::Generated;
using zaztest::Play;
using zaztest::SameState;
using zaztest::Take;

// Pins the exact order in which ZAZ stores pieces and emits moves, and checks that UndoMove brings
// a position back. Tests compare whole sequences, so a harmless-looking reordering in the
// generator fails here. A board square holds the slot of its piece and the piece table holds the
// square of that slot; moves must update both sides of this link. Tests that undo moves take
// snapshots first, then call UndoMove once per move, latest first.
std::vector<std::string> TableOf(const zaz::ZAZ& z, i64 color) {
  std::vector<std::string> out;
  for (i64 i = 0; i <= z.lastPiece[static_cast<std::size_t>(color)]; ++i) {
    const auto& e = z.pieceTab[static_cast<std::size_t>(color)][static_cast<std::size_t>(i)];
    out.push_back(std::string(1, " KQRBNP"[e.ipiece]) + zaz::ZAZ::sq2str(e.isquare));
  }
  return out;
}

// Slots run king, queen, then pairs taken from the two edges inwards: White's pawns go a, h, b, g
// and so on to e. Black starts from the opposite edge, so h7 comes before a7.
TEST(ZazBoard, PieceTablesAfterResetFollowTheMirrorWalk) {
  zaz::ZAZ z;
  EXPECT_EQ(TableOf(z, zaz::WHITE), (std::vector<std::string>{"Ke1", "Qd1", "Ra1", "Rh1", "Bc1", "Bf1", "Nb1", "Ng1",
                                                              "Pa2", "Ph2", "Pb2", "Pg2", "Pc2", "Pf2", "Pd2", "Pe2"}));
  EXPECT_EQ(TableOf(z, zaz::BLACK), (std::vector<std::string>{"Ke8", "Qd8", "Rh8", "Ra8", "Bf8", "Bc8", "Ng8", "Nb8",
                                                              "Ph7", "Pa7", "Pg7", "Pb7", "Pf7", "Pc7", "Pe7", "Pd7"}));
  // Both fields are last indexes, not counts: officers fill slots 0 to 7 and pawns 8 to 15.
  EXPECT_EQ(z.lastOfficer, (std::array<i64, 2>{7, 7}));
  EXPECT_EQ(z.lastPiece, (std::array<i64, 2>{15, 15}));
  EXPECT_EQ(z.stackIndex, 1);
  EXPECT_EQ(z.Mpre().movpiece, 0);
  EXPECT_EQ(z.board[4].index, 0);    // e1 king in slot 0
  EXPECT_EQ(z.board[40].index, 16);  // empty squares carry no slot
}

// Quiet moves come from the highest slot down, so the pawn in slot 15 (e2) leads, slot 8 (a2) ends
// the pawns, and the knights in slots 7 and 6 follow. A pawn's single step precedes its double
// step.
TEST(ZazBoard, InitialPositionGeneratesTheTwentyMovesInOrder) {
  zaz::ZAZ z;
  EXPECT_EQ(Generated(z),
            (std::vector<std::string>{"e2e3", "e2e4", "d2d3", "d2d4", "f2f3", "f2f4", "c2c3", "c2c4", "g2g3", "g2g4",
                                      "b2b3", "b2b4", "h2h3", "h2h4", "a2a3", "a2a4", "g1h3", "g1f3", "b1c3", "b1a3"}));
}

TEST(ZazBoard, KnightToF3IsNumberFifteenAfterE4E5) {
  zaz::ZAZ z;
  Play(z, {"e2e4", "e7e5"});
  const auto moves = Generated(z);
  // The index counts from zero. The blocked e-pawn gives nothing, the other seven pawns fill 0 to
  // 13, and g1h3 takes 14.
  ASSERT_GT(moves.size(), 15u);
  EXPECT_EQ(moves[15], "g1f3");
}

TEST(ZazBoard, OrderIsCapturesByVictimThenCastlingThenQuietByMoverThenEnPassant) {
  zaz::ZAZ z;
  // Victims in Black's slot order (queen a6, then pawn c6); per victim the
  // pawns first, then the pieces; castling; quiet moves from the highest
  // slot down (pawns, knight, rook, king); en passant last.
  zaztest::SetUp(z, "4k3/8/q1p5/1P1Pp3/1N6/8/8/4K2R w K e6 0 1");
  EXPECT_EQ(Generated(z),
            (std::vector<std::string>{"b5a6", "b4a6", "b5c6", "d5c6", "b4c6", "e1g1", "d5d6", "b5b6", "b4a2",
                                      "b4c2", "b4d3", "h1h2", "h1h3", "h1h4", "h1h5", "h1h6", "h1h7", "h1h8",
                                      "h1g1", "h1f1", "e1d2", "e1f2", "e1e2", "e1d1", "e1f1", "d5e6"}));
}

TEST(ZazBoard, PromotionsComeQueenRookBishopKnight) {
  zaz::ZAZ z;
  zaztest::SetUp(z, "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  z.InitMovGen();
  std::vector<std::pair<std::string, i64>> got;
  // InitMovGen fills genList from index 1, so genCount is itself a valid index.
  for (i64 i = 1; i <= z.genCount; ++i) {
    const auto& m = z.genList[static_cast<std::size_t>(i)];
    // 0x60 is a7 (rank digit 6, file digit 0), which leaves out the king's moves. For a promotion
    // movpiece holds the new piece, not the pawn.
    if (m.fromsquare == 0x60) got.emplace_back(zaz::ZAZ::sq2str(m.tosquare), m.movpiece);
  }
  const std::vector<std::pair<std::string, i64>> expected = {
      {"b8", zaz::QUEEN}, {"b8", zaz::ROOK}, {"b8", zaz::BISHOP}, {"b8", zaz::KNIGHT},
      {"a8", zaz::QUEEN}, {"a8", zaz::ROOK}, {"a8", zaz::BISHOP}, {"a8", zaz::KNIGHT}};
  EXPECT_EQ(got, expected);
}

TEST(ZazBoard, PawnStepsStopAtOccupiedSquares) {
  zaz::ZAZ z;
  // e2 is blocked two ahead (e4), d2 one ahead (d3).
  zaztest::SetUp(z, "4k3/8/8/8/4p3/3p4/3PP3/4K3 w - - 0 1");
  const auto moves = zaztest::LegalMoves(z);
  EXPECT_NE(std::find(moves.begin(), moves.end(), "e2e3"), moves.end());
  EXPECT_EQ(std::find(moves.begin(), moves.end(), "e2e4"), moves.end());
  // d4 is empty, so d2d4 is ruled out by d3 alone: a double step needs both squares free.
  EXPECT_EQ(std::find(moves.begin(), moves.end(), "d2d3"), moves.end());
  EXPECT_EQ(std::find(moves.begin(), moves.end(), "d2d4"), moves.end());
}

TEST(ZazBoard, CastlingMovesTheRookAndTakeBackRestoresBoth) {
  struct Case {
    const char* move;
    i64 kingTo, rookFrom, rookTo;
  };
  for (const Case c : {Case{"e1g1", 6, 7, 5}, Case{"e1c1", 2, 0, 3}}) {
    zaz::ZAZ z;
    zaztest::SetUp(z, "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    const auto before = Take(z);
    Play(z, {c.move});
    EXPECT_EQ(z.board[static_cast<std::size_t>(c.kingTo)].piece, zaz::KING) << c.move;
    EXPECT_EQ(z.board[static_cast<std::size_t>(c.rookTo)].piece, zaz::ROOK) << c.move;
    EXPECT_EQ(z.board[static_cast<std::size_t>(c.rookFrom)].piece, zaz::EMPTY) << c.move;
    // The rook's slot must follow it too. With a stale square in the table, code that walks the
    // slots would still find the rook in its corner.
    EXPECT_EQ(z.pieceTab[0][static_cast<std::size_t>(z.board[static_cast<std::size_t>(c.rookTo)].index)].isquare,
              c.rookTo);
    z.UndoMove();
    EXPECT_TRUE(SameState(before, Take(z))) << c.move;
  }
}

// Each line is played and then taken back move by move; every intermediate
// state must come back exactly.
TEST(ZazBoard, TakeBackRestoresTheFullStateThroughEverySpecialMove) {
  struct Line {
    const char* name;
    const char* fen;
    std::vector<const char*> moves;
  };
  // The later moves reuse what the special ones changed: castled rooks meet on f8, and a promoted
  // rook and a promoted knight move on before the knight is captured.
  const std::vector<Line> lines = {
      {"captures", "", {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a2", "a1a2"}},
      {"en passant both ways",
       "",
       {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6", "h2h3", "b7b5", "h3h4", "b5b4", "c2c4", "b4c3"}},
      {"castling both sides", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1", "e8c8", "f1f8", "d8f8"}},
      {"promotion with and without capture",
       "1n2k3/P7/8/8/8/8/7p/4K3 w - - 0 1",
       {"a7b8n", "h2h1r", "e1d2", "h1h8", "b8d7", "e8d7"}},
  };
  for (const Line& line : lines) {
    zaz::ZAZ z;
    if (*line.fen != '\0') zaztest::SetUp(z, line.fen);
    std::vector<zaztest::Snapshot> states{Take(z)};
    std::vector<std::string> fens{z.GetFen()};
    for (const char* m : line.moves) {
      ASSERT_NE(z.DoMoveByStr(m), "") << line.name << ": " << m;
      states.push_back(Take(z));
      fens.push_back(z.GetFen());
    }
    // states[0] is the start, so states[i - 1] is the position before moves[i - 1]. Stopping at 1
    // also keeps the unsigned index from wrapping.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      z.UndoMove();
      EXPECT_TRUE(SameState(states[i - 1], Take(z))) << line.name << " after taking back " << line.moves[i - 1];
      EXPECT_EQ(z.GetFen(), fens[i - 1]) << line.name;
    }
    // Some state outlives an undo, such as lastOfficer after a promotion. Equal counts from a
    // fresh engine show that such leftovers don't change the moves generated.
    EXPECT_EQ(z.Perft(3), [&] {
      zaz::ZAZ fresh;
      if (*line.fen != '\0') zaztest::SetUp(fresh, line.fen);
      return fresh.Perft(3);
    }()) << line.name;
  }
}

TEST(ZazBoard, CaptureAndPromotionKeepSlotsAsSpecified) {
  zaz::ZAZ z;
  zaztest::SetUp(z, "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  // Slots are read before the move, while the pawn and the knight still stand on their squares.
  const i64 pawnSlot = z.board[0x60].index;
  const i64 knightSlot = z.board[0x71].index;
  const i64 officersBefore = z.lastOfficer[0];
  Play(z, {"a7b8q"});
  EXPECT_EQ(z.board[0x71].piece, zaz::QUEEN);
  EXPECT_EQ(z.pieceTab[0][static_cast<std::size_t>(pawnSlot)].ipiece, zaz::QUEEN);
  // The captured knight's slot is emptied in place and no other piece is renumbered, so undoing
  // can refill the same slot.
  EXPECT_EQ(z.pieceTab[1][static_cast<std::size_t>(knightSlot)].ipiece, zaz::EMPTY);
  // The queen keeps the pawn's slot, so the officer range has to grow to include it.
  EXPECT_EQ(z.lastOfficer[0], pawnSlot);
  z.UndoMove();
  EXPECT_EQ(z.board[0x60].piece, zaz::PAWN);
  EXPECT_EQ(z.pieceTab[0][static_cast<std::size_t>(pawnSlot)].ipiece, zaz::PAWN);
  EXPECT_EQ(z.pieceTab[1][static_cast<std::size_t>(knightSlot)].ipiece, zaz::KNIGHT);
  EXPECT_EQ(z.pieceTab[1][static_cast<std::size_t>(knightSlot)].isquare, 0x71);
  // The promoted slot stays an officer slot; the attack test still sees the
  // pawn there.
  EXPECT_GT(z.lastOfficer[0], officersBefore);
  EXPECT_TRUE(z.Attacks(zaz::WHITE, 0x71));
}

TEST(ZazBoard, UndoMoveAtTheStartChangesNothing) {
  zaz::ZAZ z;
  const auto before = Take(z);
  // No move has been played, so the stack must stay at its base entry.
  z.UndoMove();
  EXPECT_TRUE(SameState(before, Take(z)));
  // 20 first moves with 20 replies to each make 400.
  EXPECT_EQ(z.Perft(2), 400);
}

}  // namespace
