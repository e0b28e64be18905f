/*
 * Renders the evaluation of one position as a text table, one row per term, followed by the draw
 * scales, the phase and the final score. The figures come from a single evalpos_terms call, which
 * fills a local record while it computes the score; each row then derives its last two columns as
 * White minus Black. The shared eval_noise switch is turned off for that call and put back
 * afterwards.
 */
#include <cstdio>
#include <string>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

std::string row(const char* name, const eval_term_t& term) {
  char line[128];
  const i64 op = term.opening[White] - term.opening[Black];
  const i64 eg = term.endgame[White] - term.endgame[Black];
  std::snprintf(line, sizeof line, "%-15s|%8lld %7lld |%8lld %7lld |%8lld %7lld\n", name,
                static_cast<long long>(term.opening[White]), static_cast<long long>(term.endgame[White]),
                static_cast<long long>(term.opening[Black]), static_cast<long long>(term.endgame[Black]),
                static_cast<long long>(op), static_cast<long long>(eg));
  return line;
}

}  // namespace

std::string TarvoChess::eval_report(const board_t& board) {
  const bool noise = eval_noise;
  eval_noise = false;
  eval_terms_t terms;
  // With noise off, score is terms.total seen from the side to move. If both draw scales are 0,
  // evaluate returns early and the rows from mobility to patterns stay 0.
  const i64 score = evalpos_terms(board, terms);
  eval_noise = noise;

  std::string text =
      "term           |     White       |     Black       |     Total\n"
      "               | opening endgame | opening endgame | opening endgame\n"
      "---------------+-----------------+-----------------+----------------\n";
  text += row("Material", terms.material);
  text += row("Piece-square", terms.piece_square);
  text += row("Pawns", terms.pawns);
  text += row("Mobility", terms.mobility);
  text += row("King safety", terms.king_safety);
  text += row("Passed pawns", terms.passed_pawns);
  text += row("Patterns", terms.patterns);
  char line[160];
  std::snprintf(line, sizeof line,
                "Draw scale     |%8lld/16      |%8lld/16\n"
                "Phase %lld/256 (0 opening, 256 endgame)\n"
                "Total: %lld cp for White, %lld cp for the side to move (%s)\n",
                static_cast<long long>(terms.scale[White]), static_cast<long long>(terms.scale[Black]),
                static_cast<long long>(terms.phase), static_cast<long long>(terms.total), static_cast<long long>(score),
                board.turn == White ? "White" : "Black");
  text += line;
  return text;
}

}  // namespace tarvo
