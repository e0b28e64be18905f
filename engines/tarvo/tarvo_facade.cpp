#include "engines/tarvo/tarvo_facade.h"

#include <algorithm>
#include <cctype>

#include "engines/common/board_diagram.h"
#include "engines/common/fen_position.h"
#include "engines/common/local_second.h"
#include "engines/common/move_text.h"
#include "engines/common/unsigned_index.h"
#include "engines/tarvo/tarvo_level.h"
#include "engines/tarvo/tarvochess/tarvo_chess.h"

namespace uci {

namespace {

using chess::U;
using tarvo::board_t;
using tarvo::list_t;
using tarvo::TarvoChess;

constexpr i64 kBenchDepth = 8;
constexpr std::uint64_t kBenchSeed = 12345;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The engine's options that change what it does, with their kinds and
// ranges. Ponder, OwnBook and BookFile change nothing (there is no pondering
// and no book), so they are not offered.
const std::vector<OptionSpec>& TarvoOptions() {
  static const std::vector<OptionSpec> options = {
      {"Hash", "spin", "16", 4, 1024, {}},
      {"nullMove Pruning", "combo", "Fail High", 0, 0, {"Always", "Fail High", "Never"}},
      {"nullMove Reduction", "spin", "3", 1, 3, {}},
      {"Verification Search", "combo", "endgame", 0, 0, {"Always", "endgame", "Never"}},
      {"Verification Reduction", "spin", "5", 1, 6, {}},
      {"History Pruning", "check", "true", 0, 0, {}},
      {"History Threshold", "spin", "60", 0, 100, {}},
      {"Futility Pruning", "check", "false", 0, 0, {}},
      {"Futility Margin", "spin", "100", 0, 500, {}},
      {"Delta Pruning", "check", "false", 0, 0, {}},
      {"Delta Margin", "spin", "50", 0, 500, {}},
      {"Quiescence Check Plies", "spin", "1", 0, 2, {}},
      {"Material", "spin", "100", 0, 400, {}},
      {"Piece Activity", "spin", "100", 0, 400, {}},
      {"King Safety", "spin", "100", 0, 400, {}},
      {"Pawn Structure", "spin", "100", 0, 400, {}},
      {"Passed Pawns", "spin", "100", 0, 400, {}},
      // Off, equal searches give equal scores (a review, a test).
      {"Evaluation Noise", "check", "true", 0, 0, {}},
  };
  return options;
}

// Options read when the evaluation's tables are built.
bool ShapesTables(const std::string& name) {
  return name == "Material" || name == "Piece Activity" || name == "King Safety" || name == "Pawn Structure" ||
         name == "Passed Pawns";
}

class TarvoFacade final : public BlockingEngine {
 public:
  // diagnostics_ is still empty here, so what the engine prints while it starts is dropped. The
  // hook holds `this`, which ties it to this object's address.
  TarvoFacade() : engine_(tarvo::TarvoRandom::PlatformSeed(), 4 * chess::LocalSecond()) {
    // One diagnostic per console line: a protocol line never carries a break.
    engine_.console = [this](std::string_view text) {
      while (!text.empty()) {
        // Without a line break find returns npos, which is cut to the text's length. Blank lines
        // have end 0 and are dropped.
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (diagnostics_ && end > 0) diagnostics_(std::string(text.substr(0, end)));
        text.remove_prefix(std::min(end + 1, text.size()));
      }
    };
    engine_.inits();
    AllocateHash();
    SetPosition("", {});
  }

  std::string Name() const override { return "Brelo Tarvo"; }
  std::string Author() const override { return "the Brelo Chess developers"; }

  std::vector<OptionSpec> Options() const override { return TarvoOptions(); }

  std::string SetOption(const std::string& name, const std::string& value) override {
    const auto& options = TarvoOptions();
    const auto it =
        std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return Lower(o.name) == Lower(name); });
    if (it == options.end()) return "unknown option '" + name + "'";
    const OptionSpec& option = *it;
    std::string v = value;
    if (option.type == "check") {
      v = Lower(value);
      if (v != "true" && v != "false") return option.name + " takes true or false, not '" + value + "'";
    } else if (option.type == "spin") {
      i64 n = 0;
      std::size_t used = 0;
      try {
        n = std::stoll(value, &used);
      } catch (...) {
        used = 0;
      }
      if (used == 0 || used != value.size() || n < option.min || n > option.max)
        return option.name + " takes a whole number from " + std::to_string(option.min) + " to " +
               std::to_string(option.max) + ", not '" + value + "'";
    } else if (option.type == "combo") {
      const auto var = std::find_if(option.vars.begin(), option.vars.end(),
                                    [&](const std::string& s) { return Lower(s) == Lower(value); });
      if (var == option.vars.end()) return option.name + " takes one of its listed values, not '" + value + "'";
      v = *var;
    }
    if (option.name == "Evaluation Noise") {
      engine_.eval_noise = v == "true";
      return "";
    }
    engine_.option_set(option.name, v);
    if (option.name == "Hash") AllocateHash();
    if (ShapesTables(option.name)) {
      // The tables and the board's running sums are built anew.
      engine_.inits_done = false;
      engine_.inits();
      AllocateHash();
      Replay();
    }
    return "";
  }

