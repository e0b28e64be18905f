// Engine adapters for controller tests: they follow a game only as far as
// whose turn it is, and count every call.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engines/contracts/engine_adapter.h"
#include "engines/contracts/search_worker.h"

struct CallLog {
  std::vector<std::string> calls;
  void add(const std::string& call) { calls.push_back(call); }
};

// Answers per the contract: "" on the human's turn, "*" twice, then the next
// scripted answer (default "*", an engine that found nothing).
class FakeEngine : public EngineAdapter {
 public:
  FakeEngine(std::string name, CallLog& log, bool* whiteToMove, std::size_t recordWidth = 5)
      : name(std::move(name)), log(log), whiteToMove(whiteToMove), recordWidth(recordWidth) {}

  std::string Calculate(bool humanWhite) override {
    log.add(name + ".Calculate");
    ++calculateCalls;
    if (*whiteToMove == humanWhite) return "";
    if (thinkCnt == 0) {
      thinkCnt = 3;
      searchLevel = level;
    }
    if (--thinkCnt != 0) return "*";
    if (answers.empty()) return "*";
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Stop() override {
    log.add(name + ".Stop");
    thinkCnt = 0;
  }
  void Hurry() override { log.add(name + ".Hurry"); }
  void MakeMove(std::int64_t from, std::int64_t to, char promotion = 0) override {
    log.add(name + ".MakeMove " + std::to_string(from) + " " + std::to_string(to) +
            (promotion != 0 ? std::string(" ") + promotion : ""));
    std::string text = squareName(from) + squareName(to) + (promotion != 0 ? std::string(1, promotion) : "");
    movesStr += recordWidth == 5 ? text + "_" : text;
  }
  void NewGame() override {
    log.add(name + ".NewGame");
    movesStr.clear();
  }
  std::string NewGameFrom(const std::string& fen) override {
    log.add(name + ".NewGameFrom " + fen);
    movesStr.clear();
    return "";
  }
  void TakeBack() override {
    log.add(name + ".TakeBack");
    if (movesStr.size() >= recordWidth) movesStr.resize(movesStr.size() - recordWidth);
  }
  void SetLevel(const EngineLevel& l) override { level = l; }

  static std::string squareName(std::int64_t sq) {
    return {static_cast<char>('a' + sq % 8), static_cast<char>('1' + sq / 8)};
  }

  std::string name;
  CallLog& log;
  bool* whiteToMove;
  std::size_t recordWidth;
  std::deque<std::string> answers;
  int calculateCalls = 0;
  EngineLevel level;
  EngineLevel searchLevel;  // the level the latest countdown began at
};

// Thinks beside the game as the shipped adapters do: the computing call
// starts a search that answers its scripted move once the test opens the
// gate, and answers it even when it was stopped first (a stop that comes too
// late), so only the controller can keep a stopped answer off the board.
class SlowEngine : public EngineAdapter {
 public:
  SlowEngine(std::string name, CallLog& log, bool* whiteToMove)
      : name(std::move(name)), log(log), whiteToMove(whiteToMove) {
    worker.quickWait = std::chrono::milliseconds(0);
  }

  std::string Calculate(bool humanWhite) override {
    log.add(name + ".Calculate");
    if (worker.Busy()) return take();
    if (*whiteToMove == humanWhite) return "";
    if (thinkCnt == 0) thinkCnt = 3;
    if (--thinkCnt != 0) return "*";
    const std::string answer = answers.empty() ? "" : answers.front();
    if (!answers.empty()) answers.pop_front();
    gate_ = std::promise<void>();
    worker.Start(
        [open = gate_.get_future().share(), answer](const std::atomic<bool>& stop) {
          while (!stop && open.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
          }
          return answer;
        },
        [this, listener = answerReady] {
          ++answersReady;
          if (listener) listener();
        });
    return take();
  }
  void Stop() override {
    log.add(name + ".Stop");
    worker.Stop();
    thinkCnt = 0;
  }
  void MakeMove(std::int64_t from, std::int64_t to, char = 0) override {
    movesStr += FakeEngine::squareName(from) + FakeEngine::squareName(to) + " ";
  }
  void NewGame() override { movesStr.clear(); }
  std::string NewGameFrom(const std::string&) override {
    movesStr.clear();
    return "";
  }

  // The running search finds its move.
  void open() { gate_.set_value(); }
  // Waits (generously) until an answer waits for the next Calculate.
  bool awaitAnswer(int count) const {
    for (int i = 0; i < 60000 && answersReady < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return answersReady >= count;
  }

  std::string name;
  CallLog& log;
  bool* whiteToMove;
  std::deque<std::string> answers;
  std::atomic<int> answersReady{0};

 private:
  std::string take() {
    std::optional<std::string> answer = worker.Take();
    if (!answer) {
      thinkCnt = 1;
      return "*";
    }
    thinkCnt = 0;
    return answer->empty() ? "*" : *answer;
  }
  std::promise<void> gate_;

 public:
  SearchWorker worker;  // last: it stops the search before the rest goes
};

// Engine 1's adapter: the referee keeps whose turn it is and the move count.
class FakeReferee : public RefereeAdapter {
 public:
  explicit FakeReferee(CallLog& log) : engine("Zaz", log, &whiteToMove) {}

