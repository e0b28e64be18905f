/*
 * Paints one frame from the controller's state and stores the rectangles that later input is
 * matched with. The controller holds the canvas during paint, and the drawing steps reach it
 * there. They run as layers: board, buttons, moving piece, held piece, promotion chooser, side
 * panel. The order matters twice, since later layers cover earlier ones, and the chooser and the
 * capture pictures need the square rectangles that drawBoard has just saved. Squares count from 0
 * at a1 to 63 at h8, and are mirrored when White is not at the bottom.
 */
#include "app/painter.h"

#include <algorithm>
#include <cmath>

#include "app/panel_layout.h"
#include "app/side_panel.h"

namespace {

constexpr toolkit::Color kLightSquare = 0xFFF0EFCA;
constexpr toolkit::Color kDarkSquare = 0xFF643D2B;
constexpr toolkit::Color kSelectionFrame = 0xFF0056EB;
constexpr toolkit::Color kTargetFrame = 0xFFEB0047;
constexpr double kFrameWidth = 3.0;
// The keyboard's square cursor: inside the target frame, so both show.
constexpr toolkit::Color kCursorFrame = 0xFF00C853;
constexpr double kCursorInset = 5.0;
// The last move's squares: warm tints that keep light and dark apart and
// leave the blue and red frames easy to see.
constexpr toolkit::Color kLastMoveLight = 0xFFF3E17A;
constexpr toolkit::Color kLastMoveDark = 0xFFAD8630;
constexpr toolkit::Color kChooserBack = 0xFFFDFCF5;
constexpr toolkit::Color kChooserEdge = 0xFF2F3B40;
// The engine that answers the human: a lit frame around its button's cell,
// steady (the red lamp is the busy light).
constexpr toolkit::Color kActiveEngineFrame = 0xFFFFC107;

using i64 = PainterHelper::i64;

}  // namespace

void myPainter::paint(toolkit::Canvas& canvas, toolkit::Size size) {
  game.canvas = &canvas;
  game.adjustSqSize(static_cast<i64>(size.width), static_cast<i64>(size.height));
  drawBoard();
  drawButtonsTexts();
  // A move made while an earlier position is shown flies on the live board only.
  if (game.animCnt > 0 && !game.browser.viewing()) drawAnim();
  drawDragged();
  drawPromotionChooser();
  // Cleared even when there is no room for a panel, so that areas from an earlier, larger window
  // do not linger.
  game.layout().clear();
  if (const auto panel = SidePanelRect(game.sqSize, size.width, size.height))
    SidePanel(game, game.layout(), canvas).draw(*panel);
  // The canvas lives only as long as this paint.
  game.canvas = nullptr;
}

void myPainter::drawBoard() {
  for (i64 rank = 7; rank >= 0; --rank)
    for (i64 file = 0; file < 8; ++file) drawSquare(rank, file);
}

void myPainter::drawSquare(i64 rank, i64 file) {
  const double a = game.sqSize;
  const double r = game.r();
  i64 d = file + 8 * rank;
  // The lower left corner is rank 0, file 0: square 0 (a1) with White at the bottom, 63 (h8) with
  // Black there.
  if (!game.whiteAtBottom()) d = 63 - d;
  const toolkit::Rect square =
      toolkit::Rect::fromLTWH(10 + static_cast<double>(file) * a, 10 + static_cast<double>(7 - rank) * a, a, a);
  // File plus rank is odd on light squares: a1 gives 0, dark, and b1 gives 1, light. Since d is
  // the board's own square, turning the board does not change its colour.
  const bool light = ((d % 8) + (d / 8)) % 2 == 1;
  const bool last = d == game.shownLastFrom() || d == game.shownLastTo();
  game.canvas->fillRect(square, last ? (light ? kLastMoveLight : kLastMoveDark) : light ? kLightSquare : kDarkSquare);
  game.saveSqRect(d, square);
  drawCoordinates(rank, file, d, square, light);
  const i64 color = game.pieceColAt(d);
  // A dragged piece is left out here together with its selection frame, and drawDragged paints it
  // at the pointer; the frames on its targets stay.
  const bool lifted = d == game.board.dragSquare() && game.board.dragShown();
  if (color != -1 && !lifted) {
    const i64 t = game.pieceTypeAt(d);
    const double s = PainterHelper::scale(t);
    const toolkit::Rect piece =
        toolkit::Rect::fromLTWH(static_cast<double>(file) * a + PainterHelper::x0(t) * r,
                                static_cast<double>(7 - rank) * a + PainterHelper::y0(t) * r, a * s, a * s);
    drawImage(piece, game.imgCoTy(color, t), s);
    if (d == game.selSquare) game.canvas->strokeRect(piece, kSelectionFrame, kFrameWidth);
  }
  for (i64 target : game.targetSqs)
    if (target == d) game.canvas->strokeRect(square, kTargetFrame, kFrameWidth);
  if (d == game.board.cursorSq)
    game.canvas->strokeRect({square.left + kCursorInset, square.top + kCursorInset, square.right - kCursorInset,
                             square.bottom - kCursorInset},
                            kCursorFrame, kFrameWidth);
}

