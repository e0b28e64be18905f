// Positions with their published perft counts, for every engine's tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace perft_suite {

struct Position {
  const char* name;
  const char* fen;
  // counts[d - 1] is the count at depth d.
  std::vector<std::int64_t> counts;
};

inline const std::vector<Position>& Positions() {
  static const std::vector<Position> positions = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281, 4865609}},
      {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862, 4085603}},
      {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624}},
      {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333}},
      {"position4_mirrored",
       "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
       {6, 264, 9467, 422333}},
      {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}},
      {"position6",
       "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
       {46, 2079, 89890, 3894594}},
  };
  return positions;
}

struct Case {
  const char* name;
  const char* fen;
  int depth;
  std::int64_t nodes;
};

// For test names in gtest's output.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " depth " << c.depth; }

// Every (position, depth) whose count is at most maxNodes: the deepest the
// caller can afford per case.
inline std::vector<Case> CasesUpTo(std::int64_t maxNodes) {
  std::vector<Case> cases;
  for (const Position& p : Positions()) {
    for (std::size_t d = 0; d < p.counts.size() && p.counts[d] <= maxNodes; ++d)
      cases.push_back({p.name, p.fen, static_cast<int>(d + 1), p.counts[d]});
  }
  return cases;
}

}  // namespace perft_suite
