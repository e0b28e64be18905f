/*
 * Chooses a move by iterative deepening: FindBestMove calls AlphaBeta with a growing depth, and
 * AlphaBeta hands over to QSearch, which tries captures and queen promotions, once the depth is
 * used up. Scores are seen from the side to move and change sign at each ply. Both searches score
 * a ply's moves once and then draw them one at a time with FindBestMoveNr. Board, ply and the
 * tables indexed by ply are shared by the whole recursion, so a move must be unmade and ply put
 * back before they are used again. Once abort is raised, returned values are meaningless and get
 * dropped.
 */
#include "engines/gorvel/gorvelchess/search_move.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <iostream>

#include "engines/common/root_window.h"
#include "engines/common/square_name.h"
#include "engines/common/unsigned_index.h"
#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/evaluator.h"
#include "engines/gorvel/gorvelchess/move_generator.h"

namespace gorvel {

namespace {

using chess::U;

constexpr i64 kMicros = 1000000;
// The clock and the stop request are looked at on every 10000th node, so a stop takes effect with
// that delay.
constexpr i64 kTimeCheckNodes = 9999;
constexpr i64 kQuiet = 63;
// Below any score the two scoring methods give, so a picked move cannot be picked again while
// others remain.
constexpr i64 kPicked = INT32_MIN;

// Leaves out captureInfo and seeScore, which is enough to find a move of the last line again in a
// freshly generated list.
bool SameSquaresAndKind(const Move& a, const Move& b) {
  return a.fromSquare == b.fromSquare && a.toSquare == b.toSquare && a.moveType == b.moveType;
}

bool SameMove(const Move& a, const Move& b) { return SameSquaresAndKind(a, b) && a.captureInfo == b.captureInfo; }

// A cleared killer or line slot: from 0, to 0, kind 0.
constexpr Move kEmptySlot{0, 0, 0, 0, 0};

i64 SystemMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The tables hold one ply more than kMaxPly because AlphaBeta reads the line of ply + 1; the ply
// limits in AlphaBeta and QSearch keep the indices inside.
SearchMove::SearchMove()
    : maxDepth(defaultMaxDepth),
      maxQDepth(defaultMaxDepth),
      thinkSeconds(defaultThinkSeconds),
      maxThinkSeconds(defaultThinkSeconds),
      clock(SystemMicros),
      logPrint([](const std::string& line) { std::cout << line << std::endl; }),
      moveLists(U(kMaxPly + 1)),
      moveCounts(U(kMaxPly + 1)),
      moveScores(U(kMaxPly + 1)),
      pvTable(U(kMaxPly + 1)),
      pvLength(U(kMaxPly + 1)),
      killer1(U(2 * kMaxPly)),
      killer2(U(2 * kMaxPly)),
      history(2 * 64 * 64) {
  for (auto& line : pvTable) line.fill(kEmptySlot);
}

void SearchMove::ClearKillerMoves() {
  std::fill(killer1.begin(), killer1.end(), kEmptySlot);
  std::fill(killer2.begin(), killer2.end(), kEmptySlot);
}

void SearchMove::ClearHistory() {
  std::fill(history.begin(), history.end(), 0);
  historyMax = {0, 0};
}

// Each side owns 4096 consecutive entries (64 x 64). The maximum is shifted along with them, so it
// stays an upper bound for its side.
void SearchMove::ScaleDownHistory(i64 side, i64 shift) {
  for (i64 i = side * 4096; i < (side + 1) * 4096; ++i) history[U(i)] >>= shift;
  historyMax[U(side)] >>= shift;
}

void SearchMove::StartThinkingTimer() {
  startTime = Now();
  deadline = startTime + thinkSeconds * kMicros;
  thinking = true;
}

// Whole seconds, cut towards zero: with 0.9 s to go this is 0, which IsSearchTimeFinished takes as
// out of time.
i64 SearchMove::NrSecondsLeft() const { return (deadline - Now()) / kMicros; }

bool SearchMove::IsSearchTimeFinished() {
  if (stopRequest != nullptr && stopRequest->load(std::memory_order_relaxed)) return true;
  if (moveTimeMicros > 0 && Now() - startTime >= moveTimeMicros) return true;
  if (NrSecondsLeft() > 0) return false;
  // The one extension is granted only when the iteration has reached its fourth root move or
  // later. With thinkSeconds 5 and maxThinkSeconds 10 the new deadline is min(10, 15) = 10 s after
  // the start, not after now.
  if (extended || rootMoveIndex < 3) return true;
  extended = true;
  deadline = startTime + std::min(maxThinkSeconds, 3 * thinkSeconds) * kMicros;
  return Now() >= deadline;
}

bool SearchMove::TimeCheck(bool report) {
  // The node limit waits for the second iteration, so it cannot leave the search without the line
  // of depth 1.
  if (nodeLimit > 0 && iterationDepth > 1 && nodes + qNodes >= nodeLimit) abort = true;
  if (++timeCheckCounter > kTimeCheckNodes) {
    timeCheckCounter = 0;
    abort = IsSearchTimeFinished();
    if (report && Now() - lastReport >= 2 * kMicros) {
      progressNodes = nodes + qNodes;
      progressSeconds = (Now() - startTime) / kMicros;
      lastReport = Now();
    }
  }
  return abort;
}

void SearchMove::FindBestMove() {
  if (bitOpsOk != nullptr && !*bitOpsOk) {
    logPrint("Error! Chess moves wrong. Seems it is 32-bit javascript.");
    return;
  }
  thinking = false;
  StartThinkingTimer();
  abort = false;
  extended = false;
  nodes = qNodes = timeCheckCounter = 0;
  lastReport = Now();
  rootColor = board->colorToMove;
  lastPV.clear();
  if (rootWindow > 0) {
    // Drawn once per search, so a root move keeps the same bonus through all iterations.
    windowSalt = static_cast<std::uint64_t>(windowRnd.Next(INT32_MAX)) << 31 ^
                 static_cast<std::uint64_t>(windowRnd.Next(INT32_MAX));
  }
  ClearKillerMoves();
  // Old history is divided by 16 rather than cleared: it still orders moves, but new cutoffs soon
  // outweigh it.
  ScaleDownHistory(0, 4);
  ScaleDownHistory(1, 4);

  bool stored = false;
  for (i64 d = 1; d <= maxDepth; ++d) {
    const i64 iterationStart = Now();
    iterationDepth = d;
    nullDepth = 0;
    ply = 0;
    rootMoveIndex = -1;
    followPV = true;
    rootLineBonus = 0;
    // The bonus only chose the move: the score is the move's own.
    i64 s = AlphaBeta(d, -kInfinity, kInfinity, false, true) - rootLineBonus;
    // From here s is no longer relative to the mover: it is negated when side 1 is to move. The
    // iteration report turns it back.
    if (board->colorToMove == 1) s = -s;
    // Must come before lastPV and bestScore are written, so that an unfinished iteration leaves
    // the previous one's result in place.
    if (abort) break;
    lastPV.assign(pvTable[0].begin(), pvTable[0].begin() + pvLength[0]);
    bestScore = s;
    StoreCurrentThinking(s);
    depthReached = d;
    elapsedSeconds = (Now() - startTime) / kMicros;
    if (d > 3) {
      results.pvText = bestmovesString();
      stored = true;
    }
    if (onIteration) {
      onIteration(IterationReport{d, board->colorToMove == 1 ? -s : s, nodes + qNodes, Now() - startTime,
                                  bestmovesString(), lastPV});
    }
    const i64 iterationSeconds = (Now() - iterationStart) / kMicros;
    if (std::abs(s) >= kMateBound) break;
    if (fixedMoveTime) continue;
    // A score of exactly 0 is a recognised draw. Otherwise three times the last iteration must
    // still fit: one of 2.9 s counts as 2 and needs 6 s left.
    if (s == 0 || extended || NrSecondsLeft() < 3 * iterationSeconds) break;
    // A millisecond limit: an iteration that would not finish is not begun.
    if (moveTimeMicros > 0 && 2 * (Now() - startTime) >= moveTimeMicros) break;
  }
  if (!stored) results.pvText = bestmovesString();
  thinking = false;
}

i64 SearchMove::AlphaBeta(i64 depth, i64 alpha, i64 beta, bool allowNull, bool allowReduction) {
  if (TimeCheck(true)) return 0;
  ++nodes;
  // Cleared ahead of the early returns below, so the parent never copies a line left by a sibling.
  pvLength[U(ply)] = 0;
  // The root is exempt, because a move is wanted even in a drawn position.
  if (ply > 0 && board->IsPracticallyDrawn()) return 0;
  // Only a deep command-line search can get here; the game's depth never does.
  if (ply >= kMaxPly - 4) return evaluator->GetEvaluation();

  const bool inCheck = board->IsInCheck();
  // Done before the depth test: a side in check at depth 0 gets a full ply of replies instead of
  // QSearch, which could not see a mate.
  if (inCheck) ++depth;
  if (depth < 1) return QSearch(maxQDepth, alpha, beta);

  // If passing still reaches beta, a real move is assumed to do so too. That fails when only king
  // and pawns are left, hence HasZugZwang. The pass is searched 3 plies shallower up to depth 6
  // and 4 beyond, and the reply may not be another pass.
  if (allowNull && beta == alpha + 1 && depth > 1 && !inCheck && !board->HasZugZwang()) {
    board->MakeMove(MoveDo::NullMove);
    ++nullDepth;
    ++ply;
    const i64 v = -AlphaBeta(depth <= 6 ? depth - 3 : depth - 4, -beta, -beta + 1, false, allowReduction);
    --ply;
    --nullDepth;
    board->UnMakeMove(MoveDo::NullMove);
    if (v >= beta) return v;
  }

  // Marks a node whose quiet moves are unlikely to reach alpha. At depth 2 with alpha 200, an
  // evaluation of 60 gives 185 and prunes; 80 gives 205 and does not.
  const bool prune = (depth == 2 || depth == 3) && std::abs(alpha) <= 989999 && !inCheck &&
                     evaluator->GetEvaluation() + (depth == 2 ? 125 : 300) < alpha;

  MoveList& list = moveLists[U(ply)];
  moveGenerator->GenerateMoves(list);
  const i64 count = static_cast<i64>(list.count);
  moveCounts[U(ply)] = count;
  ScoreMoves(ply);
  i64 best = -10000000;
  bool searched = false;

  for (i64 i = 0; i < count; ++i) {
    if (abort) return 0;
    const Move m = list[static_cast<int>(FindBestMoveNr(ply))];
    if (!board->MakeMove(m)) {
      // MakeMove leaves an illegal move on the board, so it is taken back here as well.
      board->UnMakeMove(m);
      continue;
    }
    const bool givesCheck = board->IsInCheck();
    // At least one legal move must have been searched first; otherwise a node with every move
    // pruned would be reported as mate or stalemate below.
    if (prune && searched && !givesCheck && m.seeScore < 1 && m.moveType < 14) {
      board->UnMakeMove(m);
      continue;
    }
    if (ply == 0) rootMoveIndex = i;
    const bool atRoot = ply == 0;
    // A root move's bonus counts as part of its value: its subtree is
    // searched against the window moved down by it.
    const i64 bonus = atRoot ? RootBonus(m) : 0;
    // With alpha 20, beta 60 and bonus 5 the subtree is searched in 15 to 55; a value of 18 comes
    // back as 23 and beats alpha. The window has to be restored before v is compared.
    alpha -= bonus;
    beta -= bonus;
    ++ply;
    i64 v;
    if (i == 0) {
      v = -AlphaBeta(depth - 1, -beta, -alpha, true, allowReduction);
    } else if (allowReduction && i >= 4 && depth >= 3 && !inCheck && m.captureInfo == kQuiet && m.moveType <= 4 &&
               !atRoot && !givesCheck) {
      // Late quiet piece moves get one ply less and a window of width one; only a value above
      // alpha earns the full search.
      v = -AlphaBeta(depth - 2, -alpha - 1, -alpha, true, true);
      if (v > alpha) v = -AlphaBeta(depth - 1, -beta, -alpha, true, allowReduction);
    } else {
      // Later moves only have to be shown no better than alpha. If one lands inside the window it
      // is searched again, with w as the bound since v = -w has already been reached.
      const i64 w = AlphaBeta(depth - 1, -alpha - 1, -alpha, true, allowReduction);
      v = -w;
      if (v > alpha && v < beta) v = -AlphaBeta(depth - 1, -beta, w, true, allowReduction);
    }
    --ply;
    alpha += bonus;
    beta += bonus;
    v += bonus;
    board->UnMakeMove(m);
    if (abort) return 0;

    if (v > best) {
      best = v;
      if (v > alpha) {
        if (v >= beta) {
          StoreKillerAndHistory(m, depth);
          return v;
        }
        // Lines below a null move contain a pass and are not playable, so they are not recorded.
        if (nullDepth == 0) {
          auto& line = pvTable[U(ply)];
          const auto& next = pvTable[U(ply + 1)];
          const i64 length = std::min(pvLength[U(ply + 1)], kMaxLine - 1);
          line[0] = m;
          std::copy(next.begin(), next.begin() + length, line.begin() + 1);
          pvLength[U(ply)] = length + 1;
          if (atRoot) rootLineBonus = bonus;
        }
        alpha = v;
      }
    }
    searched = true;
  }
  if (searched) return best;
  // No legal move: mate or stalemate. Adding ply makes a later mate less bad for the loser: mated
  // at ply 5 scores 2 more than at ply 3.
  return inCheck ? ply - kMate : 0;
}

i64 SearchMove::RootBonus(const Move& move) const {
  const auto key = static_cast<std::uint64_t>(move.fromSquare | move.toSquare << 6 | move.moveType << 12);
  return chess::RootWindowBonus(windowSalt, key, rootWindow);
}

i64 SearchMove::QSearch(i64 qDepth, i64 alpha, i64 beta) {
  if (TimeCheck(false)) return 0;
  ++qNodes;
  if (board->IsPracticallyDrawn()) return 0;
  i64 e = evaluator->GetEvaluation();
  // At the depth limit the position stands as it is: answering beta would
  // call the last capture refuted whatever it won, so an exchange that ends
  // there (a trade, the recapture, the man it left undefended) looked even.
  if (qDepth == 0) return e;
  // The side to move may decline every capture, so the evaluation itself is a lower bound and can
  // already cut off.
  if (e >= beta) return e;
  if (ply >= kMaxPly - 1) return e;

  MoveList& list = moveLists[U(ply)];
  moveGenerator->GenerateQuiescenceMoves(list);
  const i64 count = static_cast<i64>(list.count);
  moveCounts[U(ply)] = count;
  if (count == 0) return e;
  ScoreQMoves(ply);

  i64 a = std::max(alpha, e);
  for (i64 i = 0; i < count; ++i) {
    const Move m = list[static_cast<int>(FindBestMoveNr(ply))];
    if (!board->MakeMove(m)) {
      board->UnMakeMove(m);
      continue;
    }
    ++ply;
    const i64 v = -QSearch(qDepth - 1, -beta, -a);
    --ply;
    board->UnMakeMove(m);
    if (abort) return 0;
    if (v > e) {
      if (v >= beta) return v;
      e = v;
      a = std::max(a, v);
    }
  }
  return e;
}

void SearchMove::ScoreMoves(i64 atPly) {
  const i64 c = board->colorToMove;
  const MoveList& list = moveLists[U(atPly)];
  const i64 count = moveCounts[U(atPly)];
  auto& scores = moveScores[U(atPly)];
  i64 hmax = 0;
  for (i64 i = 0; i < count; ++i)
    hmax = std::max(hmax, History(c, list[static_cast<int>(i)].fromSquare, list[static_cast<int>(i)].toSquare));
  // followPV survives only while each ply from the root finds its move of the previous iteration's
  // line; past the end or without a match it drops for the rest of the iteration.
  if (atPly >= static_cast<i64>(lastPV.size())) followPV = false;
  bool matched = false;
  for (i64 i = 0; i < count; ++i) {
    const Move& m = list[static_cast<int>(i)];
    i64 score = 0;
    if (followPV && !matched && SameSquaresAndKind(m, lastPV[U(atPly)])) {
      score += 536870912;
      matched = true;
    }
    if (m.captureInfo == kQuiet) {
      if (SameMove(m, killer1[U(atPly)])) {
        score += 2097152;
      } else if (SameMove(m, killer2[U(atPly)])) {
        score += 2097252;
      }
    } else if (m.seeScore > 0) {
      // The factor 16385 exceeds the history share's spread of 16384, so one point of exchange
      // value outweighs any history.
      score += 33554432 + 16385 * m.seeScore;
    } else if (m.seeScore == 0) {
      score += 16777216;
    } else {
      // A small loss stays ahead of ordinary quiet moves, a larger one falls behind: seeScore -100
      // gives 1048576 - 1638500 = -589924.
      score += 1048576 + 16385 * m.seeScore;
    }
    if (m.moveType == 15) score += 134217728;
    // Scales history to 16384 up to 32768 relative to the best move in this list; the test avoids
    // dividing by zero.
    if (hmax > 0) score += 16384 + (16384 * History(c, m.fromSquare, m.toSquare)) / hmax;
    const auto& pst = evaluator->pst[U(c)];
    i64 table = -1;
    if (m.moveType <= 4)
      table = m.moveType;
    else if (m.moveType == 5 || m.moveType == 13 || m.moveType == 14)
      table = 5;
    else if (m.moveType == 11 || m.moveType == 12)
      table = 0;
    if (table >= 0) score += pst[U(table)][U(m.toSquare)] - pst[U(table)][U(m.fromSquare)];
    scores[U(i)] = score;
  }
  if (!matched) followPV = false;
}

void SearchMove::ScoreQMoves(i64 atPly) {
  const MoveList& list = moveLists[U(atPly)];
  const i64 count = moveCounts[U(atPly)];
  auto& scores = moveScores[U(atPly)];
  for (i64 i = 0; i < count; ++i) {
    const Move& m = list[static_cast<int>(i)];
    i64 score = 0;
    if (m.moveType == 15) {
      score = 134217728;
    } else if (m.captureInfo != kQuiet) {
      score = m.seeScore > 0 ? 33554432 + m.seeScore : m.seeScore == 0 ? 16777216 : 1048576 + m.seeScore;
    }
    scores[U(i)] = score;
  }
}

i64 SearchMove::FindBestMoveNr(i64 atPly) {
  auto& scores = moveScores[U(atPly)];
  const i64 count = moveCounts[U(atPly)];
  i64 best = 0;
  for (i64 i = 1; i < count; ++i) {
    // Ties go to the later move: scores 5, 9, 9 are picked as index 2, 1, 0. Selecting on demand
    // spares sorting moves that a cutoff leaves untried.
    if (scores[U(i)] >= scores[U(best)]) best = i;
  }
  scores[U(best)] = kPicked;
  return best;
}

// Call it after the move is unmade and ply is restored, since both ply and colorToMove must be
// those of the mover.
void SearchMove::StoreKillerAndHistory(const Move& move, i64 depth) {
  if (move.captureInfo == kQuiet) {
    if (!SameMove(move, killer1[U(ply)])) {
      killer2[U(ply)] = killer1[U(ply)];
      killer1[U(ply)] = move;
    } else if (!SameMove(move, killer2[U(ply)])) {
      killer2[U(ply)] = move;
    }
  }
  const i64 c = board->colorToMove;
  i64& h = History(c, move.fromSquare, move.toSquare);
  // Deeper cutoffs weigh more: depth 5 adds 64, depth 6 adds 128.
  h += i64{1} << std::min<i64>(depth + 1, 40);
  if (h > historyMax[U(c)]) {
    historyMax[U(c)] = h;
    if (historyMax[U(c)] > 1073741824) ScaleDownHistory(c, 2);
  }
}

std::string SearchMove::bestmovesString() const {
  std::string text;
  // Slot 0 is read even when the line is empty; a cleared slot has equal squares and ends the loop
  // at once.
  const i64 length = std::max<i64>(pvLength[0], 1);
  for (i64 i = 0; i < length; ++i) {
    const Move& m = pvTable[0][U(i)];
    if (m.moveType == 20 || m.fromSquare == m.toSquare) break;
    text += chess::SquareName(m.fromSquare) + chess::SquareName(m.toSquare) + " ";
  }
  return text;
}

}  // namespace gorvel
