// Engine 2's adapter: records the game as coordinate text and, on the
// engine's turn, answers "*" twice and then a random list move or the move
// of a search of "position moves ..." and "go movetime 4".
#pragma once

#include <cstdint>
#include <string>

#include "engines/contracts/engine_adapter.h"
#include "engines/contracts/search_worker.h"
#include "engines/tarvo/tarvochess/tarvo_chess.h"

class TarvoEngine : public EngineAdapter {
 public:
  // Seeds the engine from the platform's randomness and advances it by four
  // draws per second of the current minute.
  TarvoEngine();
  // A chosen seed and advance, for tests.
  TarvoEngine(std::uint64_t seed, std::int64_t warmup_draws);

  std::string Calculate(bool humanWhite) override;
  void Stop() override;
  void Hurry() override { worker.Hurry(); }
  void MakeMove(std::int64_t from, std::int64_t to, char promotion = 0) override;
  void NewGame() override;
  std::string NewGameFrom(const std::string& fen) override;
  void SetLevel(const EngineLevel& level) override { this->level = level; }

  static std::string sq2at(std::int64_t square);

  tarvo::TarvoChess Fru;
  EngineLevel level;  // the searches' level of play; the random first moves stay at every level
  // The engine turn runs on it; only that thread uses Fru meanwhile.
  // Declared after Fru, so that it stops the search before Fru goes.
  SearchWorker worker;

 private:
  // The search's latest iteration; on its thread.
  ThinkingInfo Thinking() const;
  // The game's start as the engine's command reads it; "" for the initial
  // position, where the random first moves play.
  std::string startFen_;
  bool startWhite_ = true;
};
