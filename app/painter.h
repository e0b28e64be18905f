// Draws the whole screen from the controller's state and records, as it
// goes, the rectangles that taps are tested against.
#pragma once

#include "app/painter_helper.h"
#include "toolkit/canvas.h"

class myPainter {
 public:
  explicit myPainter(PainterHelper& game) : game(game) {}

  void paint(toolkit::Canvas& canvas, toolkit::Size size);
  void drawBoard();
  void drawSquare(PainterHelper::i64 rank, PainterHelper::i64 file);
  void drawImage(const toolkit::Rect& rect, const toolkit::Image* image, double scale);
  void drawButtonsTexts();
  void drawButtTxt(const toolkit::Image* image, PainterHelper::i64 slot);
  void drawAnim();
  // The file letter and rank number in the corners of the edge squares.
  void drawCoordinates(PainterHelper::i64 rank, PainterHelper::i64 file, PainterHelper::i64 square,
                       const toolkit::Rect& rect, bool light);
  // A judged move shown from the position before it: the better move and
  // the move played, each as an arrow.
  void drawJudgedMove();
  // The hint's move on the live board, while it is the player's move still.
  void drawHint();
  // An arrow between the centres of two squares.
  void drawArrow(PainterHelper::i64 from, PainterHelper::i64 to, toolkit::Color color);
  // The piece held by the pointer, over everything on the board.
  void drawDragged();
  // Queen, rook, bishop and knight over the promotion square and the three
  // below it (towards the board's middle).
  void drawPromotionChooser();

  PainterHelper& game;
};
