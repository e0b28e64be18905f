// Perft: legal move paths counted with the referee's own legality test
// (generate, perform, is the own king attacked).
#include <array>
#include <functional>
#include <string>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

// Generates into genList and copies the moves out, since deeper plies reuse
// the list.
i64 TakeMoves(ZAZ& z, std::array<MOVETYPE, 512>& moves) {
  z.InitMovGen();
  for (i64 i = 1; i <= z.genCount; ++i) moves[U(i - 1)] = z.genList[U(i)];
  return z.genCount;
}

}  // namespace

i64 ZAZ::Perft(i64 depth) {
  if (depth <= 0) return 1;
  if (depth > 1 && StopRequested()) return 0;
  std::array<MOVETYPE, 512> moves;
  const i64 n = TakeMoves(*this, moves);
  i64 nodes = 0;
  for (i64 i = 0; i < n; ++i) {
    const MOVETYPE& m = moves[U(i)];
    Perform(m, false);
    if (!KingAttacked()) {
      if (depth == 1) {
        nodes += 1;
      } else {
        std::swap(player, opponent);
        nodes += Perft(depth - 1);
        std::swap(player, opponent);
      }
    }
    Perform(m, true);
  }
  return nodes;
}

std::vector<std::pair<std::string, i64>> ZAZ::PerftDivide(i64 depth) {
  std::vector<std::pair<std::string, i64>> result;
  PerftDivide(depth, [&](const std::string& move, i64 nodes) { result.emplace_back(move, nodes); });
  return result;
}

bool ZAZ::PerftDivide(i64 depth, const std::function<void(const std::string& move, i64 nodes)>& rootMove) {
  if (depth <= 0) return true;
  std::array<MOVETYPE, 512> moves;
  const i64 n = TakeMoves(*this, moves);
  for (i64 i = 0; i < n; ++i) {
    const MOVETYPE& m = moves[U(i)];
    Perform(m, false);
    if (!KingAttacked()) {
      std::swap(player, opponent);
      const i64 nodes = Perft(depth - 1);
      std::swap(player, opponent);
      if (StopRequested()) {
        Perform(m, true);
        return false;
      }
      rootMove(MoveCoords(m), nodes);
    }
    Perform(m, true);
  }
  return true;
}

}  // namespace zaz
