// What the player does on the board beyond the taps of the design: a piece
// dragged under the pointer, the promotion chooser, the keyboard's square
// cursor, the move being typed and the move list's scroll. The controller
// asks it at a tap and a release; the painter and the panel read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/geometry.h"

class BoardInteraction {
 public:
  using i64 = std::int64_t;

  // ---- drag and drop --------------------------------------------------------
  // A press on a piece of the human's that is (now) selected: it may be
  // dragged. `again`: it was already selected before the press.
  void press(i64 square, toolkit::Point at, bool again);
  // The pointer moved with the button down; false when nothing is held.
  bool dragTo(toolkit::Point at);
  // What the release let go of.
  struct Release {
    i64 from;      // the square the piece was pressed on
    bool dragged;  // it moved since the press
    bool again;    // the press fell on the piece already selected
  };
  std::optional<Release> release();
  // The piece being held: its square (-1 when none) and where the pointer
  // holds it; drawn under the pointer once it has moved.
  i64 dragSquare() const { return dragSquare_; }
  toolkit::Point dragAt() const { return dragAt_; }
  bool dragShown() const { return dragShown_; }

  // ---- the promotion chooser -----------------------------------------------
  // The human's pawn from `from` has reached the last rank on `to` and waits
  // for its piece; `animate`: the move is animated once chosen.
  void askPromotion(i64 from, i64 to, bool animate);
  bool promotionPending() const { return promoFrom_ >= 0; }
  // The square the chooser stands over; -1 when none waits.
  i64 promotionSquare() const { return promoTo_; }
  // The chooser's k-th piece (0 queen, 1 rook, 2 bishop, 3 knight) stands on
  // this square: from the promotion square towards the board's middle.
  i64 chooserSquare(i64 k) const;
  // The waiting move, which the chooser then leaves.
  struct Promotion {
    i64 from, to;
    bool animate;
  };
  std::optional<Promotion> takePromotion();

  // ---- the board's side -------------------------------------------------------
  // The player turned the board: the side at the bottom is the other one
  // than the human's. Kept through new games.
  bool turned = false;

  // ---- the keyboard's square cursor -----------------------------------------
  // -1 while hidden.
  i64 cursorSq = -1;
  // Moves it as the arrows point on the screen, where the board may be
  // turned; the first arrow only shows it, on the human's king's pawn.
  void moveCursor(int right, int up, bool humanWhite);

  // ---- the move being typed -------------------------------------------------
  // "" hides it.
  std::string typedMove;
  // Adds the plain characters of `text`, as far as a move can be long; true
  // when a move starts with it.
  bool type(std::string_view text);
  // Space, which is a key of its own: a space in a player's name being
  // typed; false elsewhere (it then acts on the cursor).
  bool typeSpace();

  // ---- the move list --------------------------------------------------------
  // How many rows the move list is scrolled up from its end; a move brings
  // the end back into view.
  i64 listScroll = 0;
  // The wheel's `lines` (negative: towards the start) over a list of `rows`
  // rows of which `shown` fit.
  void scrollList(double lines, i64 rows, i64 shown);

  // Drops the held piece and the waiting promotion (a new game, a take back,
  // another game put on the board).
  void reset();

 private:
  std::size_t longest() const;
  i64 dragSquare_ = -1;
  toolkit::Point dragAt_{};
  bool dragShown_ = false;
  bool pressedAgain_ = false;
  i64 promoFrom_ = -1, promoTo_ = -1;
  bool promoAnimate_ = true;
};