void myPainter::drawCoordinates(i64 rank, i64 file, i64 square, const toolkit::Rect& rect, bool light) {
  // Only the left column and the bottom row carry labels. Rank and file are places on the screen,
  // while the text comes from square: with Black at the bottom, the lower left corner reads 8 and
  // h.
  if (rank != 0 && file != 0) return;
  // The text shrinks with the square but stops at 7: a square of 60 gives 10.2, while one of 40
  // would give 6.8 and gets 7.
  const toolkit::Font font{std::max(7.0, game.sqSize * 0.17), toolkit::FontWeight::bold};
  const toolkit::Color color = light ? kDarkSquare : kLightSquare;
  const double pad = game.sqSize * 0.05;
  const double lineHeight = game.canvas->measureText("a", font).height;
  if (file == 0) {
    const std::string number(1, static_cast<char>('1' + square / 8));
    const toolkit::Rect corner =
        toolkit::Rect::fromLTWH(rect.left + pad, rect.top + pad * 0.5, rect.width(), lineHeight);
    game.canvas->drawText(number, corner, font, color);
  }
  if (rank == 0) {
    const std::string letter(1, static_cast<char>('a' + square % 8));
    const toolkit::Rect corner =
        toolkit::Rect::fromLTWH(rect.left, rect.bottom - lineHeight - pad * 0.5, rect.width() - pad, lineHeight);
    game.canvas->drawText(letter, corner, font, color, toolkit::TextAlign::right);
  }
}

void myPainter::drawDragged() {
  const i64 held = game.board.dragSquare();
  if (held < 0 || !game.board.dragShown()) return;
  const i64 color = game.pieceColAt(held);
  if (color == -1) return;
  const i64 t = game.pieceTypeAt(held);
  const toolkit::Point at = game.board.dragAt();
  const double a = game.sqSize;
  const double s = PainterHelper::scale(t);
  const toolkit::Rect piece = toolkit::Rect::fromLTWH(at.x - a * s / 2, at.y - a * s / 2, a * s, a * s);
  drawImage(piece, game.imgCoTy(color, t), s);
}

void myPainter::drawPromotionChooser() {
  if (!game.board.promotionPending()) return;
  // The side that promotes: the side to move.
  const i64 color = game.chessGame.record().Current().WhiteToMove() ? 0 : 1;
  for (i64 k = 0; k < 4; ++k) {
    const i64 sq = game.board.chooserSquare(k);
    if (sq < 0) continue;
    const auto& rect = game.sqDatas[static_cast<std::size_t>(sq)].rect;
    if (!rect) continue;
    game.canvas->fillRect(*rect, kChooserBack);
    game.canvas->strokeRect(*rect, kChooserEdge, 1.0);
    const i64 type = 1 + k;  // queen, rook, bishop, knight
    const double s = PainterHelper::scale(type);
    // Half of the room left over goes on each side, which centres the piece: a scale of 0.8 in a
    // square 60 wide gives an inset of 6.
    const double inset = rect->width() * (1 - s) / 2;
    drawImage(toolkit::Rect::fromLTWH(rect->left + inset, rect->top + inset, rect->width() * s, rect->height() * s),
              game.imgCoTy(color, type), s);
  }
}

void myPainter::drawImage(const toolkit::Rect& rect, const toolkit::Image* image, double scale) {
  if (image == nullptr) return;
  // The scale sets the image's size before the fit: 120 wide at scale 1.2 counts as 100, and in a
  // rectangle 72 wide fit is 0.72, so it is drawn 72 wide. One factor serves both directions,
  // which keeps the proportions.
  double w = image->width() / scale;
  double h = image->height() / scale;
  // Shrunk to fit, never enlarged.
  const double fit = std::min({1.0, rect.width() / w, rect.height() / h});
  w *= fit;
  h *= fit;
  const double left = rect.left + (rect.width() - w) / 2;
  const double top = rect.top + (rect.height() - h) / 2;
  game.canvas->drawImage(*image, toolkit::Rect::fromLTWH(left, top, w, h));
}

