// Helpers shared by engine 3's board tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engines/gorvel/gorvelchess/perft.h"
#include "engines/gorvel/gorvelchess/engine.h"

namespace gorveltest {

// Every field of the board. Piece lists are kept sorted: their order
// changes over make/unmake by design, their contents may not.
struct Snapshot {
  std::array<gorvel::u64, 2> colorPieces;
  gorvel::u64 allPieces;
  std::array<std::array<gorvel::u64, 6>, 2> pieceBB;
  // One list for each colour and piece type, cut to the slots in use.
  std::array<std::array<std::vector<int>, 6>, 2> lists;
  std::array<std::array<int, 6>, 2> pieceCount;
  std::array<int, 2> totalPieces;
  // An empty square has type -1. Its colour is compared too, so unmake must restore both.
  std::array<int, 64> squareType, squareColor;
  int colorToMove, enemyColor;
  std::array<bool, 2> canCastleShort, canCastleLong, hasCastled;
  int epSquare, halfMoveNr, fiftyMoveNr, capturedSquare, capturedType, lastPawnMovePly;
  std::vector<gorvel::Move> moveHistory;
  std::vector<gorvel::BoardState> stateStack;
  std::array<int, 2> material, pstScore;

  // Compares member by member. A new board field is covered only once it is added both here and in
  // Take.
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take(const gorvel::Board& b) {
  Snapshot s{};
  s.colorPieces = b.colorPieces;
  s.allPieces = b.allPieces;
  s.pieceBB = b.pieceBB;
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 6; ++t) {
      auto& list = s.lists[c][t];
      // Slots past pieceCount are dropped here; Consistent checks that they hold -1.
      list.assign(b.pieceList[c][t].begin(), b.pieceList[c][t].begin() + b.pieceCount[c][t]);
      std::sort(list.begin(), list.end());
    }
  s.pieceCount = b.pieceCount;
  s.totalPieces = b.totalPieces;
  // listIndex is left out on purpose: it follows the list order, which may differ after unmake.
  for (int q = 0; q < 64; ++q) {
    s.squareType[q] = b.squareContent[q].pieceType;
    s.squareColor[q] = b.squareContent[q].pieceColor;
  }
  s.colorToMove = b.colorToMove;
  s.enemyColor = b.enemyColor;
  s.canCastleShort = b.canCastleShort;
  s.canCastleLong = b.canCastleLong;
  s.hasCastled = b.hasCastled;
  s.epSquare = b.epSquare;
  s.halfMoveNr = b.halfMoveNr;
  s.fiftyMoveNr = b.fiftyMoveNr;
  s.capturedSquare = b.capturedSquare;
  s.capturedType = b.capturedType;
  s.lastPawnMovePly = b.lastPawnMovePly;
  s.moveHistory = b.moveHistory;
  s.stateStack = b.stateStack;
  s.material = b.material;
  s.pstScore = b.pstScore;
  return s;
}

// The fields that must agree with each other, whatever the list order.
inline ::testing::AssertionResult Consistent(const gorvel::Board& b) {
  // Recomputes everything from the piece lists and then compares it with the bitboards, counts and
  // sums the board updates move by move. The first disagreement is returned with its place.
  const gorvel::PieceTables tables;
  gorvel::u64 all = 0;
  for (int c = 0; c < 2; ++c) {
    gorvel::u64 colour = 0;
    int total = 0, material = 0, pst = 0;
    for (int t = 0; t < 6; ++t) {
      gorvel::u64 bits = 0;
      for (int i = 0; i < gorvel::Board::kListCapacity; ++i) {
        const int q = b.pieceList[c][t][i];
        // This test comes before the square is used as an index, because a free slot holds -1.
        if (i >= b.pieceCount[c][t]) {
          if (q != -1) return ::testing::AssertionFailure() << "free list slot holds " << q;
          continue;
        }
        // A square stores one list index, so a square listed twice fails on at least one of its
        // entries.
        const auto& info = b.squareContent[q];
        if (info.pieceType != t || info.pieceColor != c || info.listIndex != i)
          return ::testing::AssertionFailure() << "square " << q << " disagrees with its list entry";
        bits |= gorvel::BitBoard::Identity[q];
        material += tables.pieceValue[t];
        pst += tables.pst[c][t][q];
      }
      // Equality also catches a bit that is set without a list entry.
      if (bits != b.pieceBB[c][t]) return ::testing::AssertionFailure() << "pieceBB " << c << " " << t;
      colour |= bits;
      total += b.pieceCount[c][t];
    }
    if (colour != b.colorPieces[c]) return ::testing::AssertionFailure() << "colorPieces " << c;
    if (total != b.totalPieces[c]) return ::testing::AssertionFailure() << "totalPieces " << c;
    if (material != b.material[c] || pst != b.pstScore[c]) return ::testing::AssertionFailure() << "sums " << c;
    all |= colour;
  }
  if (all != b.allPieces) return ::testing::AssertionFailure() << "allPieces";
  // Listed squares were checked above, so this finds content left behind on a square that no list
  // names.
  for (int q = 0; q < 64; ++q)
    if ((b.squareContent[q].pieceType != -1) != ((all >> q) & 1))
      return ::testing::AssertionFailure() << "square " << q << " content";
  return ::testing::AssertionSuccess();
}

// Generated moves that MakeMove accepts, in generation order.
inline std::vector<gorvel::Move> LegalMoves(gorvel::Board& b) {
  gorvel::MoveList list;
  b.moveGenerator->GenerateMoves(list);
  std::vector<gorvel::Move> legal;
  for (const gorvel::Move& m : list) {
    // MakeMove returns false for a move that leaves the position illegal, but the move is on the
    // board even then. UnMakeMove must therefore follow in both cases, or the next move would
    // start from the wrong position.
    if (b.MakeMove(m)) legal.push_back(m);
    b.UnMakeMove(m);
  }
  return legal;
}

inline std::vector<std::string> Texts(const std::vector<gorvel::Move>& moves) {
  std::vector<std::string> texts;
  for (const auto& m : moves) texts.push_back(gorvel::MoveText(m));
  return texts;
}

// "e4" gives 4 + 8 * 3 = 28. The name must be a letter a to h and a digit 1 to 8; nothing checks
// it.
constexpr int Sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// FEN_To_Board returns an error text, empty on success. A failed ASSERT leaves only this helper,
// so the calling test runs on unless it checks for a fatal failure itself.
inline void SetUp(gorvel::Board& b, const std::string& fen) { ASSERT_EQ(b.FEN_To_Board(fen), "") << fen; }

// Plays coordinate moves; fails the test at the first one that is not legal.
inline void Play(gorvel::Board& b, const std::vector<const char*>& moves) {
  for (const char* text : moves) {
    // Text that matches no move comes back with type NoMoveKind and must not reach MakeMove. The
    // moves stay on the board, so each is looked up in the position the earlier ones made.
    const gorvel::Move m = b.FindMoveOnBoard(text);
    ASSERT_NE(m.moveType, gorvel::NoMoveKind) << text;
    ASSERT_TRUE(b.MakeMove(m)) << text;
  }
}

}  // namespace gorveltest
