// The game's earlier positions shown on the board while the live game goes
// on: a half-move back or forward, the start, a move picked in the list, and
// back to the live position. Nothing here changes the game; the painter and
// the panel read what is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class PainterHelper;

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
  // Back to the live position; a move played meanwhile is told.
  void toLive();
  // The game was replaced or taken back: the live position, nothing told.
  void forget() { shown_.reset(); }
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
  // The game's length when the viewing began, to tell what came meanwhile.
  std::size_t pliesAtStart_ = 0;
};
