// Move path counts of engine 3's board, through MakeMove and UnMakeMove.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engines/gorvel/gorvelchess/board.h"

namespace gorvel {

// Leaf count of all legal move paths of `depth` plies; the board is left as
// it was. A raised `stop` ends the count early (the result is then partial).
std::int64_t Perft(Board& board, int depth, const std::atomic<bool>* stop = nullptr);

// Perft of each legal root move in generation order, reported as it is
// finished; stops between root moves when `stop` is raised.
void PerftDivide(Board& board, int depth, const std::function<void(const Move&, std::int64_t)>& report,
                 const std::atomic<bool>* stop = nullptr);

// Coordinate text of a move: "e2e4", with a fifth letter for promotions.
std::string MoveText(const Move& move);

}  // namespace gorvel