  // Only stored; SearchBlocking applies it when no other limit bounds the search.
  bool SetLevel(const EngineLevel& level) override {
    level_ = level;
    return true;
  }

  void NewGame() override {
    engine_.ClearAll();
    SetPosition("", {});
  }

  // Works on trial_ first: a malformed FEN or an illegal move returns early and leaves board_,
  // fen_ and moves_ as they were.
  std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) override {
    std::string start = TarvoChess::StartFen;
    if (!fen.empty()) {
      chess::FenPosition position;
      const std::string error = chess::ReadFen(fen, position);
      if (!error.empty()) return "malformed FEN '" + fen + "': " + error;
      // The FEN is written out again from what was read, so the engine parses one uniform form.
      start = chess::WriteFen(position);
    }
    engine_.board_from_fen(trial_, start);
    for (const std::string& m : moves) {
      const std::string error = PlayMove(trial_, m);
      if (!error.empty()) return error;
    }
    board_ = trial_;
    fen_ = start;
    moves_ = moves;
    return "";
  }

  std::string Fen() const override {
    std::string fen;
    engine_.board_to_fen(board_, fen, true);
    return fen;
  }

  std::string Board() const override {
    chess::FenPosition position;
    chess::ReadFen(Fen(), position);
    return chess::BoardDiagram(position);
  }

  std::string Eval() override { return engine_.eval_report(board_); }

  i64 BenchDepth() const override { return kBenchDepth; }

  // A fresh engine with a fixed seed and no evaluation noise: the same
  // nodes in every run.
  i64 BenchSearch(const std::string& fen, i64 depth) override {
    // Answers -1 for a malformed FEN. Nothing of engine_ is used, so options, level and hash
    // contents set there do not alter the node count.
    chess::FenPosition position;
    if (!chess::ReadFen(fen, position).empty()) return -1;
    auto bench = std::make_unique<TarvoChess>(kBenchSeed);
    bench->console = [](std::string_view) {};
    bench->info_output = [](std::string_view) {};
    bench->eval_noise = false;
    bench->inits();
    bench->board_from_fen(bench->input_board, chess::WriteFen(position));
    // The depth is held to 1..DepthMax - 1, so 0 searches one ply.
    bench->do_input("go depth " + std::to_string(std::clamp<i64>(depth, 1, tarvo::DepthMax - 1)));
    return bench->search_current.node_nb;
  }

  void SetDiagnostics(TextSink sink) override { diagnostics_ = std::move(sink); }

 protected:
  bool WhiteToMove() const override { return board_.turn == tarvo::White; }

  bool PerftBlocking(i64 depth, std::atomic<bool>& stop, const PerftSink& rootMove) override {
    // Moves are made and undone on a copy, so board_ stays put even when the count is cut short.
    work_ = board_;
    list_t list;
    engine_.gen_legal_moves(list, work_);
    for (i64 i = 0; i < list.size; ++i) {
      const i64 move = list.move[U(i)];
      tarvo::undo_t undo;
      engine_.move_do(work_, move, undo);
      // The root move uses up one ply; at depth 1 this asks for a count of 0 plies.
      const i64 nodes = engine_.perft(work_, depth - 1, &stop);
      engine_.move_undo(work_, move, undo);
      // Tested before reporting, because a stop during perft leaves `nodes` partial. The move is
      // already undone.
      if (stop.load()) return false;
      rootMove(engine_.move_to_string(move), nodes);
    }
    return true;
  }

  std::string SearchBlocking(const SearchLimits& limits, i64 budgetMs, std::atomic<bool>& stop,
                             const InfoSink& info) override {
    list_t legal;
    engine_.gen_legal_moves(legal, board_);
    if (legal.size == 0) return "";

    TarvoChess::board_copy(engine_.input_board, board_);
    engine_.input_board.move_number = board_.move_number;
    engine_.timer_whole_seconds = false;
    engine_.stop_request = &stop;
    engine_.node_limit = limits.nodes;
    // Each depth is told once, when it is finished: a quickly solved
    // position starts its deepening over and over.
    i64 reportedDepth = 0;
    engine_.iteration_done = [&] {
      if (engine_.search_best.depth <= reportedDepth) return;
      reportedDepth = engine_.search_best.depth;
      info(Progress());
    };

    if (!limits.infinite && budgetMs <= 0 && limits.depth <= 0 && limits.nodes <= 0) {
      // Nothing given bounds the search: the game's own limit at the level,
      // on the game's clock of whole seconds.
      engine_.timer_whole_seconds = true;
      tarvo::ApplyLevel(engine_, level_);
      engine_.do_input(tarvo::LevelGoCommand(level_));
      engine_.root_window = 0;
    } else {
      // Every limit given holds; the first one reached ends the search.
      engine_.ClearAll();
      tarvo::search_input_t& input = engine_.search_input;
      input.infinite = limits.infinite;
      if (limits.depth > 0) {
        input.depth_is_limited = true;
        input.depth_limit = std::min<i64>(limits.depth, tarvo::DepthMax - 1);
      }
      if (budgetMs > 0) {
        input.time_is_limited = true;
        input.time_limit_1 = input.time_limit_2 = static_cast<double>(budgetMs) / 1000.0;
        // A movetime is thought out in full; a clock's share may be left early.
        input.time_is_fixed = limits.movetimeMs > 0;
      }
      // A node limit is checked often enough to end within about 1 % of it.
      if (limits.nodes > 0) {
        engine_.search_info.check_inc = std::clamp<i64>(limits.nodes / 100, 1, engine_.search_info.check_inc);
        engine_.search_info.check_nb = engine_.search_info.check_inc;
      }
      engine_.go_search();
    }
    // A search stopped inside an iteration may hold a best move of a depth
    // not told yet.
    if (engine_.search_best.move != tarvo::MoveNone && engine_.search_best.depth > reportedDepth) info(Progress());

    engine_.stop_request = nullptr;
    engine_.node_limit = 0;
    engine_.iteration_done = nullptr;
    engine_.timer_whole_seconds = true;
    return engine_.search_best.move == tarvo::MoveNone ? engine_.move_to_string(legal.move[0]) : engine_.answer;
  }

 private:
  // Plays a coordinate move if it is legal; else says why not.
  std::string PlayMove(board_t& board, const std::string& text) {
    if (!chess::WellFormedMoveText(text)) return chess::MalformedMoveError(text);
    list_t list;
    engine_.gen_legal_moves(list, board);
    bool promotionWithoutLetter = false;
    for (i64 i = 0; i < list.size; ++i) {
      const i64 move = list.move[U(i)];
      const std::string name = engine_.move_to_string(move);
      if (name != text) {
        promotionWithoutLetter = promotionWithoutLetter || (text.size() == 4 && name.substr(0, 4) == text);
        continue;
      }
      tarvo::undo_t undo;
      engine_.move_do(board, move, undo);
      TarvoChess::board_trim_keys(board);
      if (board.turn == tarvo::White) ++board.move_number;
      return "";
    }
    return chess::IllegalMoveError(text, promotionWithoutLetter);
  }

  SearchInfo Progress() const {
    SearchInfo r;
    r.depth = engine_.search_best.depth;
    r.seldepth = engine_.search_current.max_depth;
    r.mate = engine_.search_current.mate != 0;
    r.score = r.mate ? engine_.search_current.mate : engine_.search_best.own_value;
    r.nodes = engine_.search_current.node_nb;
    r.timeMs = static_cast<i64>(engine_.search_current.time * 1000.0);
    for (std::size_t i = 0; i < engine_.search_best.pv.size() && engine_.search_best.pv[i] != tarvo::MoveNone; ++i)
      r.pv.push_back(engine_.move_to_string(engine_.search_best.pv[i]));
    return r;
  }

  // The transposition table takes the memory the Hash option gives, in MiB.
  void AllocateHash() {
    // Shifting by 20 turns MiB into bytes: 16 becomes 16777216.
    tarvo::trans_alloc(engine_.trans, tarvo::trans_entries_in(engine_.option_get_int("Hash") << 20));
  }

  void Replay() {
    // Copies, because SetPosition takes references and assigns both members.
    const std::string fen = fen_;
    const std::vector<std::string> moves = moves_;
    // The start position goes in as an empty FEN, for which SetPosition takes StartFen itself.
    SetPosition(fen == TarvoChess::StartFen ? "" : fen, moves);
  }

  TarvoChess engine_;
  board_t board_{};  // the current position, history included
  board_t trial_{};  // a position being set up
  board_t work_{};   // perft plays its moves here
  std::string fen_;
  std::vector<std::string> moves_;
  TextSink diagnostics_;
  EngineLevel level_;
};

}  // namespace

std::unique_ptr<EngineFacade> MakeTarvoFacade() { return MakeThreadedFacade<TarvoFacade>(); }

std::unique_ptr<BlockingEngine> MakeTarvoBlockingEngine() { return std::make_unique<TarvoFacade>(); }

}  // namespace uci
