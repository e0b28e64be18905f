// Engine adapters for controller tests: they follow a game only as far as
// whose turn it is, and count every call.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engines/contracts/engine_adapter.h"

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
    if (thinkCnt == 0) thinkCnt = 3;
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
  void MakeMove(std::int64_t from, std::int64_t to) override {
    log.add(name + ".MakeMove " + std::to_string(from) + " " + std::to_string(to));
    std::string text = squareName(from) + squareName(to);
    movesStr += recordWidth == 5 ? text + "_" : text;
  }
  void NewGame() override {
    log.add(name + ".NewGame");
    movesStr.clear();
  }
  void TakeBack() override {
    log.add(name + ".TakeBack");
    if (movesStr.size() >= recordWidth) movesStr.resize(movesStr.size() - recordWidth);
  }

  static std::string squareName(std::int64_t sq) {
    return {static_cast<char>('a' + sq % 8), static_cast<char>('1' + sq / 8)};
  }

  std::string name;
  CallLog& log;
  bool* whiteToMove;
  std::size_t recordWidth;
  std::deque<std::string> answers;
  int calculateCalls = 0;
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
  void MakeMove(std::int64_t from, std::int64_t to) override {
    engine.movesStr = movesStr;
    engine.MakeMove(from, to);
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
