/*
 * Keeps the half-move count of the position being viewed and answers questions about pieces and
 * moves from the game's record at that count. An empty `shown_` means live, so show hands a count
 * at or past the game's end to toLive and never stores it. Steps, taps and showJudged go through
 * show, which clears the judgement and the live board's selection.
 */
#include "app/game_browser.h"

#include <algorithm>
#include <cctype>

#include "app/painter_helper.h"
#include "app/pgn_games.h"
#include "app/screen_layout.h"

std::size_t GameBrowser::ply() const { return shown_ ? *shown_ : game_.chessGame.record().Plies(); }

void GameBrowser::showJudged(std::size_t move) {
  if (move >= game_.chessGame.record().Plies()) return;
  show(move);
  // Set after show, which clears it.
  judged_ = move;
}

void GameBrowser::show(std::size_t ply) {
  judged_.reset();
  const std::size_t plies = game_.chessGame.record().Plies();
  if (ply >= plies) {
    toLive();
    return;
  }
  // Taken only when viewing begins; going on to another earlier position keeps the first count, so
  // toLive still notices what was played since.
  if (!shown_) pliesAtStart_ = plies;
  shown_ = ply;
  // What was selected belongs to the live board.
  game_.selSquare = -1;
  game_.targetSqs.clear();
  game_.board.release();
  game_.needPaint = true;
}

void GameBrowser::step(std::int64_t halfMoves) {
  // Signed, so that going back past the start can be clamped: from half-move 1, a step of -2 gives
  // -1 and shows 0.
  const auto to = static_cast<std::int64_t>(ply()) + halfMoves;
  show(static_cast<std::size_t>(std::max<std::int64_t>(0, to)));
}

void GameBrowser::toLive() {
  if (!shown_) return;
  shown_.reset();
  judged_.reset();
  game_.needPaint = true;
  const MoveList& sheet = game_.chessGame.sheet();
  if (sheet.Plies() <= pliesAtStart_) return;
  // The engine moved while the player looked back.
  const std::string mover = game_.chessGame.twoPlayers ? "The game" : EngineName(game_.activeEngine);
  game_.notice.show(mover + " played " + sheet.San().back() + " while you looked back", Notice::Tone::information);
}

std::string GameBrowser::words() const {
  if (!shown_) return "";
  if (*shown_ == 0) return "Viewing the start \xE2\x80\x94 End returns";
  // The move is numbered from the position before it. From the usual start, 23 half-moves shown
  // read the position after 22, White to move in move 12, for "Viewing move 12"; 24 shown give
  // "12...".
  const rules::Position& before = game_.chessGame.record().PositionAt(*shown_ - 1);
  return "Viewing move " + std::to_string(before.FullMoveNumber()) + (before.WhiteToMove() ? "" : "...") +
         " \xE2\x80\x94 End returns";
}

std::int64_t GameBrowser::colourAt(int square) const {
  const char piece = game_.chessGame.record().PositionAt(ply()).At(square);
  if (piece == '.') return -1;
  return std::isupper(static_cast<unsigned char>(piece)) ? 0 : 1;
}

std::int64_t GameBrowser::typeAt(int square) const {
  const char piece = static_cast<char>(
      std::tolower(static_cast<unsigned char>(game_.chessGame.record().PositionAt(ply()).At(square))));
  static constexpr char kTypes[] = "kqrbnp";
  const char* at = std::find(kTypes, kTypes + 6, piece);
  return at == kTypes + 6 ? -1 : at - kTypes;
}

std::int64_t GameBrowser::lastFrom() const {
  return ply() == 0 ? -1 : game_.chessGame.record().Moves()[ply() - 1].from;
}

std::int64_t GameBrowser::lastTo() const { return ply() == 0 ? -1 : game_.chessGame.record().Moves()[ply() - 1].to; }

void GameBrowser::tapPanel(const ScreenLayout& layout, toolkit::Point at) {
  const auto marked = [&layout](std::size_t move) {
    return move < layout.markedMoves.size() && layout.markedMoves[move];
  };
  // The list's last move returns to the game.
  for (const auto& [cell, ply] : layout.moveCells)
    if (cell.contains(at)) {
      // Cells carry the count after their move while marks go by move index from 0, hence the 1
      // taken off.
      if (marked(ply - 1))
        showJudged(ply - 1);
      else
        show(ply);
    }
  // A point of the graph shows its position; a marked one the move that
  // led there.
  if (layout.graph && layout.graph->contains(at) && layout.graphPositions > 0) {
    const toolkit::Rect& graph = *layout.graph;
    const double column = graph.width() / static_cast<double>(layout.graphPositions);
    // With a width of 200 for 50 positions a column is 4 wide, so a tap 30 from the left gives
    // 7.5, cut to position 7; the clamp keeps the right edge at 49.
    const auto position = static_cast<std::size_t>(
        std::clamp((at.x - graph.left) / column, 0.0, static_cast<double>(layout.graphPositions - 1)));
    if (position > 0 && marked(position - 1))
      showJudged(position - 1);
    else
      show(position);
  }
}
