#include "engines/tarvo/tarvo_engine.h"

#include "engines/common/local_second.h"
#include "engines/tarvo/tarvo_level.h"

TarvoEngine::TarvoEngine() : TarvoEngine(tarvo::TarvoRandom::PlatformSeed(), 4 * chess::LocalSecond()) {}

TarvoEngine::TarvoEngine(std::uint64_t seed, std::int64_t warmup_draws) : Fru(seed, warmup_draws) {}

std::string TarvoEngine::Calculate(bool humanWhite) {
  const bool whiteToMove = movesStr.size() % 10 == 0;
  if (humanWhite == whiteToMove) return "";
  if (thinkCnt == 0) thinkCnt = 3;
  thinkCnt -= 1;
  if (thinkCnt != 0) return "*";
  if (!Fru.randomopening(movesStr)) {
    Fru.do_input("position moves " + movesStr);
    tarvo::ApplyLevel(Fru, level);
    Fru.do_input(tarvo::LevelGoCommand(level));
  }
  return Fru.answer;
}

void TarvoEngine::MakeMove(std::int64_t from, std::int64_t to) {
  // Squares off the board have no name; there is nothing to record.
  if (from < 0 || from > 63 || to < 0 || to > 63) return;
  movesStr += sq2at(from) + sq2at(to) + " ";
}

void TarvoEngine::NewGame() { movesStr = ""; }

std::string TarvoEngine::sq2at(std::int64_t square) {
  return {static_cast<char>(97 + square % 8), static_cast<char>(49 + square / 8)};
}