  std::string Calculate(bool humanWhite) override {
    engine.thinkCnt = thinkCnt;
    std::string answer = engine.Calculate(humanWhite);
    thinkCnt = engine.thinkCnt;
    return answer;
  }
  void Stop() override {
    engine.Stop();
    thinkCnt = 0;
  }
  void Hurry() override { engine.Hurry(); }
  void MakeMove(std::int64_t from, std::int64_t to, char promotion = 0) override {
    engine.movesStr = movesStr;
    engine.MakeMove(from, to, promotion);
    movesStr = engine.movesStr;
    whiteToMove = !whiteToMove;
    ++moves;
  }
  void NewGame() override {
    engine.NewGame();
    movesStr.clear();
    whiteToMove = true;
    moves = 0;
  }
  // The side to move is the FEN's second field.
  std::string NewGameFrom(const std::string& fen) override {
    engine.NewGameFrom(fen);
    movesStr.clear();
    whiteToMove = fen.find(" b ") == std::string::npos;
    moves = 0;
    return "";
  }
  void SetLevel(const EngineLevel& l) override { engine.SetLevel(l); }
  bool isItMyMove(bool humanWhite) override { return whiteToMove == humanWhite; }
  std::vector<std::int64_t> LegalMovesToSquares(std::int64_t square) override {
    auto it = targets.find(square);
    return it == targets.end() ? std::vector<std::int64_t>{} : it->second;
  }
  bool areMovesOk(const std::string& text) override {
    engine.log.add("Zaz.areMovesOk " + text.substr(0, 4));
    return legalAnswers.count(text.substr(0, 4)) > 0;
  }
  std::int64_t at2square(const std::string& text) override { return (text[0] - 'a') + 8 * (text[1] - '1'); }
  void HidePieceSq(std::int64_t square) override {
    engine.log.add("Zaz.HidePieceSq " + std::to_string(square));
    hiddenSq = square;
    auto it = pieces.find(square);
    if (it != pieces.end()) {
      hiddenColor = it->second.first;
      hiddenType = it->second.second + 1;
    }
  }
  void RestorePieceSq() override {
    engine.log.add("Zaz.RestorePieceSq");
    hiddenSq = -1;
  }
  std::int64_t pieceColAt(std::int64_t square) override {
    auto it = pieces.find(square);
    return it == pieces.end() || square == hiddenSq ? -1 : it->second.first;
  }
  std::int64_t pieceTypeAt(std::int64_t square) override {
    auto it = pieces.find(square);
    return it == pieces.end() || square == hiddenSq ? -1 : it->second.second;
  }
  std::string Comment() override {
    engine.log.add("Zaz.Comment");
    return comment;
  }
  std::int64_t stackIndex() const override { return 1 + moves; }
  void UndoMove() override {
    engine.log.add("Zaz.UndoMove");
    --moves;
    whiteToMove = !whiteToMove;
  }

  bool whiteToMove = true;
  std::int64_t moves = 0;
  FakeEngine engine;
  std::map<std::int64_t, std::vector<std::int64_t>> targets;
  std::map<std::string, bool> legalAnswers;
  std::string comment;
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> pieces;  // square -> (colour, type)
  std::deque<std::string>& answers() { return engine.answers; }
};

// Answers `answer` on its third call of a turn that is not the human's,
// after the contract's two thinking calls, and counts the turns' calls.
class EagerEngine : public EngineAdapter {
 public:
  explicit EagerEngine(std::string answer) : answer_(std::move(answer)) {}
  std::string Calculate(bool humanWhite) override {
    // Five characters a half-move, as the controller takes them back.
    const bool whiteToMove = movesStr.size() / 5 % 2 == 0;
    if (whiteToMove == humanWhite) return "";
    ++asked;
    if (thinkCnt == 0) thinkCnt = 3;
    return --thinkCnt != 0 ? "*" : answer_;
  }
  void Stop() override { thinkCnt = 0; }
  void MakeMove(std::int64_t from, std::int64_t to, char promotion) override {
    (void)promotion;
    movesStr += std::string{char('a' + from % 8), char('1' + from / 8), char('a' + to % 8), char('1' + to / 8), ' '};
  }
  void NewGame() override { movesStr.clear(); }
  // Games from the standard start only: the turn is read from the moves.
  std::string NewGameFrom(const std::string&) override { return "set-up positions are not followed"; }
  int asked = 0;

 private:
  std::string answer_;
};
