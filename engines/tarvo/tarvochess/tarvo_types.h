// Records, constants and pure square/piece/move helpers of the Tarvo engine:
// a 16 x 16 board with a four-cell margin (a1 = 68, h8 = 187), piece codes as
// bit sets, moves packed into 16 bits. Tables that are built at run time live
// in the TarvoChess object; only constant lists are here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engines/common/unsigned_index.h"

namespace tarvo {

using i64 = std::int64_t;
using u64 = std::uint64_t;
using chess::U;

// ---- colours ----------------------------------------------------------------
inline constexpr i64 White = 0;
inline constexpr i64 Black = 1;
inline constexpr i64 ColourNone = -1;

constexpr i64 COLOUR_OPP(i64 c) { return c ^ 1; }
constexpr i64 COLOUR_FLAG(i64 c) { return c + 1; }
constexpr bool COLOUR_IS_WHITE(i64 c) { return c == White; }
constexpr bool COLOUR_IS(i64 piece, i64 c) { return (piece & (c + 1)) != 0; }

// ---- piece codes --------------------------------------------------------------
inline constexpr i64 Empty = 0;
inline constexpr i64 Edge = 16;  // margin: stops sliders, has no colour bit

inline constexpr i64 WhiteFlag = 1, BlackFlag = 2;
inline constexpr i64 WhitePawnFlag = 4, BlackPawnFlag = 8;
inline constexpr i64 KnightFlag = 16, BishopFlag = 32, RookFlag = 64, KingFlag = 128;
inline constexpr i64 QueenFlags = BishopFlag | RookFlag;

inline constexpr i64 WP = 5, BP = 10;
inline constexpr i64 WN = 17, BN = 18;
inline constexpr i64 WB = 33, BB = 34;
inline constexpr i64 WR = 65, BR = 66;
inline constexpr i64 WQ = 97, BQ = 98;
inline constexpr i64 WK = 129, BK = 130;

inline constexpr std::array<i64, 12> piece_from_12 = {WP, BP, WN, BN, WB, BB, WR, BR, WQ, BQ, WK, BK};
// Piece indexes (piece_to_12) of White's men; Black's man of each kind is
// the next index, so kind + colour picks either.
inline constexpr i64 Pawn12 = 0, Knight12 = 2, Bishop12 = 4, Rook12 = 6, Queen12 = 8, King12 = 10;
inline constexpr const char* piece_12_letters = "PpNnBbRrQqKk";
inline constexpr std::array<i64, 2> pawn_make = {WP, BP};
inline constexpr std::array<i64, 2> pawn_move_inc = {16, -16};

constexpr bool PIECE_IS_PAWN(i64 p) { return (p & 12) != 0; }
constexpr bool PIECE_IS_KNIGHT(i64 p) { return (p & KnightFlag) != 0; }
constexpr bool PIECE_IS_BISHOP(i64 p) { return (p & QueenFlags) == BishopFlag; }
constexpr bool PIECE_IS_ROOK(i64 p) { return (p & QueenFlags) == RookFlag; }
constexpr bool PIECE_IS_QUEEN(i64 p) { return (p & QueenFlags) == QueenFlags; }
constexpr bool PIECE_IS_KING(i64 p) { return (p & KingFlag) != 0; }
constexpr bool PIECE_IS_SLIDER(i64 p) { return (p & QueenFlags) != 0; }
constexpr bool FLAG_IS(i64 p, i64 flags) { return (p & flags) != 0; }

// ---- squares ------------------------------------------------------------------
inline constexpr i64 SquareNb = 256;

constexpr i64 SQUARE_MAKE(i64 file16, i64 rank16) { return file16 + 16 * rank16; }
constexpr i64 SQUARE_FILE(i64 square) { return square & 15; }
constexpr i64 SQUARE_RANK(i64 square) { return square >> 4; }
constexpr i64 SQUARE_EP_DUAL(i64 square) { return square ^ 16; }
// file16 of the a- and h-files, rank16 of ranks 1 and 8.
inline constexpr i64 FileA = 4, FileH = 11;
inline constexpr i64 Rank1 = 4, Rank8 = 11;
constexpr bool SQUARE_IS_OK(i64 square) { return ((square - 68) & ~0x77) == 0; }
// Rank as seen from colour's side: 5 is a pawn's start, 10 the rank before
// promotion.
constexpr i64 PAWN_RANK(i64 square, i64 colour) { return SQUARE_RANK(square) ^ (colour == White ? 0 : 15); }
// Colour of a square on the chessboard: equal for squares a bishop can join.
constexpr i64 SQUARE_COLOUR(i64 square) { return (SQUARE_FILE(square) + SQUARE_RANK(square)) & 1; }

constexpr i64 square_make(i64 file, i64 rank) { return file + 8 * rank; }
constexpr i64 square_file(i64 sq64) { return sq64 % 8; }
constexpr i64 square_rank(i64 sq64) { return sq64 / 8; }
constexpr i64 square_opp(i64 sq64) { return sq64 ^ 56; }
constexpr char file_to_char(i64 file16) { return static_cast<char>(file16 + 93); }
constexpr char rank_to_char(i64 rank16) { return static_cast<char>(rank16 + 45); }
constexpr i64 file_from_char(char c) { return c - 93; }
constexpr i64 rank_from_char(char c) { return c - 45; }

inline constexpr std::array<i64, 64> square_from_64 = [] {
  std::array<i64, 64> t{};
  for (i64 i = 0; i < 64; ++i) t[static_cast<std::size_t>(i)] = SQUARE_MAKE(i % 8 + 4, i / 8 + 4);
  return t;
}();

// Named squares of the castling and promotion rules.
inline constexpr i64 A1 = 68, B1 = 69, C1 = 70, D1 = 71, E1 = 72, F1 = 73, G1 = 74, H1 = 75;
inline constexpr i64 A8 = 180, B8 = 181, C8 = 182, D8 = 183, E8 = 184, F8 = 185, G8 = 186, H8 = 187;

// ---- castling rights ------------------------------------------------------------
inline constexpr i64 FlagsWhiteKingCastle = 1;
inline constexpr i64 FlagsWhiteQueenCastle = 2;
inline constexpr i64 FlagsBlackKingCastle = 4;
inline constexpr i64 FlagsBlackQueenCastle = 8;

// ---- moves ------------------------------------------------------------------------
// bits 0-5 destination (64-index), 6-11 origin, 12-13 promotion kind
// (knight, bishop, rook, queen), 14-15 kind.
inline constexpr i64 MoveNone = 0;
inline constexpr i64 MoveNull = 11;  // search only; never in a list
inline constexpr i64 MoveNormal = 0 << 14;
inline constexpr i64 MoveCastle = 1 << 14;
inline constexpr i64 MovePromote = 2 << 14;
inline constexpr i64 MoveEnPassant = 3 << 14;
inline constexpr i64 MoveFlags = 3 << 14;
inline constexpr i64 MovePromoteKnight = MovePromote | (0 << 12);
inline constexpr i64 MovePromoteBishop = MovePromote | (1 << 12);
inline constexpr i64 MovePromoteRook = MovePromote | (2 << 12);
inline constexpr i64 MovePromoteQueen = MovePromote | (3 << 12);
inline constexpr std::array<i64, 4> promote_piece = {KnightFlag, BishopFlag, RookFlag, QueenFlags};

constexpr i64 MOVE_FROM(i64 move) { return square_from_64[static_cast<std::size_t>((move >> 6) & 63)]; }
constexpr i64 MOVE_TO(i64 move) { return square_from_64[static_cast<std::size_t>(move & 63)]; }
constexpr i64 MOVE_KIND(i64 move) { return move & MoveFlags; }
constexpr bool MOVE_IS_CASTLE(i64 move) { return MOVE_KIND(move) == MoveCastle; }
constexpr bool MOVE_IS_PROMOTE(i64 move) { return MOVE_KIND(move) == MovePromote; }
constexpr bool MOVE_IS_EN_PASSANT(i64 move) { return MOVE_KIND(move) == MoveEnPassant; }
constexpr bool MOVE_IS_SPECIAL(i64 move) { return MOVE_KIND(move) != MoveNormal; }
// Promotion piece code with the colour of the side that reaches rank 8 or 1.
constexpr i64 move_promote(i64 move) {
  const i64 to = MOVE_TO(move);
  return promote_piece[static_cast<std::size_t>((move >> 12) & 3)] | (SQUARE_RANK(to) == 11 ? WhiteFlag : BlackFlag);
}
constexpr bool move_is_under_promote(i64 move) {
  return MOVE_IS_PROMOTE(move) && (move & MovePromoteQueen) != MovePromoteQueen;
}

// Every legal or pseudo-legal position within the board's limits (16 men a
// side, one king) yields at most 15 x 27 + 8 + 4 moves.
inline constexpr i64 ListSize = 420;

// Entries from `size` on are left unset: a list is made at every node.
struct list_t {
  i64 size = 0;
  std::array<i64, ListSize> move;
  std::array<i64, ListSize> value;
};

inline void LIST_ADD(list_t& list, i64 move) {
  list.move[static_cast<std::size_t>(list.size)] = move;
  list.value[static_cast<std::size_t>(list.size++)] = 0;
}
inline void LIST_CLEAR(list_t& list) { list.size = 0; }

inline constexpr i64 KeyStackSize = 4096;
// Repetitions are looked for within the last 100 plies at most (a longer
// run without a capture or pawn move is a draw by itself), so a board needs
// no more of its game's keys than that.
inline constexpr i64 KeyHistoryMax = 100;

struct board_t {
  std::array<i64, 256> square{};
  std::array<i64, 256> list_pos{};
  std::array<std::array<i64, 17>, 2> piece_list{};
  std::array<i64, 2> piece_count{};
  // 16 men a side may all be pawns in a set-up position; games hold 8.
  std::array<std::array<i64, 17>, 2> pawn_list{};
  std::array<i64, 2> pawn_count{};
  i64 total_count = 0;
  std::array<i64, 12> kind_count{};
  std::array<std::array<i64, 16>, 2> pawn_file{};
  i64 turn = ColourNone;
  i64 castle_flags = 0;
  i64 ep_square = 0;
  i64 ply_count = 0;
  i64 stack_size = 0;
  i64 cap_square = 0;
  i64 opening = 0;
  i64 endgame = 0;
  u64 key = 0;
  u64 pawn_key = 0;
  u64 material_key = 0;
  std::array<u64, KeyStackSize> key_stack{};
  i64 move_number = 0;

  friend bool operator==(const board_t&, const board_t&) = default;
};

struct undo_t {
  bool capture = false;
  i64 capture_square = 0;
  i64 capture_piece = 0;
  i64 capture_pos = 0;
  i64 pawn_pos = 0;
  i64 turn = 0;
  i64 castle_flags = 0;
  i64 ep_square = 0;
  i64 ply_count = 0;
  i64 cap_square = 0;
  i64 opening = 0;
  i64 endgame = 0;
  u64 key = 0;
  u64 pawn_key = 0;
  u64 material_key = 0;
};

// Checkers of the side to move; for a slider the unit step from the king
// towards it, 0 for a pawn or knight. Terminated by square 0, step 0.
struct attack_t {
  i64 count = 0;
  std::array<i64, 5> square{};
  std::array<i64, 5> step{};
};

struct opt_t_def {
  std::string name;
  std::string value;
};

inline constexpr i64 OptionNb = 21;  // the last entry has an empty name

}  // namespace tarvo
