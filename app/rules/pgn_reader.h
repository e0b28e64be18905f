// A strict reader of the first game of a PGN file: its tags, and its main
// line played through the rules from the standard starting position, or
// from the position of its FEN tag (with SetUp "1").
//
// Read and passed over: tag pairs, comments "{...}" and ";..." and "%"
// lines, NAGs "$12", move numbers "12." and "12..." (also "12. ..."),
// annotation suffixes ("!", "?!", "+", "#"), variations "(...)", nested or
// not, and the result token that ends the game. A variation is only
// matched to its ")": its moves are not read, so one with an illegal or
// garbled move is passed over as well, but a comment in it must be closed.
// Refused, with the line and, within the moves, the move: a FEN tag whose
// position cannot be played (ReadPlayableFen's reason), a SetUp "1" without
// a FEN tag, another variant, a
// move that is illegal, ambiguous or not SAN (an "x" that takes nothing
// included), a wrong move number (White's "3." before Black's move among
// them), a ")" or "(" without its partner, any other token, a game without
// its result at the end, a result that the final position contradicts (a
// checkmate allows only the mating side's win, a stalemate only 1/2-1/2,
// neither allows "*"; a draw that needs a claim is not looked for), a file
// that is not PGN, one over 1 MiB and a game over kMaxPlies half-moves.
// Text repeated in a message is cut as ShownText cuts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/rules/evaluation.h"
#include "app/rules/game.h"

namespace rules {

inline constexpr std::size_t kMaxPgnBytes = std::size_t{1} << 20;

struct PgnGame {
  std::vector<std::pair<std::string, std::string>> tags;  // in file order, values unescaped
  Game game;
  std::string result;  // "1-0", "0-1", "1/2-1/2" or "*", as the file ends the game
  // Each move's clock from its {[%clk H:MM:SS]} comment, in milliseconds;
  // -1 for a move without one.
  std::vector<std::int64_t> clocks;
  // A review's traces: each position's evaluation from an {[%eval 0.35]}
  // comment ([0] the start, from a comment before the first move; [i] after
  // move i), each move's first NAG ("$4", or 6, 2, 4, 1, 3, 5 for a "?!",
  // "?", "??", "!", "!!", "!?" written after it; 0 for none) and the text of
  // the comments after it, joined by a blank. One entry a position or move.
  std::vector<std::optional<Evaluation>> evals;
  std::vector<int> nags;
  std::vector<std::string> notes;

  // The value of the first tag of that name; "" when there is none.
  std::string Tag(std::string_view name) const;
};

// Returns "" and fills `out`, or the reason the text is refused ("line 14:
// move 23... Qxe5 is not a legal move here", "line 3: the game ends in 1-0
// but move 2... Qh4# is checkmate: the result is 0-1") and leaves `out` as
// it was.
std::string ReadPgn(std::string_view text, PgnGame& out);

}  // namespace rules
