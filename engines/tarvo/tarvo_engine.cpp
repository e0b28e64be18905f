/*
 * Keeps the game as a string of coordinate moves and turns it into engine commands when the engine
 * is to move. Calculate is meant to be called repeatedly: early calls count down, one starts a
 * search on the worker, and later ones poll for its answer. The move string, start position and
 * starting side together determine whose turn it is, so both new-game methods reset all three.
 */
#include "engines/tarvo/tarvo_engine.h"

#include <algorithm>

#include "engines/common/fen_position.h"
#include "engines/common/local_second.h"
#include "engines/common/move_text.h"
#include "engines/tarvo/tarvo_level.h"

TarvoEngine::TarvoEngine() : TarvoEngine(tarvo::TarvoRandom::PlatformSeed(), 4 * chess::LocalSecond()) {}

TarvoEngine::TarvoEngine(std::uint64_t seed, std::int64_t warmup_draws) : Fru(seed, warmup_draws) {
  // One diagnostic per console line.
  Fru.console = [this](std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = std::min(text.find('\n'), text.size());
      if (diagnostics && end > 0) diagnostics(std::string(text.substr(0, end)));
      // Without a newline, end equals the size, so the min keeps remove_prefix within the text.
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  };
}

std::string TarvoEngine::Calculate(bool humanWhite) {
  if (worker.Busy()) return worker.TakeAnswer(std::chrono::milliseconds(0), thinkCnt);
  // Each move ends in one space, so an even count means the starting side moves: "e2e4 e7e5 " has
  // two.
  const bool whiteToMove = (std::count(movesStr.begin(), movesStr.end(), ' ') % 2 == 0) == startWhite_;
  if (humanWhite == whiteToMove) return "";
  if (thinkCnt == 0) thinkCnt = 3;
  // From 0 the counter goes 3, 2, 1, 0: two calls return "*" and the third starts the worker.
  thinkCnt -= 1;
  if (thinkCnt != 0) return "*";
  progress.Clear();
  // The lambda copies the moves, level and start, so later changes to those members don't reach a
  // running search.
  worker.Start(
      [this, moves = movesStr, level = level, start = startFen_](const std::atomic<bool>& stop) {
        // Only a game from the initial position tries a random opening; if that succeeds, the
        // search is skipped.
        if (!start.empty() || !Fru.randomopening(moves)) {
          Fru.stop_request = &stop;
          Fru.iteration_done = [this] { progress.Publish(Thinking()); };
          Fru.do_input(start.empty() ? "position moves " + moves : "position fen " + start + " moves " + moves);
          tarvo::ApplyLevel(Fru, level);
          Fru.do_input(tarvo::LevelGoCommand(level));
          Fru.iteration_done = nullptr;
          Fru.stop_request = nullptr;
        }
        return Fru.answer;
      },
      answerReady);
  return worker.TakeAnswer(worker.quickWait, thinkCnt);
}

ThinkingInfo TarvoEngine::Thinking() const {
  ThinkingInfo info;
  info.depth = Fru.search_best.depth;
  info.mate = Fru.search_current.mate != 0;
  info.score = info.mate ? Fru.search_current.mate : Fru.search_best.own_value;
  for (std::size_t i = 0; i < Fru.search_best.pv.size() && Fru.search_best.pv[i] != tarvo::MoveNone; ++i)
    info.pv.push_back(Fru.move_to_string(Fru.search_best.pv[i]));
  return info;
}

void TarvoEngine::Stop() {
  worker.Stop();
  thinkCnt = 0;
}

void TarvoEngine::MakeMove(std::int64_t from, std::int64_t to, char promotion) {
  // Squares off the board have no name; there is nothing to record.
  if (from < 0 || from > 63 || to < 0 || to > 63) return;
  movesStr += sq2at(from) + sq2at(to);
  if (chess::IsPromotionLetter(promotion)) movesStr += promotion;
  movesStr += " ";
}

void TarvoEngine::NewGame() {
  movesStr = "";
  startFen_ = "";
  startWhite_ = true;
}

std::string TarvoEngine::NewGameFrom(const std::string& fen) {
  chess::FenPosition position;
  // An unreadable FEN returns before any member changes, so the current game survives.
  if (std::string error = chess::ReadFen(fen, position); !error.empty()) return error;
  movesStr = "";
  startFen_ = chess::WriteFen(position);
  startWhite_ = position.whiteToMove;
  return "";
}

std::string TarvoEngine::sq2at(std::int64_t square) {
  // Square 12 gives column 4 and row 1, hence "e2".
  return {static_cast<char>(97 + square % 8), static_cast<char>(49 + square / 8)};
}
