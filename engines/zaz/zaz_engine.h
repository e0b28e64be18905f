// Engine 1's adapter: the game's referee and board model, and engine 1
// itself when it is the selected opponent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engines/contracts/engine_adapter.h"
#include "engines/contracts/search_worker.h"
#include "engines/zaz/zazchess/zaz.h"

class ZazEngine : public RefereeAdapter {
 public:
  ZazEngine();

  std::string Calculate(bool humanWhite) override;
  void Stop() override;
  void Hurry() override { worker.Hurry(); }
  void MakeMove(std::int64_t from, std::int64_t to, char promotion = 0) override;
  void NewGame() override;
  std::string NewGameFrom(const std::string& fen) override;
  void SetLevel(const EngineLevel& level) override { this->level = level; }

  bool isItMyMove(bool humanWhite) override;
  std::vector<std::int64_t> LegalMovesToSquares(std::int64_t square) override;
  bool areMovesOk(const std::string& text) override;
  std::int64_t at2square(const std::string& text) override;
  void HidePieceSq(std::int64_t square) override;
  void RestorePieceSq() override;
  std::int64_t pieceColAt(std::int64_t square) override;
  std::int64_t pieceTypeAt(std::int64_t square) override;
  std::string Comment() override;

  // Counted from the game's first slot, so a set-up position reads 1 too.
  std::int64_t stackIndex() const override;
  void UndoMove() override;

  zaz::ZAZ zaz;
  EngineLevel level;  // the searches' level of play; the library answers at every level

 private:
  // The worker's answer; once it is in, the searched copy becomes the core.
  std::string TakeAnswer(std::chrono::milliseconds wait);
  // The engine turn's search runs on a copy of the core, since the referee
  // answers from `zaz` every frame meanwhile; the copy's results (the score
  // the status text reads) become the core's with the answer.
  std::unique_ptr<zaz::ZAZ> searching_;

 public:
  // Declared last, so that it stops the search before the cores go.
  SearchWorker worker;
};
