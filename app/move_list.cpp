/*
 * Keeps a game and its SAN texts in step, one entry in san_ for each half-move in game_.
 */
#include "app/move_list.h"

#include "app/rules/san.h"

bool MoveList::Play(const rules::Move& move) {
  // SAN depends on the position before the move, so that is copied before game_ advances.
  const rules::Position before = game_.Current();
  if (!game_.Play(move)) return false;
  san_.push_back(rules::ToSan(before, move));
  return true;
}

bool MoveList::TakeBack() {
  if (!game_.TakeBack()) return false;
  san_.pop_back();
  return true;
}

void MoveList::Clear() { Clear(rules::Position()); }

void MoveList::Clear(const rules::Position& start) {
  game_ = rules::Game(start);
  san_.clear();
}

std::vector<MoveList::Row> MoveList::Rows() const {
  std::vector<Row> rows;
  const rules::Position& start = game_.Start();
  // A set-up position with Black to move starts its sheet with "1. ...".
  std::size_t ply = 0;
  int number = start.FullMoveNumber();
  // Black to move at number 12 with four half-moves gives 12 "..." and the first, 13 with two, and
  // 14 with the last alone.
  if (!start.WhiteToMove() && !san_.empty()) {
    rows.push_back({number, "...", san_[0]});
    ply = 1;
    ++number;
  }
  for (; ply < san_.size(); ply += 2, ++number)
    rows.push_back({number, san_[ply], ply + 1 < san_.size() ? san_[ply + 1] : ""});
  return rows;
}
