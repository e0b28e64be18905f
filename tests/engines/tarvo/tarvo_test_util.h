// Helpers of the Tarvo tests: positions, board snapshots and random games.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/tarvo/tarvochess/tarvo_chess.h"

namespace tarvo_test {

using tarvo::board_t;
using tarvo::i64;
using tarvo::list_t;
using tarvo::TarvoChess;

inline constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Positions rich in castling, promotion, en passant and checks.
inline const std::vector<std::string> kGamePositions = {
    TarvoChess::StartFen,
    kKiwipete,
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "4k3/1P6/8/3pP3/8/8/6p1/4K2R w K d6 0 1",
};

inline board_t FromFen(TarvoChess& t, const std::string& fen) {
  board_t board;
  t.board_from_fen(board, fen);
  return board;
}

// The key stack above its size holds stale keys of taken-back moves; they
// are not part of the position.
inline board_t Snapshot(const board_t& board) {
  board_t copy = board;
  for (i64 i = copy.stack_size; i < tarvo::KeyStackSize; ++i) copy.key_stack[static_cast<std::size_t>(i)] = 0;
  return copy;
}

inline std::string Fen(const TarvoChess& t, const board_t& board) {
  std::string fen;
  t.board_to_fen(board, fen, true);
  return fen;
}

inline std::vector<i64> Moves(const list_t& list) { return {list.move.begin(), list.move.begin() + list.size}; }

inline std::vector<std::string> MoveTexts(const TarvoChess& t, const list_t& list) {
  std::vector<std::string> texts;
  for (i64 i = 0; i < list.size; ++i) texts.push_back(t.move_to_string(list.move[static_cast<std::size_t>(i)]));
  return texts;
}

// Calls visit(board) in every position of `games` random games of up to
// `plies` half-moves from each of kGamePositions; the board is restored.
template <typename Visit>
void ForRandomPositions(TarvoChess& t, int games, int plies, Visit visit) {
  std::mt19937 rng(20240611);
  for (const std::string& fen : kGamePositions) {
    for (int g = 0; g < games; ++g) {
      board_t board = FromFen(t, fen);
      for (int ply = 0; ply < plies; ++ply) {
        visit(board);
        list_t list;
        t.gen_legal_moves(list, board);
        if (list.size == 0) break;
        tarvo::undo_t undo;
        t.move_do(board, list.move[std::uniform_int_distribution<std::size_t>(0, list.size - 1)(rng)], undo);
      }
    }
  }
}

}  // namespace tarvo_test