void myPainter::drawButtonsTexts() {
  static constexpr ImageSlot kButtons[7] = {imgNewGame, imgTakeBack, imgZaz, imgTarvo, imgGorvel, imgPgnView, imgAbout};
  for (i64 slot = 0; slot <= 6; ++slot) drawButtTxt(game.image(kButtons[slot]), slot);
  // Later rules override earlier ones; imageSlotCount stands for none.
  ImageSlot status = imageSlotCount;
  if (game.isRepetition) status = imgRepeating;
  if (game.isYourMove) status = imgYourMove;
  // An end without a picture of its own (a dead position, a resignation,
  // a draw agreed or claimed): the panel says why.
  if (game.gameOver()) status = imageSlotCount;
  if (game.isStaleMate) status = imgStaleMate;
  if (game.isCheck) status = imgCheck;
  if (game.isCheckMate) status = game.resultTxt == "1-0" ? imgCheckMate10 : imgCheckMate01;
  // Tested last, so while an engine thinks its picture replaces the others, even that of a check.
  if (game.isThinking) status = imgThinking;
  if (status != imageSlotCount) drawButtTxt(game.image(status), 7);
}

void myPainter::drawButtTxt(const toolkit::Image* image, i64 slot) {
  const double a = game.sqSize;
  const double r = game.r();
  // An upright or square window has the buttons in a row below the board, a wider one in a column
  // to its right, so slot counts along x or along y.
  const bool upright = game.width <= game.height;
  const double baseX = upright ? static_cast<double>(slot) * a : 8 * a;
  const double baseY = upright ? 8 * a : static_cast<double>(slot) * a;
  const bool isStatus = slot == 7;
  const double f = isStatus ? 1.8 : 1.2;
  const double offX = isStatus ? -2 * r : 4 * r;
  const double offY = isStatus ? -20 * r : 4 * r;
  const toolkit::Rect rect = toolkit::Rect::fromLTWH(baseX + offX, baseY + offY, a * f, a * f);
  drawImage(rect, image, f);
  if (slot >= 2 && slot <= 4) {
    // The button's own cell: the slot less the 0.1a it shares with each
    // neighbour, so that the frame stays clear of them.
    if (slot - 1 == game.activeEngine)
      game.canvas->strokeRect({rect.left + 0.1 * a, rect.top + 0.1 * a, rect.right - 0.1 * a, rect.bottom - 0.1 * a},
                              kActiveEngineFrame, kFrameWidth);
    const EngineAdapter* engine = game.adapterOf(slot - 1);
    const bool busy = engine != nullptr && (engine->thinkCnt > 0 || engine->pickCnt > 0);
    // The lamp's place follows the square size but its own size does not: f is 1.2 for these
    // slots, so it is 14.4 wide on any board.
    const toolkit::Rect lamp = toolkit::Rect::fromLTWH(baseX + 0.55 * a * f, baseY + 0.6 * a * f, 12 * f, 12 * f);
    drawImage(lamp, game.image(busy ? imgLampOn : imgLampOff), 1.0);
  }
  game.saveButTxtRect(slot, rect);
}

void myPainter::drawAnim() {
  const double a = game.sqSize;
  const double r = game.r();
  // Once mirrored, b and c are places on the screen; animTo remains the board's square for the
  // lookups further down.
  i64 b = game.animFrom;
  i64 c = game.animTo;
  if (!game.whiteAtBottom()) {
    b = 63 - b;
    c = 63 - c;
  }
  // An animCnt of 10 puts the piece at its start, 5 halfway and 0 at its goal. From e2 (12) to e4
  // (28) with White at the bottom, 5 gives row 6 - 2 * 0.5 = 5, counted from 0 at the top, which
  // is e3.
  const double t = 1.0 - static_cast<double>(game.animCnt) / 10.0;
  const i64 k = game.animType();
  const double s = PainterHelper::scale(k);
  const double left =
      static_cast<double>(b % 8) * a + static_cast<double>(c % 8 - b % 8) * a * t + PainterHelper::x0(k) * r;
  const double top =
      static_cast<double>(7 - b / 8) * a + static_cast<double>(b / 8 - c / 8) * a * t + PainterHelper::y0(k) * r;
  drawImage(toolkit::Rect::fromLTWH(left, top, a * s, a * s), game.imgCoTy(game.animCol(), k), s);
  // A piece on the goal square means a capture; en passant shows no explosion, as its goal is
  // empty. Counts 7 and 6 show the first picture, 5 and 4 the second, 3 and 2 the third, and 1 the
  // last.
  if (game.animCnt < 8 && game.pieceColAt(game.animTo) != -1) {
    const auto& target = game.sqDatas[static_cast<std::size_t>(game.animTo)].rect;
    if (!target) return;
    const ImageSlot frame = game.animCnt >= 6   ? imgExpl1
                            : game.animCnt >= 4 ? imgExpl2
                            : game.animCnt >= 2 ? imgExpl3
                                                : imgExpl4;
    drawImage(*target, game.image(frame), s);
  }
}
