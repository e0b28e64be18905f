// Engine 2's think times on the game's own path: two TarvoEngine adapters
// play each other as the controller drives them (three Calculate calls a
// turn, "go movetime 4"), and the wall time of each searched answer is
// printed, one line a move. The list openings answer without a search and
// are left out.
//
// Usage: tarvo_think_times [moves (50)] [seed (1)]
// Output: "think <ply> <milliseconds> <move>" per searched move, then
// "summary moves <n> median <ms> max <ms> min <ms>".
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engines/tarvo/tarvo_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxGamePlies = 160;

std::int64_t SquareOf(const std::string& text, std::size_t at) { return (text[at] - 'a') + 8 * (text[at + 1] - '1'); }

// One engine turn as the controller plays it: two "*" answers, then the
// call that searches. An adapter that thinks on a worker answers "*" until
// it is done; it is asked again every millisecond.
std::string Turn(TarvoEngine& engine, bool humanWhite, double& millis) {
  engine.Calculate(humanWhite);
  engine.Calculate(humanWhite);
  const Clock::time_point start = Clock::now();
  std::string answer = engine.Calculate(humanWhite);
  while (answer == "*") {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    answer = engine.Calculate(humanWhite);
  }
  millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return answer;
}

// True while the side to move has a move and the game is not drawn by
// repetition or the fifty-move rule.
bool GoesOn(tarvo::TarvoChess& referee, const std::string& moves) {
  referee.do_input("position moves " + moves);
  tarvo::list_t legal;
  referee.gen_legal_moves(legal, referee.input_board);
  return legal.size > 0 && !referee.board_is_repetition(referee.input_board);
}

}  // namespace

int main(int argc, char** argv) {
  const int wanted = argc > 1 ? std::atoi(argv[1]) : 50;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::vector<double> times;
  tarvo::TarvoChess referee(seed);
  referee.console = [](std::string_view) {};

  for (std::uint64_t game = 0; static_cast<int>(times.size()) < wanted; ++game) {
    // White's adapter plays against a human Black, Black's against a human White.
    TarvoEngine white(seed * 1000 + 2 * game, 0), black(seed * 1000 + 2 * game + 1, 0);
    for (TarvoEngine* e : {&white, &black}) e->Fru.console = [](std::string_view) {};
    std::string moves;
    for (int ply = 0; ply < kMaxGamePlies && static_cast<int>(times.size()) < wanted; ++ply) {
      const bool whiteToMove = ply % 2 == 0;
      TarvoEngine& mover = whiteToMove ? white : black;
      double millis = 0;
      const std::string answer = Turn(mover, /*humanWhite=*/!whiteToMove, millis);
      if (answer.size() < 4 || answer == "a1a1") break;
      // The first move of each side comes from the opening lists.
      if (ply >= 2) {
        times.push_back(millis);
        std::printf("think %d %.0f %s\n", ply, millis, answer.c_str());
        std::fflush(stdout);
      }
      const std::int64_t from = SquareOf(answer, 0), to = SquareOf(answer, 2);
      white.MakeMove(from, to);
      black.MakeMove(from, to);
      moves = white.movesStr;
      if (!GoesOn(referee, moves)) break;
    }
  }

  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  const double median = n == 0 ? 0 : (n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
  std::printf("summary moves %zu median %.0f max %.0f min %.0f\n", n, median, n == 0 ? 0 : sorted.back(),
              n == 0 ? 0 : sorted.front());
  return 0;
}
