// A game as PGN text: the seven-tag roster (and the start of a set-up
// position), then the moves in SAN with their
// numbers, in lines of at most 79 characters, ending in the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/rules/evaluation.h"
#include "app/rules/game.h"

namespace rules {

// The roster's tags other than Result, which comes from the game's end.
struct PgnTags {
  std::string event = "Brelo Chess game";
  std::string site = "?";
  std::string date = "????.??.??";  // PgnDate()
  std::string round = "?";
  std::string white = "?";
  std::string black = "?";
  // Written after the roster when not empty: "normal", "time forfeit";
  // "300+5" or "-".
  std::string termination;
  std::string timeControl;
  // Each move's clock after it, in milliseconds (its side's time left);
  // written as {[%clk 0:04:53]} after the move. Empty: no clocks.
  std::vector<std::int64_t> clocks;
  // A review: the evaluation of each position ([0] the start, written in a
  // comment before the first move; [i] after move i, as {[%eval 0.35]}),
  // each move's NAG ("$4"; 0 for none) and a comment after it. Empty, or
  // shorter than the game, where there is none; a '}' in a comment, which
  // would end it, is left out.
  std::vector<std::optional<Evaluation>> evals;
  std::vector<int> nags;
  std::vector<std::string> notes;
  // The hint the player was shown before each move, in SAN, written after
  // the move as {Hint: Nf3}; "" or past the end where none was asked.
  std::vector<std::string> hints;
};

// "0:04:53", the clock comment's form.
std::string ClockComment(std::int64_t ms);

// "2024.01.05".
std::string PgnDate(int year, int month, int day);

// The game from its start; one from a set-up position carries SetUp "1" and
// the start's FEN after the roster. Tag values are written
// with '\' and '"' escaped and control characters left out. `result` is
// the game's as its referee judged it; without one, the rules judge the
// final position.
std::string WritePgn(const Game& game, const PgnTags& tags, const std::string& result);
std::string WritePgn(const Game& game, const PgnTags& tags);

}  // namespace rules
