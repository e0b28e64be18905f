#include "engines/gorvel/gorvel_facade.h"

#include <memory>

#include "engines/common/board_diagram.h"
#include "engines/common/fen_position.h"
#include "engines/common/move_text.h"
#include "engines/gorvel/gorvelchess/engine.h"
#include "engines/gorvel/gorvelchess/fen_record.h"
#include "engines/gorvel/gorvelchess/perft.h"

namespace uci {

namespace {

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

class GorvelFacade final : public ThreadedFacade {
 public:
  GorvelFacade() : engine_(std::make_unique<gorvel::Engine>()) {
    engine_->SetLog([this](const std::string& line) {
      if (diagnostics_) diagnostics_(line);
    });
  }

  // The worker uses the engine; it must end before the engine goes.
  ~GorvelFacade() override { Stop(); }

  std::string Name() const override { return "Brelo Gorvel"; }
  std::string Author() const override { return "the Brelo Chess developers"; }
  std::vector<OptionSpec> Options() const override { return {}; }
  std::string SetOption(const std::string& name, const std::string&) override {
    return "unknown option '" + name + "'";
  }

  void NewGame() override { engine_->SetupBoard(); }

  std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) override {
    gorvel::Board& board = engine_->board;
    chess::FenPosition position;
    if (!fen.empty()) {
      const std::string error = chess::ReadFen(fen, position);
      if (!error.empty()) return "malformed FEN '" + fen + "': " + error;
    }
    // A copy of the board keeps the old position for a refused move; it
    // points at the same tables.
    const gorvel::Board saved = board;
    if (fen.empty())
      board.FEN_To_Board();
    else
      board.SetUp(gorvel::SetupOf(position));
    for (const std::string& m : moves) {
      const std::string error = PlayMove(board, m);
      if (!error.empty()) {
        board = saved;
        return error;
      }
    }
    return "";
  }

  std::string Fen() const override { return chess::WriteFen(gorvel::FenRecordOf(engine_->board)); }
  std::string Board() const override { return chess::BoardDiagram(gorvel::FenRecordOf(engine_->board)); }

  // Searching comes with the engine's search behind this facade.
  bool CanSearch() const override { return false; }
  i64 BenchDepth() const override { return 0; }
  i64 BenchSearch(const std::string&, i64) override { return -1; }

  void SetDiagnostics(TextSink sink) override { diagnostics_ = std::move(sink); }

 protected:
  bool WhiteToMove() const override { return engine_->board.colorToMove == gorvel::White; }

  bool PerftBlocking(i64 depth, std::atomic<bool>& stop, const PerftSink& rootMove) override {
    gorvel::PerftDivide(
        engine_->board, static_cast<int>(depth),
        [&](const gorvel::Move& m, std::int64_t nodes) { rootMove(gorvel::MoveText(m), nodes); }, &stop);
    return !stop.load();
  }

  std::string SearchBlocking(const SearchLimits&, i64, std::atomic<bool>&, const InfoSink&) override { return ""; }

 private:
  std::unique_ptr<gorvel::Engine> engine_;
  TextSink diagnostics_;
};

}  // namespace

std::unique_ptr<EngineFacade> MakeGorvelFacade() { return std::make_unique<GorvelFacade>(); }

}  // namespace uci
