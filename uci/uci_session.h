// The UCI command parser: turns each input line into calls on an engine
// facade and writes the protocol's answers. It holds no chess knowledge.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engines/contracts/engine_facade.h"

namespace uci {

class Session {
 public:
  // `out` receives one protocol line at a time, without its newline. The
  // session serialises the calls, which may come from the search thread.
  Session(EngineFacade& engine, std::function<void(const std::string&)> out);
  // Ends a running search.
  ~Session();

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Handles one input line; false once quit has been handled.
  bool Handle(const std::string& line);
  // The input has ended: a running perft is counted to its end, so that a
  // piped "go perft N" prints its result; a search is stopped, as by quit.
  void EndOfInput();

 private:
  using Tokens = std::vector<std::string>;

  void Emit(const std::string& line);
  void Error(const std::string& what);
  // A command that needs the engine ends a running search first, as stop
  // would; the search's bestmove is written before the command's answer.
  void Idle();

  void Uci();
  void SetOption(const Tokens& t);
  void Position(const Tokens& t);
  void Go(const Tokens& t);
  void Perft(const std::string& text, i64 depth);
  // value (read from text), or max with an info line saying so when value
  // is above it.
  i64 Clamped(const std::string& what, const std::string& text, i64 value, i64 max);
  void Show();
  void ShowEval();
  void Bench(const Tokens& t);

  EngineFacade& engine_;
  std::function<void(const std::string&)> out_;
  std::mutex outMutex_;
  std::atomic<bool> debug_{false};
  std::atomic<bool> perftRunning_{false};
  // The last position command was refused: the engine still holds the one
  // before it, which is not the game the GUI means, so nothing is searched
  // or counted until a position (or ucinewgame) is taken.
  bool positionRefused_ = false;
};

}  // namespace uci
