// The human's move, from the input to its start on the controller: the
// board's part of a tap, drag and drop, the promotion chooser's choice, the
// square cursor and the typed move. Whose move it is, and whether a human
// may move now, is asked here and nowhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/geometry.h"

class PainterHelper;

class MoveInput {
 public:
  using i64 = std::int64_t;

  explicit MoveInput(PainterHelper& game) : game_(game) {}
  MoveInput(const MoveInput&) = delete;
  MoveInput& operator=(const MoveInput&) = delete;

  // A human plays `side` (0 White): both sides between two players, else
  // humanWhite's side, the engine playing the other one.
  bool humanPlays(int side) const;
  // A human plays the side to move on the referee's board.
  bool humanToMove() const;
  // The board takes the human's move now: on the human's turn, not during a
  // think and not while the chooser waits.
  bool boardOpen() const;

  // The board's part of a tap on `square` at `at` (selection, move), as
  // verifyTap does it for every square the tap falls in.
  void tapSquare(i64 square, toolkit::Point at);
  // A tap at `at` while the chooser waits: the chooser's piece under it,
  // the queen anywhere else.
  void tapChooser(toolkit::Point at);
  // 'q', 'r', 'b' or 'n' plays the waiting promotion; anything else plays
  // the queen.
  void choosePromotion(char piece);
  // The pointer that pressed on a piece of the human's moved (a drag), and
  // was released: on a framed target the move is played at once, without
  // the animation; anywhere else the piece goes back. A release without a
  // drag on the piece that was already selected clears the selection.
  void dragTo(toolkit::Point at);
  void drop(toolkit::Point at);
  // Space or Enter on the cursor's square: a tap at its middle; the first
  // press only shows the cursor.
  void actAtCursor();
  // A move typed on the keyboard ("e4", "Nxf3", "e7e8n", "O-O"), played as
  // its two taps would play it: animated, then answered. Followed by "draw"
  // ("Ng1draw") it claims a draw with the move: a third repetition or fifty
  // moves that the move itself makes. "" once the move has started, else
  // why not, in words.
  std::string playTyped(std::string_view text);

 private:
  // Starts the move from `from` to `to`, asking for the piece first when it
  // promotes.
  void play(i64 from, i64 to, bool animate);
  // The move in animFrom, animTo and animPromotion is made: its clock stops
  // and it animates, or is played at once.
  void playNow(bool animate);
  // The middle of square `square` as the last paint drew it.
  toolkit::Point centre(i64 square) const;

  PainterHelper& game_;
};
