// A move of engine 3 and its kinds.
#pragma once

#include <array>

namespace gorvel {

// moveType kinds besides 0-5 (a plain move of that piece type).
constexpr int CastleLong = 11;
constexpr int CastleShort = 12;
constexpr int PawnDoubleStep = 13;
constexpr int EnPassant = 14;
constexpr int PromoteQueen = 15;  // 16 rook, 17 bishop, 18 knight: type = kind - 14
constexpr int PromoteKnight = 18;
constexpr int NullMoveKind = 19;
constexpr int NoMoveKind = 20;

// captureInfo of a move that captures nothing; en passant is pawn x pawn.
constexpr int NoCapture = 63;
constexpr int EnPassantCapture = 45;

struct Move {
  int fromSquare = 0;
  int toSquare = 0;
  int moveType = NoMoveKind;
  int captureInfo = 0;
  int seeScore = 0;

  bool operator==(const Move&) const = default;
};

struct MoveDo {
  static constexpr Move NoMove{0, 0, NoMoveKind, 0, 0};
  static constexpr Move NullMove{0, 0, NullMoveKind, NoCapture, 0};
};

// A generation call fills one of these; fixed size, so no ply allocates.
struct MoveList {
  // More than any position with at most 16 pieces a side can generate.
  static constexpr int kCapacity = 512;
  std::array<Move, kCapacity> moves;
  int count = 0;

  void Clear() { count = 0; }
  void Add(const Move& move) { moves[count++] = move; }
  const Move& operator[](int i) const { return moves[i]; }
  Move& operator[](int i) { return moves[i]; }
  const Move* begin() const { return moves.data(); }
  const Move* end() const { return moves.data() + count; }
};

}  // namespace gorvel
