// The game being played: its start position and its moves from there, who plays each side, the
// engine and level that answer the human, and how it stands as the referee
// judged it after its last change. The panel, the move list, the kept game,
// PGN save and open and the View address read it; the controller writes it
// as moves are played, taken back and replaced.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/chess_clock.h"
#include "app/move_list.h"
#include "app/referee_verdict.h"
#include "app/rules/analysed_position.h"
#include "app/rules/game.h"
#include "app/rules/move.h"
#include "app/rules/position.h"
#include "engines/contracts/engine_adapter.h"
#include "engines/contracts/level_ladder.h"

class ChessGame {
 public:
  using i64 = std::int64_t;

  // ---- who plays ------------------------------------------------------------
  // The human's side: White at the start, the other side in every new game.
  bool humanWhite = true;
  // The engine that answers the human: 1 ZAZ, 2 Tarvo, 3 Gorvel.
  i64 engine = 1;
  // Its level of play, a number of the ladder (engines/contracts/
  // level_ladder.h): the engine's Full level unless one was chosen.
  i64 level = ladder::FullLevel(1);
  // Two people at one board: no engine moves and both sides move by hand.
  // It stays for the next new games until an engine is chosen.
  bool twoPlayers = false;
  // In a two-player game the board turns after each move, the side to move
  // at the bottom: a preference of the players.
  bool turnEachMove = false;
  // The players' names as typed; "" gives the default ("White", "Black"
  // between two players, "You" against an engine, whose own side is always
  // the engine's name).
  std::string whiteName, blackName;
  // The name of the side White (true) or Black plays, as the PGN and the
  // panel say it; `engineName` is the engine's own.
  std::string PlayerName(bool white, const std::string& engineName) const;

  // ---- the clocks -----------------------------------------------------------
  // The game's time control and both sides' clocks; untimed by default.
  ChessClock clock;

  // ---- the moves ------------------------------------------------------------
  // A move played on the referee's board. One that the rules refuse (only a
  // test's stand-in referee plays such moves) is still the last move on the
  // board, but stays off the record.
  void Play(const rules::Move& move);
  // The last half-move off the record; nothing before the first.
  void TakeBack();
  // Back to the standard starting position, or to `start`, with no move.
  void Restart();
  void Restart(const rules::Position& start);
  // The start's FEN when the game began from a set-up position (any other
  // than the standard one); "" from the standard start.
  const std::string& StartFen() const { return startFen_; }
  // Puts an engine at a game's start (`startFen` as StartFen gives it):
  // a new game, from the set-up position when there is one. "" or the
  // engine's reason for refusing it.
  static std::string StartEngine(EngineAdapter& adapter, const std::string& startFen);
  std::string StartOn(EngineAdapter& adapter) const { return StartEngine(adapter, startFen_); }

  // The legal moves played so far, from the start.
  const rules::Game& record() const { return sheet_.game(); }
  // The same in SAN, numbered as on paper.
  const MoveList& sheet() const { return sheet_; }
  // The moves as coordinates, each ended by "_" ("e2e4_e7e5_a7a8n_"): the
  // View page's record.
  std::string CoordinateRecord() const;
  // The clock of the side that made each move of the record, after it
  // (milliseconds left); -1 for a move made without a clock.
  const std::vector<i64>& clocks() const { return clocks_; }
  void NoteClock(i64 left) {
    if (!clocks_.empty()) clocks_.back() = left;
  }
  // The record's clocks as a file gave them, one a move.
  void SetClocks(std::vector<i64> clocks) {
    clocks.resize(clocks_.size(), -1);
    clocks_ = std::move(clocks);
  }
  // The last move's squares; -1 before the first move.
  i64 lastFrom() const { return lastFrom_; }
  i64 lastTo() const { return lastTo_; }

  // ---- the review ---------------------------------------------------------
  // What a review found of each position of the record ([0] the start), as
  // far as it has come or was kept; a take back or a restart drops the
  // positions it removes, a move keeps the rest (each position's finding
  // depends only on the moves before it).
  const std::vector<rules::AnalysedPosition>& analysis() const { return analysis_; }
  // Cut to the record's positions.
  void SetAnalysis(std::vector<rules::AnalysedPosition> analysis);

  // ---- the hints ------------------------------------------------------------
  // The engine's move shown to the player in each position of the record
  // ([0] the start), where a hint was asked there; a take back or a restart
  // drops the positions it removes, as for the review. Asked twice in one
  // position, it counts once.
  const std::vector<std::optional<rules::Move>>& hints() const { return hints_; }
  void NoteHint(const rules::Move& move);
  // Cut to the record's positions.
  void SetHints(std::vector<std::optional<rules::Move>> hints);
  int HintCount() const;
  // Between two players hints are offered only once both sides turned them
  // on, each on its own move; a new game asks again.
  bool HintsAllowed() const { return !twoPlayers || (hintsOn_[0] && hintsOn_[1]); }
  // Turns hints on for the side to move; false if they were on already.
  bool AllowHints(bool white) {
    const bool was = hintsOn_[white ? 0 : 1];
    hintsOn_[white ? 0 : 1] = true;
    return !was;
  }

  // ---- how it stands --------------------------------------------------------
  // Takes the referee's status text for the position now on its board. A
  // move, a take back or a restart leaves the new position unjudged (the
  // game goes on) until the controller reads the text after its pause.
  void Judge(const std::string& refereeText) { verdict_ = RefereeVerdict::Read(refereeText); }
  const RefereeVerdict& verdict() const { return verdict_; }
  // The game holds as many half-moves as a game file keeps (rules::kMaxPlies):
  // no move is played after them, so that every game the window plays opens
  // again.
  bool Full() const { return record().Plies() >= rules::kMaxPlies; }
  // An end the players made rather than the board: a resignation, a draw
  // agreed or claimed, a fifth repetition or 75 moves without a capture or
  // a pawn move. A take back, a move or a restart undoes it.
  struct Settled {
    std::string result;       // "1-0", "0-1", "1/2-1/2"
    std::string words;        // "You resigned: Black wins 0-1"
    std::string termination;  // PGN's Termination: "normal"
  };
  void Settle(Settled how) { settled_ = std::move(how); }
  const std::optional<Settled>& settled() const { return settled_; }

  // Over by the board's verdict or by the players.
  bool Over() const { return verdict_.Over() || settled_.has_value(); }
  // The PGN result: "*" while the game goes on.
  std::string ResultToken() const { return settled_ ? settled_->result : verdict_.ResultToken(); }
  // PGN's Termination once the game is over, else "".
  std::string Termination() const;
  // How it stands in the panel's words: the players' end, the verdict's, or
  // that the game is full; "" while it simply goes on.
  std::string Words() const;

 private:
  // The last move's squares follow; the new position is not judged yet.
  void AfterChange();

  MoveList sheet_;
  std::string startFen_;
  // Every move played as the board saw it, legal or not, for the last move's squares.
  std::vector<rules::Move> played_;
  std::vector<i64> clocks_;                        // per move of the record
  std::vector<rules::AnalysedPosition> analysis_;  // per position of the record, from the start
  std::vector<std::optional<rules::Move>> hints_;  // the same
  std::array<bool, 2> hintsOn_{};                  // White's, Black's
  i64 lastFrom_ = -1, lastTo_ = -1;
  RefereeVerdict verdict_;
  std::optional<Settled> settled_;
};
