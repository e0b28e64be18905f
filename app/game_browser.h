// The game's earlier positions shown on the board while the live game goes
// on: a half-move back or forward, the start, a move picked in the list, and
// back to the live position. Nothing here changes the game; the painter and
// the panel read what is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/geometry.h"

class PainterHelper;
struct ScreenLayout;

class GameBrowser {
 public:
  explicit GameBrowser(PainterHelper& game) : game_(game) {}
  GameBrowser(const GameBrowser&) = delete;
  GameBrowser& operator=(const GameBrowser&) = delete;

  // An earlier position is on the board.
  bool viewing() const { return shown_.has_value(); }
  // The half-moves played up to the shown position (the live game's count
  // while none is viewed).
  std::size_t ply() const;
  // Shows the position after `ply` half-moves; the live one from the
  // game's length on.
  void show(std::size_t ply);
  // `halfMoves` back (negative) or forward from what is shown.
  void step(std::int64_t halfMoves);
  void toStart() { show(0); }
  // Shows the position before move `move` (0 the first), for its judgement
  // drawn on the board; nothing when the move is not in the game.
  void showJudged(std::size_t move);
  // The move whose judgement is shown: the position before it is on the
  // board since showJudged.
  std::optional<std::size_t> judged() const { return shown_ && judged_ == shown_ ? judged_ : std::nullopt; }
  // A tap on the panel's list of moves or its graph shows that position;
  // a move the review marked, the position before it with its judgement.
  void tapPanel(const ScreenLayout& layout, toolkit::Point at);
  // Back to the live position; a move played meanwhile is told.
  void toLive();
  // The game was replaced or taken back: the live position, nothing told.
  void forget() {
    shown_.reset();
    judged_.reset();
  }
  // "Viewing move 12 — End returns", "Viewing move 12... — End returns",
  // "Viewing the start — End returns"; "" while live.
  std::string words() const;
  // The shown position's piece on `square`: colour 0/1 (-1 for none) and
  // the controller's piece type.
  std::int64_t colourAt(int square) const;
  std::int64_t typeAt(int square) const;
  // The squares of the move that led to the shown position; -1 before the
  // first.
  std::int64_t lastFrom() const;
  std::int64_t lastTo() const;

 private:
  PainterHelper& game_;
  std::optional<std::size_t> shown_;
  std::optional<std::size_t> judged_;
  // The game's length when the viewing began, to tell what came meanwhile.
  std::size_t pliesAtStart_ = 0;
};
