#include "engines/gorvel/gorvel_facade.h"

#include <chrono>
#include <memory>

#include "engines/common/board_diagram.h"
#include "engines/common/fen_position.h"
#include "engines/common/local_second.h"
#include "engines/common/move_text.h"
#include "engines/gorvel/gorvelchess/engine.h"
#include "engines/gorvel/gorvelchess/fen_record.h"
#include "engines/gorvel/gorvelchess/perft.h"
#include "engines/gorvel/gorvel_uci_search.h"

namespace uci {

namespace {

i64 SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Plays a coordinate move if it is legal; else says why not. A promotion
// needs its letter: the protocol always writes one.
std::string PlayMove(gorvel::Board& board, const std::string& text) {
  if (!chess::WellFormedMoveText(text)) return chess::MalformedMoveError(text);
  gorvel::MoveList list;
  board.moveGenerator->GenerateMoves(list);
  bool promotionWithoutLetter = false;
  for (const gorvel::Move& m : list) {
    const std::string name = gorvel::MoveText(m);
    if (name != text) {
      promotionWithoutLetter = promotionWithoutLetter || (name.size() == 5 && name.compare(0, 4, text) == 0);
      continue;
    }
    if (board.MakeMove(m)) return "";
    board.UnMakeMove(m);
    break;
  }
  return chess::IllegalMoveError(text, promotionWithoutLetter);
}

class GorvelFacade final : public BlockingEngine {
 public:
  // The engine logs from its construction on (the self-test); nothing of it
  // may reach the protocol output.
  GorvelFacade()
      : engine_(std::make_unique<gorvel::Engine>([this](const std::string& line) {
          if (diagnostics_) diagnostics_(line);
        })) {
    engine_->searchMove.clock = SteadyMicros;
    // As in the game: the seconds of the local time vary the noise.
    engine_->rnd.Advance(4 * chess::LocalSecond());
  }

  std::string Name() const override { return "Brelo Gorvel"; }
  std::string Author() const override { return "the Brelo Chess developers"; }
  std::vector<OptionSpec> Options() const override { return {OwnBookOption()}; }
  std::string SetOption(const std::string& name, const std::string& value) override {
    return SetOwnBook(name, value, search_.ownBook);
  }

  void NewGame() override {
    engine_->SetupBoard();
    fromStart_ = true;
    bookLine_.clear();
  }

  std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) override {
    gorvel::Board& board = engine_->board;
    chess::FenPosition position;
    gorvel::BoardSetup setup;
    if (!fen.empty()) {
      std::string error = chess::ReadFen(fen, position);
      // The shared reader allows more pieces of a kind than any game reaches;
      // the board's lists hold what a game can.
      if (error.empty()) error = gorvel::Board::SetupProblem(setup = gorvel::SetupOf(position));
      if (!error.empty()) return "malformed FEN '" + fen + "': " + error;
    }
    // A copy of the board keeps the old position for a refused move; it
    // points at the same tables.
    const gorvel::Board saved = board;
    if (fen.empty())
      board.FEN_To_Board();
    else
      board.SetUp(setup);
    std::string line;
    for (const std::string& m : moves) {
      const std::string error = PlayMove(board, m);
      if (!error.empty()) {
        board = saved;
        return error;
      }
      line += m.substr(0, 4);
    }
    // The book knows games from the initial position only.
    fromStart_ = fen.empty();
    bookLine_ = line;
    return "";
  }

  std::string Fen() const override { return chess::WriteFen(gorvel::FenRecordOf(engine_->board)); }
  std::string Board() const override { return chess::BoardDiagram(gorvel::FenRecordOf(engine_->board)); }

  i64 BenchDepth() const override { return GorvelUciSearch::kBenchDepth; }
  i64 BenchSearch(const std::string& fen, i64 depth) override { return search_.BenchSearch(fen, depth); }

  void SetDiagnostics(TextSink sink) override { diagnostics_ = std::move(sink); }

 protected:
  bool WhiteToMove() const override { return engine_->board.colorToMove == gorvel::White; }

  bool PerftBlocking(i64 depth, std::atomic<bool>& stop, const PerftSink& rootMove) override {
    gorvel::PerftDivide(
        engine_->board, static_cast<int>(depth),
        [&](const gorvel::Move& m, std::int64_t nodes) { rootMove(gorvel::MoveText(m), nodes); }, &stop);
    return !stop.load();
  }

  std::string SearchBlocking(const SearchLimits& limits, i64 budgetMs, std::atomic<bool>& stop,
                             const InfoSink& info) override {
    return search_.Search(*engine_, fromStart_ ? &bookLine_ : nullptr, limits, budgetMs, stop, info);
  }

 private:
  TextSink diagnostics_;  // before the engine: it logs while it is built
  std::unique_ptr<gorvel::Engine> engine_;
  GorvelUciSearch search_;
  bool fromStart_ = true;
  std::string bookLine_;  // the moves from the initial position, as the book reads them
};

}  // namespace

std::unique_ptr<EngineFacade> MakeGorvelFacade() { return MakeThreadedFacade<GorvelFacade>(); }

}  // namespace uci
