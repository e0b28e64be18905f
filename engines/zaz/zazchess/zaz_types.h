// Records and constant tables of the ZAZ engine (0x88 board, piece tables,
// move stack). All integers are 64-bit; records are plain values, so a copy
// of a record is a field-by-field copy.
#pragma once

#include <array>
#include <cstdint>

#include "engines/common/unsigned_index.h"

namespace zaz {

using i64 = std::int64_t;
using chess::U;

// Hard bound of the search depth; MLINE, killers and the per-ply tables are
// sized by it so that the hot paths use fixed arrays.
inline constexpr i64 MAXPLY = 64;

enum : i64 { EMPTY = 0, KING = 1, QUEEN = 2, ROOK = 3, BISHOP = 4, KNIGHT = 5, PAWN = 6 };
enum : i64 { WHITE = 0, BLACK = 1 };

inline constexpr std::array<i64, 7> pieceValue = {0, 4096, 2304, 1216, 768, 768, 256};
inline constexpr std::array<i64, 7> pieceBit = {0, 1, 2, 4, 8, 16, 32};
inline constexpr std::array<i64, 8> directions = {1, -1, 16, -16, 17, -17, 15, -15};
inline constexpr std::array<i64, 8> knightSteps = {14, -14, 18, -18, 31, -31, 33, -33};
inline constexpr std::array<i64, 2> pawnStep = {16, -16};

inline constexpr bool OnBoard(i64 square) { return square >= 0 && square < 120 && (square & 0x88) == 0; }

struct BOARDTYPE {
  i64 piece = 0;
  i64 color = 0;
  i64 index = 0;
};

struct PIECETAB {
  i64 isquare = 0;
  i64 ipiece = 0;
};

struct MOVETYPE {
  i64 tosquare = 0;
  i64 fromsquare = 0;
  bool special = false;
  i64 movpiece = 0;  // 0 marks an absent move
  i64 captured = 0;
};

struct CASTTYPE {
  i64 rookto = 0;
  i64 rookfrom = 0;
};

struct CSTPE {
  i64 kingto = 0;
  i64 kingfrom = 0;
};

struct ATTACKTABTYPE {
  i64 attackers = 0;
  i64 step = 0;
};

struct PAWNBITTYPE {
  i64 one = 0;
  i64 dob = 0;
};

struct INFTYPE {
  bool onMainLine = false;
  i64 staticValue = 0;
  i64 evaluation = 0;
};

// Indexed by ply from 1; plyLimit + 2 entries are used.
struct MLINE {
  std::array<MOVETYPE, MAXPLY + 2> a{};
};

struct SEARCHTYPE {
  MLINE line;
  bool capturesOnly = false;
  i64 bestValue = 0;
  i64 childDepth = 0;
  INFTYPE childInfo;
  bool narrowWindow = false;
  i64 genPhase = 0;
};

struct PARAMTYPE {
  i64 alpha = 0;
  i64 beta = 0;
  i64 depthLeft = 0;
  INFTYPE* info = nullptr;
  MLINE* bestLine = nullptr;
  SEARCHTYPE* state = nullptr;
};

struct TIMERTYPE {
  i64 startTime = 0;  // microseconds of the injected wall clock
  i64 elapsed = 0;
};

}  // namespace zaz
