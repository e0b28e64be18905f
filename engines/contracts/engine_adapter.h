// The contract that every engine adapter meets. Squares cross it as 0..63
// (square = file + 8 * rank, a1 = 0, h8 = 63); moves as coordinate text
// ("e2e4", "e7e8n" with the piece a pawn promotes to).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engines/contracts/engine_level.h"
#include "engines/contracts/search_progress.h"

class EngineAdapter {
 public:
  virtual ~EngineAdapter() = default;

  // "" when the side to move is the human's; "*" while the three-call
  // countdown runs. The call that ends it hands the search to a thread of
  // the adapter's own and answers the engine's move if it comes at once,
  // else "*" with thinkCnt left at 1 (the lamp lit) on every call until the
  // move is in; the call that finds it answers it and brings thinkCnt to 0.
  virtual std::string Calculate(bool humanWhite) = 0;
  // Ends a search that runs beside the game and drops its answer; returns
  // once the engine is idle, with thinkCnt 0, its board and record as before
  // the search. Nothing to do when no search runs.
  virtual void Stop() = 0;
  // The running search ends as soon as it can and answers with the best
  // move it has found (its clock runs out); nothing when none runs.
  virtual void Hurry() {}
  // The move has been played in the game; follow it and record it.
  // `promotion` is the piece a pawn became: 'q', 'r', 'b' or 'n', or 0 for
  // a move that promotes nothing (a pawn that reaches the last rank with 0
  // becomes a queen).
  virtual void MakeMove(std::int64_t from, std::int64_t to, char promotion = 0) = 0;
  // Back to the initial position with an empty record.
  virtual void NewGame() = 0;
  // A new game from the position of `fen`, with an empty record; an
  // opening book stays silent in it, since books know games from the
  // initial position only. "" or the reason the engine refuses the FEN,
  // its game then left as it was.
  virtual std::string NewGameFrom(const std::string& fen) = 0;
  // Only an adapter that keeps its own board takes a half-move back itself;
  // for the others the controller does it.
  virtual void TakeBack() {}
  // The level of play from the engine's next search on (one that runs keeps
  // the level it began with); EngineLevel{} (the start) is the engine's own
  // limits. An adapter without levels keeps playing at its own.
  virtual void SetLevel(const EngineLevel& level) { (void)level; }

  std::int64_t thinkCnt = 0;  // the adapter's own countdown inside Calculate
  std::int64_t pickCnt = 0;   // set and counted down by the controller only
  std::string movesStr;       // the moves played, in the adapter's own format
  // Called on the search's thread once an answer waits for the next
  // Calculate, so that an idle game wakes for it. Set before the first
  // Calculate and not changed afterwards.
  std::function<void()> answerReady;
  // What the running (or last) search reported at its latest iteration;
  // empty for a book move or an engine that reports nothing.
  SearchProgress progress;
  // Receives the engine's diagnostic lines (its search's progress and
  // chosen line, table statistics), one at a time, on the search's thread;
  // unset, they are dropped. Set before the first Calculate and not changed
  // afterwards.
  std::function<void(const std::string& line)> diagnostics;
};

// Engine 1's adapter is also the referee and the board model of the game.
class RefereeAdapter : public EngineAdapter {
 public:
  virtual bool isItMyMove(bool humanWhite) = 0;
  virtual std::vector<std::int64_t> LegalMovesToSquares(std::int64_t square) = 0;
  virtual bool areMovesOk(const std::string& text) = 0;
  // Off-board text gives a negative number, never a square.
  virtual std::int64_t at2square(const std::string& text) = 0;
  virtual void HidePieceSq(std::int64_t square) = 0;
  virtual void RestorePieceSq() = 0;
  // 0/1, or -1 for an empty square (a hidden piece counts as absent).
  virtual std::int64_t pieceColAt(std::int64_t square) = 0;
  // 0 king .. 5 pawn, or -1 for an empty square.
  virtual std::int64_t pieceTypeAt(std::int64_t square) = 0;
  virtual std::string Comment() = 0;

  // Take back goes through the core's move stack: the stack index (above 1
  // once a move has been played) and the core's UndoMove.
  virtual std::int64_t stackIndex() const = 0;
  virtual void UndoMove() = 0;

  std::int64_t hiddenSq = -1;    // engine square of the lifted piece, -1 when none
  std::int64_t hiddenType = 0;   // engine piece code 1..6 of the lifted piece
  std::int64_t hiddenColor = 0;  // 0/1
};
