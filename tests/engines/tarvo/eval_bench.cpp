// Engine 2's static evaluation and exchange evaluation.
//   TarvoEvalWarm: evaluations per second with the material and pawn
//     caches holding every position;
//   TarvoEvalCold: the same with both cache entries of each position
//     emptied before it is evaluated, so both analyses run;
//   TarvoSee: exchange evaluations per second over every capture of the
//     positions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/engines/search_bench_positions.h"
#include "tests/engines/tarvo/tarvo_knowledge_util.h"

namespace {

using tarvo::i64;
using tarvo_test::QuietEngine;

std::vector<tarvo::board_t> Boards(QuietEngine& q) {
  std::vector<tarvo::board_t> boards;
  for (const std::string& fen : benchpositions::kPositions) boards.push_back(q.Set(fen));
  return boards;
}

void TarvoEvalWarm(benchmark::State& state) {
  QuietEngine q;
  const std::vector<tarvo::board_t> boards = Boards(q);
  for (const auto& board : boards) benchmark::DoNotOptimize(q.engine.evalpos(board));
  for (auto _ : state) {
    for (const auto& board : boards) benchmark::DoNotOptimize(q.engine.evalpos(board));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<i64>(boards.size()));
}
BENCHMARK(TarvoEvalWarm);

void TarvoEvalCold(benchmark::State& state) {
  QuietEngine q;
  const std::vector<tarvo::board_t> boards = Boards(q);
  tarvo::TarvoChess& t = q.engine;
  for (auto _ : state) {
    for (const auto& board : boards) {
      t.material.table[board.material_key & static_cast<tarvo::u64>(t.material.mask)].lock = 0;
      t.pawn.table[board.pawn_key & static_cast<tarvo::u64>(t.pawn.mask)].lock = 0;
      benchmark::DoNotOptimize(t.evalpos(board));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<i64>(boards.size()));
}
BENCHMARK(TarvoEvalCold);

void TarvoSee(benchmark::State& state) {
  QuietEngine q;
  std::vector<tarvo::board_t> boards = Boards(q);
  struct Capture {
    const tarvo::board_t* board;
    i64 move;
  };
  std::vector<Capture> captures;
  for (auto& board : boards) {
    tarvo::list_t list;
    q.engine.gen_moves(list, board);
    for (i64 i = 0; i < list.size; ++i) {
      if (q.engine.move_is_capture(list.move[i], board)) captures.push_back({&board, list.move[i]});
    }
  }
  for (auto _ : state) {
    for (const Capture& c : captures) benchmark::DoNotOptimize(q.engine.see_move(c.move, *c.board));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<i64>(captures.size()));
  state.counters["captures"] = static_cast<double>(captures.size());
}
BENCHMARK(TarvoSee);

}  // namespace
