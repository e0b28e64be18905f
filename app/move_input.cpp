/*
 * Turns taps, drags, chooser choices, cursor presses and typed moves into one move on the
 * controller. They meet in play, which drops the selection and then either leaves a promotion
 * waiting on the board or fills animFrom, animTo and animPromotion; playNow starts the move from
 * those fields. A waiting promotion goes on through choosePromotion. The selection lives in the
 * controller's selSquare and targetSqs, and squares are found by the rectangles stored in its
 * sqDatas.
 */
#include "app/move_input.h"

#include <algorithm>

#include "app/painter_helper.h"
#include "app/rules/move_reader.h"
#include "engines/common/move_text.h"

bool MoveInput::humanPlays(int side) const { return game_.chessGame.twoPlayers || (side == 0) == game_.humanWhite; }

bool MoveInput::humanToMove() const { return game_.chessGame.twoPlayers || game_.Zaz->isItMyMove(game_.humanWhite); }

bool MoveInput::boardOpen() const { return !game_.isThinking && !game_.board.promotionPending() && humanToMove(); }

// A square with legal moves becomes the selection, so a tap on another movable piece switches to
// it. A tap on a square without any plays the move if the square is a target, and otherwise leaves
// the selection as it was.
void MoveInput::tapSquare(i64 square, toolkit::Point at) {
  PainterHelper& g = game_;
  if (square == g.selSquare) {
    // Pressed again: a drag starts, or the release clears the selection.
    g.board.press(square, at, true);
    return;
  }
  std::vector<i64> targets = g.Zaz->LegalMovesToSquares(square);
  if (!targets.empty()) {
    g.targetSqs = std::move(targets);
    g.selSquare = square;
    g.board.press(square, at, false);
    g.needPaint = true;
  }
  if (g.selSquare != -1 && std::find(g.targetSqs.begin(), g.targetSqs.end(), square) != g.targetSqs.end())
    play(g.selSquare, square, true);
}

void MoveInput::tapChooser(toolkit::Point at) {
  // The chooser's pieces lie in the squares from the promotion square
  // towards the board's middle, queen first.
  char piece = 'q';
  for (i64 k = 0; k < 4; ++k) {
    const i64 sq = game_.board.chooserSquare(k);
    const auto& rect = sq >= 0 ? game_.sqDatas[static_cast<std::size_t>(sq)].rect : std::nullopt;
    if (rect && rect->contains(at)) piece = "qrbn"[k];
  }
  choosePromotion(piece);
}

void MoveInput::choosePromotion(char piece) {
  // With no promotion waiting the choice is ignored, and animFrom, animTo and animPromotion keep
  // their values.
  const std::optional<BoardInteraction::Promotion> waiting = game_.board.takePromotion();
  if (!waiting) return;
  game_.animFrom = waiting->from;
  game_.animTo = waiting->to;
  game_.animPromotion = chess::IsPromotionLetter(piece) ? piece : 'q';
  game_.needPaint = true;
  playNow(waiting->animate);
}

void MoveInput::dragTo(toolkit::Point at) {
  if (game_.board.dragTo(at)) game_.needPaint = true;
}

void MoveInput::drop(toolkit::Point at) {
  PainterHelper& g = game_;
  // The release comes before the busy and selection tests, so that their early returns still end
  // the press; needPaint then redraws the piece where it belongs.
  const std::optional<BoardInteraction::Release> let = g.board.release();
  if (!let) return;
  g.needPaint = true;
  if (g.busy() || g.isThinking || g.selSquare != let->from) return;
  i64 on = -1;
  for (i64 i = 0; i < 64; ++i) {
    const auto& rect = g.sqDatas[static_cast<std::size_t>(i)].rect;
    if (rect && rect->contains(at)) on = i;
  }
  if (on >= 0 && on != let->from && std::find(g.targetSqs.begin(), g.targetSqs.end(), on) != g.targetSqs.end()) {
    play(let->from, on, false);
    return;
  }
  // Back on its own square without a drag: a second tap on it.
  if (on == let->from && !let->dragged && let->again) {
    g.selSquare = -1;
    g.targetSqs.clear();
  }
}

void MoveInput::actAtCursor() {
  BoardInteraction& board = game_.board;
  if (board.cursorSq < 0) {
    board.moveCursor(0, 0, game_.seatWhite());
    return;
  }
  // Without a stored rectangle centre would answer the point 0,0 and the tap would land there, so
  // the key does nothing instead.
  if (game_.sqDatas[static_cast<std::size_t>(board.cursorSq)].rect) {
    const toolkit::Point middle = centre(board.cursorSq);
    game_.verifyTap(middle.x, middle.y);
  }
}

std::string MoveInput::playTyped(std::string_view text) {
  PainterHelper& g = game_;
  // "draw" straight after the move claims a draw with it (the move line
  // takes no spaces, Space being the cursor's key).
  constexpr std::string_view kClaim = "draw";
  // Strictly longer than the word, so "draw" alone is read as a move. "Ng1draw" has 7 characters
  // and loses 4, which leaves "Ng1".
  const bool claim = text.size() > kClaim.size() && text.substr(text.size() - kClaim.size()) == kClaim;
  if (claim) text.remove_suffix(kClaim.size());
  while (claim && !text.empty() && text.back() == ' ') text.remove_suffix(1);
  // A move is made on the live board.
  g.browser.toLive();
  if (g.gameOver()) return "The game is over: start a new one (Ctrl+N) or take back (Ctrl+Z)";
  if (g.busy() || g.isThinking || !humanToMove()) return "Wait for your move";
  rules::Move move;
  if (std::string refused = rules::ReadMove(g.chessGame.record().Current(), text, move); !refused.empty())
    return refused;
  // Counted before the move starts: with 10 half-moves on the record, the claim is tied to the
  // 11th.
  const auto plies = static_cast<i64>(g.chessGame.record().Plies());
  // A square that is already selected is not tapped again, since tapSquare would take that for a
  // repeated press.
  if (g.selSquare != move.from) tapSquare(move.from, centre(move.from));
  // The referee has the last word, as it has over a tap.
  if (g.selSquare != move.from) return std::string(text) + " is not a legal move here";
  tapSquare(move.to, centre(move.to));
  // A promotion opens the chooser; the typed piece answers it.
  if (g.board.promotionPending()) choosePromotion(move.promotion != 0 ? move.promotion : 'q');
  if (!g.busy()) return std::string(text) + " is not a legal move here";
  if (claim) g.endings.claimWithMove(plies + 1);
  return "";
}

void MoveInput::play(i64 from, i64 to, bool animate) {
  PainterHelper& g = game_;
  g.selSquare = -1;
  g.targetSqs.clear();
  g.board.release();
  g.needPaint = true;
  if (PainterHelper::promotesOn(g.Zaz->pieceTypeAt(from), to)) {
    g.board.askPromotion(from, to, animate);
    return;
  }
  // Cleared so that the letter of an earlier promotion does not go with this move; choosePromotion
  // sets its own and joins at playNow.
  g.animPromotion = 0;
  g.animFrom = from;
  g.animTo = to;
  playNow(animate);
}

void MoveInput::playNow(bool animate) {
  PainterHelper& g = game_;
  g.clocks.moveMade();
  if (animate)
    g.AnimToMove(g.animFrom, g.animTo);
  else
    g.finishMove();
}

toolkit::Point MoveInput::centre(i64 square) const {
  const auto& rect = game_.sqDatas[static_cast<std::size_t>(square)].rect;
  return rect ? toolkit::Point{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2} : toolkit::Point{};
}
