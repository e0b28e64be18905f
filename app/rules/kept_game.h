// The game kept between runs, as a small versioned text file:
//
//   brelo-chess-game 1
//   human white
//   engine tarvo
//   level 3
//   start 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1
//   players two turning
//   white-name Alice
//   black-name Bob
//   moves a1a7 e8f8
//   clock 300000+5000 281000 298000
//   ended 0-1 normal You resigned: Black wins 0-1
//   review 0.20/e2e4 0.35/e7e5 -0.12/- -/-
//   hints 0/e2e4 2/g1f3
//
// the version line first, then each field once, one a line (written in this
// order), every line ending in a newline; "level", "start", "players" (then
// an engine game: "engine", "two" or "two turning", the board turned after
// each move), the two names (printable, at most 48 characters), "clock",
// "ended", "review" and "hints" may be left out (a game written without them reads
// as before), "moves" may list none. "start" is the FEN of a set-up
// position the game began from; without it the game began at the standard
// start. A review gives, for the positions from the start on (at most one
// more than the moves), the evaluation as a PGN [%eval] writes it and the
// best move, "-" for either where it is not known. Hints give the position
// (0 the start, at most the number of moves) and the move the player was
// shown there, each position once, in order. Moves are coordinates with the
// promotion letter ("e7e8n"); four characters to the last rank are read as
// a queen, as the referee reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rules/analysed_position.h"
#include "app/rules/move.h"

namespace rules {

inline constexpr int kKeptGameVersion = 1;
// Far above the largest file a game of kMaxPlies half-moves makes.
inline constexpr std::size_t kMaxKeptGameBytes = 64 * 1024;

struct KeptGame {
  bool humanWhite = true;
  int engine = 1;        // 1 ZAZ, 2 Tarvo, 3 Gorvel
  std::string level;     // "" when none; letters, digits, '-' and '_', at most 32
  std::string startFen;  // "" for the standard start
  // Two players at the board, and whether it turns after each move.
  bool twoPlayers = false, turnEachMove = false;
  std::string whiteName, blackName;  // "" when not named
  std::vector<Move> moves;
  // A timed game: "clock BASE+INCREMENT WHITE BLACK", all in milliseconds,
  // the last two what each side had left. Left out when untimed.
  std::int64_t clockBaseMs = 0, clockIncrementMs = 0, whiteLeftMs = 0, blackLeftMs = 0;
  // An end the players made: "ended RESULT TERMINATION WORDS" (termination
  // "normal" or "time-forfeit"). Left out while the game goes on.
  std::string endResult, endTermination, endWords;
  // What a review found, position by position from the start; left out
  // when empty.
  std::vector<AnalysedPosition> review;
  // The hint shown in each position from the start, where one was asked;
  // left out when there is none.
  std::vector<std::optional<Move>> hints;
};

// The file's text. An engine number or level outside the above is written
// as it is and then refused by ReadKeptGame.
std::string WriteKeptGame(const KeptGame& game);

// Returns "" and fills `out`, or the reason the text is refused, and leaves
// `out` as it was: empty, binary, too large, cut short, of an unknown or
// newer version, with an unknown, repeated, missing or bad field (a start
// position that cannot be played among them), with a review of more
// positions than the game has or a best move that is not legal in its
// position, with a hint for a position the game does not have or a hint
// move not legal there, or with a move that is not legal where it stands (the moves are
// replayed from the start). Never throws.
std::string ReadKeptGame(std::string_view text, KeptGame& out);

}  // namespace rules
