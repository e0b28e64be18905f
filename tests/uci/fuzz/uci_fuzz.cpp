// libFuzzer target for the UCI command parser and the shared FEN reader.
// Each input is a script of lines:
//  - every line goes to a session on a recording engine that answers at
//    once, so any command and argument mix reaches the parser, and the go
//    numbers it passes on must lie within the session's bounds;
//  - position, d and ucinewgame lines also go to a session on every engine
//    the registry builds, where a refused position must leave the board
//    unchanged;
//  - every line is also read as a FEN; an accepted one must come back from
//    WriteFen and from engine 1's GetFen in a form that reads again to the
//    same FEN, and a refused one must leave the record alone.
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engines/common/fen_position.h"
#include "engines/zaz/zazchess/zaz.h"
#include "uci/engine_registry.h"
#include "uci/uci_session.h"

namespace {

bool Within(uci::i64 v, uci::i64 min, uci::i64 max) { return v >= min && v <= max; }

// Checks what the parser hands over and answers at once, behind the real
// threaded facade, so that the go numbers also reach its time budget.
class RecordingEngine final : public uci::BlockingEngine {
 public:
  std::string Name() const override { return "fuzz"; }
  std::string Author() const override { return "fuzz"; }
  std::vector<uci::OptionSpec> Options() const override { return {{"Flag", "check", "false", 0, 0, {}}}; }
  std::string SetOption(const std::string& name, const std::string&) override {
    return name == "Flag" ? "" : "unknown option";
  }
  void NewGame() override {}
  std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) override {
    for (const std::string& m : moves) {
      if (m.empty() || m.find_first_of(" \t\r\n") != std::string::npos) std::abort();
    }
    return fen.size() % 2 == 0 ? "" : "refused";
  }
  std::string Fen() const override { return "fen"; }
  std::string Board() const override { return "board\nlines"; }
  uci::i64 BenchDepth() const override { return 1; }
  uci::i64 BenchSearch(const std::string&, uci::i64 depth) override {
    if (depth < 1) std::abort();
    return 1;
  }
  void SetDiagnostics(TextSink) override {}
  std::string SearchBlocking(const uci::SearchLimits& l, uci::i64 budgetMs, std::atomic<bool>&,
                             const InfoSink& info) override {
    using uci::kMaxClockMs;
    if (!Within(l.depth, 0, uci::kMaxSearchDepth) || !Within(l.nodes, 0, uci::kMaxSearchNodes) ||
        !Within(l.movetimeMs, 0, kMaxClockMs) || !Within(l.wtimeMs, -1, kMaxClockMs) ||
        !Within(l.btimeMs, -1, kMaxClockMs) || !Within(l.wincMs, 0, kMaxClockMs) || !Within(l.bincMs, 0, kMaxClockMs) ||
        !Within(l.movestogo, 0, uci::kMaxMovesToGo))
      std::abort();
    if (!Within(budgetMs, 0, uci::kMaxClockMs)) std::abort();
    info(uci::SearchInfo{});
    return "";
  }
  bool PerftBlocking(uci::i64 depth, std::atomic<bool>&, const PerftSink& rootMove) override {
    if (!Within(depth, 1, uci::kMaxPerftDepth)) std::abort();
    rootMove("a2a3", 1);
    return true;
  }
  bool WhiteToMove() const override { return true; }
};

std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  return lines;
}

bool StartsWith(const std::string& s, const char* word) {
  const std::size_t n = std::string(word).size();
  return s.compare(0, n, word) == 0 && (s.size() == n || s[n] == ' ');
}

// One session per engine the registry builds.
struct RealEngine {
  std::unique_ptr<uci::EngineFacade> engine;
  std::vector<std::string> out;
  std::unique_ptr<uci::Session> session;
};

std::vector<RealEngine>& RealEngines() {
  static std::vector<RealEngine> engines = [] {
    std::vector<RealEngine> all;
    for (const uci::EngineEntry& e : uci::Engines()) all.push_back({e.make(), {}, nullptr});
    return all;
  }();
  return engines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static chess::FenPosition fen;
  static zaz::ZAZ zazBoard;

  for (RealEngine& r : RealEngines()) {
    r.session = std::make_unique<uci::Session>(*r.engine, [&r](const std::string& line) { r.out.push_back(line); });
    r.session->Handle("ucinewgame");
  }
  uci::ThreadedFacade recorder(std::make_unique<RecordingEngine>());
  uci::Session parser(recorder, [](const std::string&) {});

  for (const std::string& line : Lines(data, size)) {
    parser.Handle(line);

    if (StartsWith(line, "position") || StartsWith(line, "ucinewgame") || line == "d") {
      for (RealEngine& r : RealEngines()) {
        r.out.clear();
        r.session->Handle("d");
        const std::string before = r.out.back();
        r.out.clear();
        r.session->Handle(line);
        const bool refused = !r.out.empty() && r.out[0].rfind("info string error: ", 0) == 0;
        r.out.clear();
        r.session->Handle("d");
        if (refused && r.out.back() != before) std::abort();
      }
    }

    const std::string old = chess::WriteFen(fen);
    if (chess::ReadFen(line, fen).empty()) {
      const std::string text = chess::WriteFen(fen);
      chess::FenPosition again;
      if (!chess::ReadFen(text, again).empty() || chess::WriteFen(again) != text) std::abort();
      zazBoard.SetupPosition(fen);
      if (zazBoard.GetFen() != text) std::abort();
      zazBoard.Perft(1);
    } else if (chess::WriteFen(fen) != old) {
      std::abort();
    }
  }
  for (RealEngine& r : RealEngines()) r.session.reset();
  return 0;
}
