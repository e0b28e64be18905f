// One timed game of an engine against itself, each side played by the
// game's own controller exactly as in the window: its frames, pauses and
// animations, its clock turn by turn and the hurry at the engine's share.
// Two controllers run side by side, one with the engine as White and one
// as Black; each plays the other's moves as its player's taps. Only the
// engine's own clock counts in each: the player's side gets hours, so that
// the copy of the other engine's clock never falls first.
//
// Usage: clock_game <engine 1..3> <control, e.g. 3+2> [max half-moves]
// Prints one JSON line: the end and, per side, the time each move used and
// the clock left at the end.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/painter_helper.h"
#include "app/time_control.h"
#include "engines/contracts/level_ladder.h"

namespace {

using i64 = std::int64_t;

constexpr i64 kPlayersSpareMs = 10LL * 3600 * 1000;
constexpr auto kFrame = std::chrono::microseconds(16667);
// Slides and pauses count against no clock: their frames go quicker, so
// that a run of games takes less of a day.
constexpr auto kQuickFrame = std::chrono::microseconds(1000);

std::vector<std::string> Moves(const ChessGame& game) {
  std::vector<std::string> moves;
  std::stringstream record(game.CoordinateRecord());
  std::string move;
  while (std::getline(record, move, '_'))
    if (!move.empty()) moves.push_back(move);
  return moves;
}

i64 SquareOf(const std::string& name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

struct Seat {
  PainterHelper game;
  int engineSide = 0;  // 0 White

  void Tap(i64 square) { game.verifyTap(static_cast<double>(square) + 0.5, 0.5); }

  // The other side's move as the player's two taps; false while the board
  // does not take it yet.
  bool PlayersMove(const std::string& move) {
    if (game.busy() || !game.isYourMove || !game.Zaz->isItMyMove(game.humanWhite)) return false;
    Tap(SquareOf(move.substr(0, 2)));
    if (game.selSquare != SquareOf(move.substr(0, 2))) return false;
    Tap(SquareOf(move.substr(2, 2)));
    if (game.board.promotionPending()) game.moveInput.choosePromotion(move.size() > 4 ? move[4] : 'q');
    return true;
  }
};

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: clock_game <engine 1..3> <minutes+seconds> [max half-moves]\n");
    return 2;
  }
  const i64 engine = std::atoll(argv[1]);
  const std::optional<TimeControl> control = TimeControl::Read(argv[2]);
  const i64 maxPlies = argc > 3 ? std::atoll(argv[3]) : 400;
  if (engine < 1 || engine > 3 || !control || !control->Timed()) {
    std::fprintf(stderr, "clock_game: an engine 1..3 and a timed control, not '%s %s'\n", argv[1], argv[2]);
    return 2;
  }

  std::vector<std::unique_ptr<Seat>> seats;
  for (int side = 0; side < 2; ++side) {
    auto seat = std::make_unique<Seat>();
    seat->engineSide = side;
    PainterHelper& game = seat->game;
    for (i64 i = 0; i < 64; ++i) game.saveSqRect(i, {double(i), 0, double(i) + 1, 1});
    game.awaitEngines();
    game.clocks.choose(*control);
    game.levels.select(ladder::FullLevel(engine));
    // The player starts as White; a new game turns the seats.
    if (side == 0) game.NewGame();
    game.chessGame.clock.Set(1 - side, kPlayersSpareMs);
    seats.push_back(std::move(seat));
  }

  auto next = std::chrono::steady_clock::now();
  std::string end;
  const Seat* ended = nullptr;
  while (end.empty()) {
    for (auto& seat : seats) {
      seat->game.gameloop();
      seat->game.shouldRepaint();
    }
    for (std::size_t i = 0; i < 2; ++i) {
      Seat& mover = *seats[i];
      Seat& other = *seats[1 - i];
      const std::vector<std::string> made = Moves(mover.game.chessGame);
      const std::size_t known = other.game.chessGame.record().Plies();
      if (made.size() == known + 1) other.PlayersMove(made.back());
    }
    for (auto& seat : seats) {
      if (seat->game.gameOver() && !seat->game.busy()) {
        end = seat->game.chessGame.Words();
        if (end.empty()) end = "over";
        ended = seat.get();
        break;
      }
    }
    if (end.empty() && static_cast<i64>(seats[0]->game.chessGame.record().Plies()) >= maxPlies) end = "unfinished";
    bool engineClock = false;
    for (const auto& seat : seats)
      engineClock = engineClock || seat->game.chessGame.clock.running() == seat->engineSide;
    next += engineClock ? kFrame : kQuickFrame;
    std::this_thread::sleep_until(next);
    // A late frame is not made up for, as a window's frames are not.
    next = std::max(next, std::chrono::steady_clock::now());
  }

  std::string json = "{\"engine\":" + std::to_string(engine) + ",\"control\":" + Quoted(control->Text()) +
                     ",\"end\":" + Quoted(end) +
                     ",\"result\":" + Quoted(ended ? ended->game.chessGame.ResultToken() : "*") +
                     ",\"termination\":" + Quoted(ended ? ended->game.chessGame.Termination() : "") +
                     ",\"plies\":" + std::to_string(seats[0]->game.chessGame.record().Plies()) + ",\"sides\":[";
  for (const auto& seat : seats) {
    const ChessGame& game = seat->game.chessGame;
    const std::vector<i64>& clocks = game.clocks();
    const i64 now = seat->game.clockNow();
    // Each of its moves used what its clock lost, the increment given back.
    std::string used;
    i64 before = control->baseMs;
    for (std::size_t ply = static_cast<std::size_t>(seat->engineSide); ply < clocks.size(); ply += 2) {
      if (clocks[ply] < 0) continue;
      if (!used.empty()) used += ",";
      used += std::to_string(before + control->incrementMs - clocks[ply]);
      before = clocks[ply];
    }
    const bool flagged = game.Termination() == "time forfeit" && game.clock.Left(seat->engineSide, now) == 0;
    json += std::string(seat->engineSide == 0 ? "" : ",") +
            "{\"side\":" + Quoted(seat->engineSide == 0 ? "white" : "black") +
            ",\"flagged\":" + (flagged ? "true" : "false") +
            ",\"left_ms\":" + std::to_string(game.clock.Left(seat->engineSide, now)) + ",\"used_ms\":[" + used + "]}";
  }
  json += "]}";
  std::printf("%s\n", json.c_str());
  std::fflush(stdout);
  for (auto& seat : seats) seat->game.stopThinking();
  return 0;
}
