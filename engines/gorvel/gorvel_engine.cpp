#include "engines/gorvel/gorvel_engine.h"

#include <ctime>

namespace {

bool ApplySearchSettings() {
  gorvel::SearchMove::defaultMaxDepth = 3;
  gorvel::SearchMove::defaultThinkSeconds = 4;
  return true;
}

std::int64_t LocalSecond() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // A leap second reads as 60; the advance stays within 0..59.
  return local != nullptr ? local->tm_sec % 60 : 0;
}

bool IsSquare(std::int64_t s) { return s >= 0 && s < 64; }

std::string SquareName(std::int64_t s) {
  return {static_cast<char>('a' + (s & 7)), static_cast<char>('1' + (s >> 3))};
}

}  // namespace

GorvelEngine::GorvelEngine() : GorvelEngine(LocalSecond) {}

GorvelEngine::GorvelEngine(const std::function<i64()>& localSecond)
    : searchSettings(ApplySearchSettings()), Bo(engine.board), ss(engine.searchMove) {
  engine.rnd.Advance(4 * localSecond());
}

std::string GorvelEngine::Calculate(bool humanWhite) {
  const i64 human = humanWhite ? 0 : 1;
  if (Bo.colorToMove == human) return "";
  if (thinkCnt == 0) thinkCnt = 3;
  const i64 a = thinkCnt;
  thinkCnt = a - 1;
  if (a != 1) return "*";
  if (!inStep()) return kOutOfStepAnswer;
  std::string answer = Opn.zq_Opening(movesStr);
  if (answer.empty()) {
    ss.FindBestMove();
    answer = ss.results.pvText;
    if (!answer.empty()) ss.logPrint(answer);
  }
  return answer.empty() ? "*" : answer;
}

void GorvelEngine::MakeMove(i64 from, i64 to) {
  // Squares off the board have no text; there is nothing to play or record.
  if (!IsSquare(from) || !IsSquare(to)) return;
  const std::string text = SquareName(from) + SquareName(to);
  const gorvel::Move move = Bo.FindMoveOnBoard(text);
  // A move the board does not know is still made: the board reports it and
  // passes the turn, and it stays out of step until that move is undone.
  if (move.moveType == gorvel::NoMoveKind && inStep()) outOfStepAt = static_cast<i64>(movesStr.size());
  Bo.MakeMove(move);
  movesStr += text;
}

void GorvelEngine::NewGame() {
  engine.SetupBoard();
  movesStr = "";
  outOfStepAt = -1;
}

void GorvelEngine::TakeBack() {
  if (movesStr.empty()) return;
  Bo.UnMakeMove(Bo.moveHistory.back());
  movesStr.resize(movesStr.size() - 4);
  if (static_cast<i64>(movesStr.size()) <= outOfStepAt) outOfStepAt = -1;
}
