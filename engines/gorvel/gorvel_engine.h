// Engine 3's adapter: keeps engine 3's board in step with the game, asks
// the opening book before it searches, and answers the controller's polling
// with "" (the human's turn), "*" (still working) or its move.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engines/contracts/engine_adapter.h"
#include "engines/contracts/search_worker.h"
#include "engines/gorvel/chessopenings/zq_openings.h"
#include "engines/gorvel/gorvelchess/engine.h"

class GorvelEngine : public EngineAdapter {
 public:
  using i64 = std::int64_t;

  // The shipped engine: the random generator advanced by 4 draws per second
  // of the local time's minute.
  GorvelEngine();
  // `localSecond` gives 0..59; tests pass a fixed one.
  explicit GorvelEngine(const std::function<i64()>& localSecond);

  std::string Calculate(bool humanWhite) override;
  void Stop() override;
  void Hurry() override { worker.Hurry(); }
  void MakeMove(i64 from, i64 to, char promotion = 0) override;
  void NewGame() override;
  std::string NewGameFrom(const std::string& fen) override;
  void TakeBack() override;
  void SetLevel(const EngineLevel& level) override { this->level = level; }

  // Whether the board still follows the game: false from a move that it
  // could not play until that move is taken back or a new game starts.
  bool inStep() const { return outOfStepAt < 0; }

  // What every answer computed while out of step is: a move text that is
  // never legal, so that the referee refuses it.
  static constexpr const char* kOutOfStepAnswer = "0000";

 private:
  bool searchSettings;  // set first: the engine built next takes them over

 public:
  gorvel::Engine engine;
  gorvel::Board& Bo;
  gorvel::SearchMove& ss;
  gorvel::zq_openings Opn;
  EngineLevel level;  // the searches' level of play; the book answers at every level
  // The engine turn runs on it; only that thread uses the engine meanwhile.
  // Declared after what the search uses, so that it stops it before they go.
  SearchWorker worker;

 private:
  bool fromStart_ = true;                 // the book knows games from the initial position only
  i64 outOfStepAt = -1;                   // length of movesStr before the move it could not play
  std::vector<std::size_t> moveLengths_;  // of each move in movesStr, for take back
};
