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

  PainterHelper& game;
};
