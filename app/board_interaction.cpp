/*
 * Holds what the pointer and the keyboard have begun but not finished, with -1 as the mark of
 * nothing held, waiting or shown. A press stores a square, drags update its point, and release
 * hands the record out once and clears it; askPromotion and takePromotion pair up the same way.
 * Squares are numbered file + 8 * rank, so / 8 gives the rank and % 8 the file.
 */
#include "app/board_interaction.h"

#include <algorithm>
#include <cmath>

void BoardInteraction::press(i64 square, toolkit::Point at, bool again) {
  pressedAgain_ = again;
  dragSquare_ = square;
  dragAt_ = at;
  dragShown_ = false;
}

bool BoardInteraction::dragTo(toolkit::Point at) {
  if (dragSquare_ < 0) return false;
  dragAt_ = at;
  dragShown_ = true;
  return true;
}

std::optional<BoardInteraction::Release> BoardInteraction::release() {
  if (dragSquare_ < 0) return std::nullopt;
  const Release let{dragSquare_, dragShown_, pressedAgain_};
  dragSquare_ = -1;
  dragShown_ = false;
  return let;
}

void BoardInteraction::askPromotion(i64 from, i64 to, bool animate) {
  promoFrom_ = from;
  promoTo_ = to;
  promoAnimate_ = animate;
}

BoardInteraction::i64 BoardInteraction::chooserSquare(i64 k) const {
  if (!promotionPending() || k < 0 || k > 3) return -1;
  // The choices run inward from either edge: for promoTo_ 60, k = 3 gives 60 - 24 = 36; for
  // promoTo_ 4 it gives 4 + 24 = 28.
  const i64 step = promoTo_ / 8 == 7 ? -8 : 8;
  return promoTo_ + k * step;
}

std::optional<BoardInteraction::Promotion> BoardInteraction::takePromotion() {
  if (!promotionPending()) return std::nullopt;
  const Promotion waiting{promoFrom_, promoTo_, promoAnimate_};
  promoFrom_ = promoTo_ = -1;
  return waiting;
}

void BoardInteraction::moveCursor(int right, int up, bool humanWhite) {
  if (cursorSq < 0) {
    cursorSq = humanWhite ? 12 : 52;
    return;
  }
  // Equal flags mean Black sits at the bottom, so both axes flip: the right arrow on square 52
  // then leads to 51.
  if (humanWhite == turned) {
    right = -right;
    up = -up;
  }
  const i64 file = std::clamp<i64>(cursorSq % 8 + right, 0, 7);
  const i64 rank = std::clamp<i64>(cursorSq / 8 + up, 0, 7);
  cursorSq = file + 8 * rank;
}

bool BoardInteraction::type(std::string_view text) {
  // A move is a few plain characters; Space is a key of its own.
  const bool starting = typedMove.empty();
  for (char c : text) {
    if (c <= ' ' || c > '~') continue;
    // The limit is asked anew for each character, so it rises from 12 to 48 once "name" stands at
    // the front.
    if (typedMove.size() < longest()) typedMove += c;
  }
  return starting && !typedMove.empty();
}

std::size_t BoardInteraction::longest() const {
  // A player's name ("name white Alice") is longer than any move.
  constexpr std::size_t kLongestMove = 12, kLongestNaming = 48;
  return typedMove.rfind("name", 0) == 0 ? kLongestNaming : kLongestMove;
}

bool BoardInteraction::typeSpace() {
  // The prefix test comes first, so back() never meets an empty string.
  if (typedMove.rfind("name", 0) != 0 || typedMove.back() == ' ' || typedMove.size() >= longest()) return false;
  typedMove += ' ';
  return true;
}

void BoardInteraction::scrollList(double lines, i64 rows, i64 shown) {
  // Two rows a notch; towards the end brings the scroll back to 0.
  const i64 most = std::max<i64>(0, rows - shown);
  // Negative lines raise the scroll: -1 adds two rows, up to rows - shown.
  listScroll = std::clamp<i64>(listScroll - static_cast<i64>(std::lround(lines * 2)), 0, most);
}

void BoardInteraction::reset() {
  dragSquare_ = -1;
  dragShown_ = false;
  promoFrom_ = promoTo_ = -1;
}
