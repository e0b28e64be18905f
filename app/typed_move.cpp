#include "app/typed_move.h"

#include "app/rules/move_reader.h"

namespace {

toolkit::Point Centre(const PainterHelper& game, PainterHelper::i64 square) {
  const auto& rect = game.sqDatas[static_cast<std::size_t>(square)].rect;
  return rect ? toolkit::Point{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2} : toolkit::Point{};
}

// Typed straight after the move: the move line takes no spaces, Space
// being the cursor's key.
constexpr std::string_view kClaim = "draw";

}  // namespace

std::string PlayTypedMove(PainterHelper& game, std::string_view text) {
  const bool claim = text.size() > kClaim.size() && text.substr(text.size() - kClaim.size()) == kClaim;
  if (claim) text.remove_suffix(kClaim.size());
  while (claim && !text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (game.gameOver()) return "The game is over: start a new one (Ctrl+N) or take back (Ctrl+Z)";
  if (game.busy() || game.isThinking || !game.Zaz->isItMyMove(game.humanWhite)) return "Wait for your move";
  rules::Move move;
  if (std::string refused = rules::ReadMove(game.chessGame.record().Current(), text, move); !refused.empty())
    return refused;
  const auto plies = static_cast<PainterHelper::i64>(game.chessGame.record().Plies());
  if (game.selSquare != move.from) game.tapSquare(move.from, Centre(game, move.from));
  // The referee has the last word, as it has over a tap.
  if (game.selSquare != move.from) return std::string(text) + " is not a legal move here";
  game.tapSquare(move.to, Centre(game, move.to));
  // A promotion opens the chooser; the typed piece answers it.
  if (game.board.promotionPending()) game.choosePromotion(move.promotion != 0 ? move.promotion : 'q');
  if (!game.busy()) return std::string(text) + " is not a legal move here";
  if (claim) game.claimDrawWithMove(plies + 1);
  return "";
}
