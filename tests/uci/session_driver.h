// A UCI session driven in process: commands in, protocol lines out, for the
// front end's tests and every engine's facade tests.
#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engines/contracts/engine_facade.h"
#include "uci/engine_registry.h"
#include "uci/uci_session.h"

namespace uci_test {

class SessionDriver {
 public:
  // On an engine the registry builds.
  explicit SessionDriver(const std::string& engineName) {
    std::string error;
    owned_ = uci::MakeEngine(engineName, error);
    if (!owned_) throw std::runtime_error(error);
    Open(*owned_);
  }
  // On an engine the caller owns; it must outlive the driver.
  explicit SessionDriver(uci::EngineFacade& engine) { Open(engine); }
  ~SessionDriver() { session_.reset(); }

  SessionDriver(const SessionDriver&) = delete;
  SessionDriver& operator=(const SessionDriver&) = delete;

  // The lines written while handling these commands; a search or perft they
  // started is waited for.
  std::vector<std::string> Run(const std::vector<std::string>& commands) {
    Clear();
    for (const std::string& c : commands) Handle(c);
    Wait();
    return Lines();
  }
  // The "Fen: ..." line of d.
  std::string Fen() { return Run({"d"}).back(); }

  // Without waiting, for commands that interrupt one another.
  bool Handle(const std::string& line) { return session_->Handle(line); }
  void Wait() { engine_->Wait(); }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  uci::EngineFacade& Engine() { return *engine_; }

 private:
  void Open(uci::EngineFacade& engine) {
    engine_ = &engine;
    session_ = std::make_unique<uci::Session>(engine, [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }

  std::unique_ptr<uci::EngineFacade> owned_;
  uci::EngineFacade* engine_ = nullptr;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::unique_ptr<uci::Session> session_;
};

}  // namespace uci_test
