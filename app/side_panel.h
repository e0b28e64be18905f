// Draws the side panel: the engine you play and what it does, the level
// with its "-" and "+", the engine's depth, score and line, the game's moves
// as a score sheet with the last one marked, the move being typed, a
// notice, and how the game stands. Records in the layout the panel's box and
// how many rows of moves it shows, for the wheel, and the level's controls,
// for taps; changes nothing else.
#pragma once

#include "app/painter_helper.h"
#include "app/screen_layout.h"
#include <string>
#include <vector>

#include "toolkit/canvas.h"

class SidePanel {
 public:
  SidePanel(const PainterHelper& game, ScreenLayout& layout, toolkit::Canvas& canvas)
      : game_(game), layout_(layout), canvas_(canvas) {}

  void draw(const toolkit::Rect& box);

  // "ZAZ", "Tarvo" or "Gorvel" for the controller's engine number.
  static const char* engineName(PainterHelper::i64 engine);

 private:
  // One line of text cut to the box's width with "…" when it is longer.
  void line(const std::string& text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color color,
            toolkit::TextAlign align = toolkit::TextAlign::left);

  // What the header says: the engine and what it does, or whose move it
  // is between two players.
  std::string headerText() const;
  // The control that turns to two players or back to the engine, on the
  // row's right end when there is room; returns what is left for the words.
  toolkit::Rect playersControl(const toolkit::Rect& row, toolkit::Font font);

  // Resign, the draw (claim or offer) and Turn, in one row.
  void controlsLine(const toolkit::Rect& row, toolkit::Font font);

  // Both clocks, the running one marked, and the clock's control.
  void clockLine(const toolkit::Rect& row, toolkit::Font font, toolkit::Font bold);

  // `text` in lines of at most `width`, broken between words.
  std::vector<std::string> wrap(const std::string& text, toolkit::Font font, double width);

  // The level and its two controls, whose boxes the layout keeps for taps.
  void levelLine(const toolkit::Rect& row, toolkit::Font font, toolkit::Font sign);

  const PainterHelper& game_;
  ScreenLayout& layout_;
  toolkit::Canvas& canvas_;
};
