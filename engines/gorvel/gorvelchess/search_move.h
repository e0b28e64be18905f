// Engine 3's search: iterative deepening over a principal-variation
// alpha-beta with check extension, null move, futility pruning at depths 2
// and 3, late-move reduction, capture quiescence, killers and history, and
// a wall-clock limit in whole seconds with one extension.
//
// The search makes and unmakes moves on the engine's one board and always
// leaves it as it found it, also when time runs out.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engines/gorvel/gorvelchess/gorvel_random.h"
#include "engines/gorvel/gorvelchess/move.h"

namespace gorvel {

using i64 = std::int64_t;

class Board;
class Evaluator;
class MoveGenerator;

struct SearchResults {
  std::string pvText;  // the root line as "e2e4 e7e5 " (each move and a space)
};

// What one completed iteration found, for the command-line front end.
struct IterationReport {
  i64 depth = 0;
  i64 score = 0;  // centipawns for the side to move at the root
  i64 nodes = 0;  // search and quiescence nodes
  i64 elapsedMicros = 0;
  std::string pv;          // as the game's answer: no promotion letters
  std::vector<Move> line;  // the same moves
};

class SearchMove {
 public:
  static constexpr i64 kMaxPly = 50;
  static constexpr i64 kMaxLine = 100;
  static constexpr i64 kMaxMoves = MoveList::kCapacity;  // scores per ply
  static constexpr i64 kInfinity = 1000000000;
  static constexpr i64 kMate = 1000000;
  static constexpr i64 kMateBound = 990001;

  // Settings the next search object takes over (the adapter sets them
  // before it builds the engine).
  static inline i64 defaultMaxDepth = 3;
  static inline i64 defaultThinkSeconds = 4;

  SearchMove();

  // ---- limits ----------------------------------------------------------
  i64 maxDepth;
  i64 maxQDepth;
  i64 thinkSeconds;
  i64 maxThinkSeconds;
  // Front-end additions the game never sets: a limit in microseconds from
  // the start (0: none), and a stop request polled with the clock.
  i64 moveTimeMicros = 0;
  // The whole of moveTimeMicros is to be used (a fixed time a move): only
  // the limit, a stop or a mate ends the deepening, never a draw score nor
  // an iteration that might not finish in time.
  bool fixedMoveTime = false;
  const std::atomic<bool>* stopRequest = nullptr;
  // Nodes after which a search stops (0: none); the first iteration completes.
  i64 nodeLimit = 0;
  // Called after every completed iteration when set.
  std::function<void(const IterationReport&)> onIteration;
  // A lower level's choice among the near-best root moves: every root move
  // gets a bonus of 0..rootWindow centipawns, fixed for one search and drawn
  // from the search's own generator. 0, the game's, adds nothing and draws
  // nothing.
  i64 rootWindow = 0;
  GorvelRandom windowRnd{54321};
  std::uint64_t windowSalt = 0;
  // The bonus of the root line's first move in the iteration in progress.
  i64 rootLineBonus = 0;
  i64 RootBonus(const Move& move) const;

  // Wall clock in microseconds; injected so that tests control time.
  std::function<i64()> clock;
  // The engine's console line printer.
  std::function<void(const std::string&)> logPrint;

  // ---- wiring -------------------------------------------------------------
  Board* board = nullptr;
  MoveGenerator* moveGenerator = nullptr;
  Evaluator* evaluator = nullptr;
  const bool* bitOpsOk = nullptr;  // the engine's self-test result

  // ---- state ----------------------------------------------------------------
  SearchResults results;
  std::vector<MoveList> moveLists;                     // per ply
  std::vector<i64> moveCounts;                         // per ply
  std::vector<std::array<i64, kMaxMoves>> moveScores;  // per ply
  std::vector<std::array<Move, kMaxLine>> pvTable;     // per ply
  std::vector<i64> pvLength;                           // per ply
  std::vector<Move> lastPV;
  bool followPV = false;
  std::vector<Move> killer1, killer2;  // per ply
  std::vector<i64> history;            // side × from × to
  std::array<i64, 2> historyMax{};
  i64 ply = 0;
  i64 iterationDepth = 0;  // depth of the iteration in progress
  i64 nullDepth = 0;
  i64 rootColor = 0;
  i64 rootMoveIndex = -1;
  i64 nodes = 0;
  i64 qNodes = 0;
  i64 timeCheckCounter = 0;
  bool abort = false;
  bool extended = false;
  bool thinking = false;
  i64 startTime = 0;
  i64 deadline = 0;
  i64 lastReport = 0;
  i64 bestScore = 0;
  i64 depthReached = 0;
  i64 elapsedSeconds = 0;
  // Progress fields, refreshed every two seconds during a search.
  i64 progressNodes = 0;
  i64 progressSeconds = 0;

  // ---- operations -------------------------------------------------------------
  void FindBestMove();
  void ClearKillerMoves();
  void ClearHistory();
  std::string bestmovesString() const;
  i64 NrSecondsLeft() const;
  bool IsSearchTimeFinished();
  void StartThinkingTimer();
  i64 AlphaBeta(i64 depth, i64 alpha, i64 beta, bool allowNull, bool allowReduction);
  i64 QSearch(i64 qDepth, i64 alpha, i64 beta);
  void ScoreMoves(i64 atPly);
  void ScoreQMoves(i64 atPly);
  i64 FindBestMoveNr(i64 atPly);
  void StoreKillerAndHistory(const Move& move, i64 depth);
  void ScaleDownHistory(i64 side, i64 shift);
  void StoreCurrentThinking(i64 score) { bestScore = score; }

  i64& History(i64 side, i64 from, i64 to) { return history[static_cast<std::size_t>((side * 64 + from) * 64 + to)]; }

 private:
  // The time checks every 10000 nodes; `report` refreshes the progress.
  bool TimeCheck(bool report);
  i64 Now() const { return clock(); }
};

}  // namespace gorvel
