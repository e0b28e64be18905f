#include "engines/gorvel/gorvel_engine.h"

#include <cstdlib>

#include "engines/common/fen_position.h"
#include "engines/common/local_second.h"
#include "engines/common/move_text.h"
#include "engines/common/square_name.h"
#include "engines/gorvel/gorvelchess/fen_record.h"
#include "engines/gorvel/gorvelchess/perft.h"
#include "engines/gorvel/gorvel_level.h"

namespace {

bool ApplySearchSettings() {
  gorvel::SearchMove::defaultMaxDepth = 3;
  gorvel::SearchMove::defaultThinkSeconds = 4;
  return true;
}

// A search iteration as the screen shows it: mate at ply p scores kMate - p
// for the mating side.
ThinkingInfo Thinking(const gorvel::IterationReport& report) {
  ThinkingInfo info;
  info.depth = report.depth;
  const std::int64_t v = report.score;
  if (std::abs(v) >= gorvel::SearchMove::kMateBound) {
    const std::int64_t plies = gorvel::SearchMove::kMate - std::abs(v);
    info.mate = true;
    info.score = v > 0 ? (plies + 1) / 2 : -(plies / 2);
  } else {
    info.score = v;
  }
  for (const gorvel::Move& m : report.line) {
    if (m.moveType == gorvel::NoMoveKind || m.fromSquare == m.toSquare) break;
    info.pv.push_back(gorvel::MoveText(m));
  }
  return info;
}

}  // namespace

GorvelEngine::GorvelEngine() : GorvelEngine([] { return i64{chess::LocalSecond()}; }) {}

GorvelEngine::GorvelEngine(const std::function<i64()>& localSecond)
    : searchSettings(ApplySearchSettings()), Bo(engine.board), ss(engine.searchMove) {
  engine.rnd.Advance(4 * localSecond());
  ss.windowRnd.Advance(4 * localSecond());
  engine.SetLog([this](const std::string& line) {
    if (diagnostics) diagnostics(line);
  });
}

std::string GorvelEngine::Calculate(bool humanWhite) {
  if (worker.Busy()) return worker.TakeAnswer(std::chrono::milliseconds(0), thinkCnt);
  const i64 human = humanWhite ? 0 : 1;
  if (Bo.colorToMove == human) return "";
  if (thinkCnt == 0) thinkCnt = 3;
  const i64 a = thinkCnt;
  thinkCnt = a - 1;
  if (a != 1) return "*";
  if (!inStep()) return kOutOfStepAnswer;
  // Set here, before the search's thread uses the engine.
  gorvel::ApplyLevel(ss, level);
  progress.Clear();
  worker.Start(
      [this, moves = movesStr, book = fromStart_](const std::atomic<bool>& stop) {
        std::string answer = book ? Opn.zq_Opening(moves) : "";
        if (answer.empty()) {
          ss.stopRequest = &stop;
          ss.onIteration = [this](const gorvel::IterationReport& report) { progress.Publish(Thinking(report)); };
          ss.FindBestMove();
          ss.onIteration = nullptr;
          ss.stopRequest = nullptr;
          answer = ss.results.pvText;
          // A stopped search's line is dropped unseen.
          if (!answer.empty() && !stop) ss.logPrint(answer);
        }
        return answer;
      },
      answerReady);
  return worker.TakeAnswer(worker.quickWait, thinkCnt);
}

void GorvelEngine::Stop() {
  worker.Stop();
  thinkCnt = 0;
}

void GorvelEngine::MakeMove(i64 from, i64 to, char promotion) {
  // Squares off the board have no text; there is nothing to play or record.
  if (!chess::IsSquare(static_cast<int>(from)) || !chess::IsSquare(static_cast<int>(to))) return;
  std::string text = chess::SquareName(static_cast<int>(from)) + chess::SquareName(static_cast<int>(to));
  if (chess::IsPromotionLetter(promotion)) text += promotion;
  const gorvel::Move move = Bo.FindMoveOnBoard(text);
  // A move the board does not know is still made: the board reports it and
  // passes the turn, and it stays out of step until that move is undone.
  if (move.moveType == gorvel::NoMoveKind && inStep()) outOfStepAt = static_cast<i64>(movesStr.size());
  Bo.MakeMove(move);
  movesStr += text;
  moveLengths_.push_back(text.size());
}

void GorvelEngine::NewGame() {
  engine.SetupBoard();
  movesStr = "";
  moveLengths_.clear();
  outOfStepAt = -1;
  fromStart_ = true;
}

std::string GorvelEngine::NewGameFrom(const std::string& fen) {
  chess::FenPosition position;
  std::string error = chess::ReadFen(fen, position);
  // The board's piece lists hold what a game can reach, less than the reader allows.
  gorvel::BoardSetup setup;
  if (error.empty()) error = gorvel::Board::SetupProblem(setup = gorvel::SetupOf(position));
  if (!error.empty()) return error;
  engine.SetupBoard();
  Bo.SetUp(setup);
  movesStr = "";
  moveLengths_.clear();
  outOfStepAt = -1;
  fromStart_ = false;
  return "";
}

void GorvelEngine::TakeBack() {
  if (movesStr.empty()) return;
  Bo.UnMakeMove(Bo.moveHistory.back());
  const std::size_t length = moveLengths_.empty() ? 4 : moveLengths_.back();
  if (!moveLengths_.empty()) moveLengths_.pop_back();
  movesStr.resize(movesStr.size() > length ? movesStr.size() - length : 0);
  if (static_cast<i64>(movesStr.size()) <= outOfStepAt) outOfStepAt = -1;
}
