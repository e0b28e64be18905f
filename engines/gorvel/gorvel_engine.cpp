#include "engines/gorvel/gorvel_engine.h"

#include "engines/common/local_second.h"
#include "engines/common/square_name.h"
#include "engines/gorvel/gorvel_level.h"

namespace {

bool ApplySearchSettings() {
  gorvel::SearchMove::defaultMaxDepth = 3;
  gorvel::SearchMove::defaultThinkSeconds = 4;
  return true;
}

}  // namespace

GorvelEngine::GorvelEngine() : GorvelEngine([] { return i64{chess::LocalSecond()}; }) {}

GorvelEngine::GorvelEngine(const std::function<i64()>& localSecond)
    : searchSettings(ApplySearchSettings()), Bo(engine.board), ss(engine.searchMove) {
  engine.rnd.Advance(4 * localSecond());
  ss.windowRnd.Advance(4 * localSecond());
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
    gorvel::ApplyLevel(ss, level);
    ss.FindBestMove();
    answer = ss.results.pvText;
    if (!answer.empty()) ss.logPrint(answer);
  }
  return answer.empty() ? "*" : answer;
}

void GorvelEngine::MakeMove(i64 from, i64 to) {
  // Squares off the board have no text; there is nothing to play or record.
  if (!chess::IsSquare(static_cast<int>(from)) || !chess::IsSquare(static_cast<int>(to))) return;
  const std::string text = chess::SquareName(static_cast<int>(from)) + chess::SquareName(static_cast<int>(to));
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
