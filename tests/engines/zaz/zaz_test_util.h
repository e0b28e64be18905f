// Helpers shared by the ZAZ board, rules and oracle tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"

namespace zaztest {

using zaz::i64;

// Everything a take back must restore. lastOfficer is left out: a promoted
// slot stays in the officer range by design.
struct Snapshot {
  std::array<zaz::BOARDTYPE, 120> board;
  std::array<std::array<zaz::PIECETAB, 17>, 2> pieceTab;
  std::array<i64, 2> lastPiece;
  i64 player;
  i64 stackIndex;
  std::vector<zaz::MOVETYPE> stackBelow;  // slots 0..stackIndex-1
};

inline Snapshot Take(const zaz::ZAZ& z) {
  return {z.board,  z.pieceTab,   z.lastPiece,
          z.player, z.stackIndex, std::vector<zaz::MOVETYPE>(z.moveStack.begin(), z.moveStack.begin() + z.stackIndex)};
}

inline ::testing::AssertionResult SameState(const Snapshot& a, const Snapshot& b) {
  for (std::size_t i = 0; i < 120; ++i) {
    const auto& x = a.board[i];
    const auto& y = b.board[i];
    if (x.piece != y.piece || (x.piece != 0 && (x.color != y.color || x.index != y.index)))
      return ::testing::AssertionFailure() << "board entry " << i << " differs";
  }
  for (std::size_t c = 0; c < 2; ++c) {
    if (a.lastPiece[c] != b.lastPiece[c]) return ::testing::AssertionFailure() << "lastPiece[" << c << "] differs";
    for (std::size_t s = 0; s < 17; ++s)
      if (a.pieceTab[c][s].ipiece != b.pieceTab[c][s].ipiece || a.pieceTab[c][s].isquare != b.pieceTab[c][s].isquare)
        return ::testing::AssertionFailure() << "pieceTab[" << c << "][" << s << "] differs";
  }
  if (a.player != b.player) return ::testing::AssertionFailure() << "player differs";
  if (a.stackIndex != b.stackIndex) return ::testing::AssertionFailure() << "stackIndex differs";
  for (std::size_t i = 0; i < a.stackBelow.size(); ++i)
    if (!zaz::ZAZ::EqMove(a.stackBelow[i], b.stackBelow[i]))
      return ::testing::AssertionFailure() << "stack slot " << i << " differs";
  return ::testing::AssertionSuccess();
}

// Plays coordinate moves; fails the test at the first one that is not played.
inline void Play(zaz::ZAZ& z, std::initializer_list<const char*> moves) {
  for (const char* m : moves) ASSERT_NE(z.DoMoveByStr(m), "") << "move " << m << " in " << z.GetFen();
}

inline void SetUp(zaz::ZAZ& z, const std::string& fen) {
  std::string error;
  ASSERT_TRUE(z.SetupFen(fen, error)) << fen << ": " << error;
}

// Coordinate texts of the legal moves, in generation order.
inline std::vector<std::string> LegalMoves(zaz::ZAZ& z) {
  std::vector<std::string> moves;
  for (const auto& entry : z.PerftDivide(1)) moves.push_back(entry.first);
  return moves;
}

// Coordinate texts of all generated (pseudo-legal) moves, in order.
inline std::vector<std::string> Generated(zaz::ZAZ& z) {
  std::vector<std::string> moves;
  z.InitMovGen();
  for (i64 i = 1; i <= z.genCount; ++i) {
    const auto& m = z.genList[static_cast<std::size_t>(i)];
    moves.push_back(zaz::ZAZ::sq2str(m.fromsquare) + zaz::ZAZ::sq2str(m.tosquare));
  }
  return moves;
}

}  // namespace zaztest
