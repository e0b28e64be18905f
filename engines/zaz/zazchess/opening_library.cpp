// The byte-coded opening tree: one byte per move, holding the move's number
// in the generator's list of its position (bits 0-5), "has continuations"
// (bit 6) and "last alternative" (bit 7). Byte 63 separates the alternatives
// that may be chosen from those that are only recognised.
#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

constexpr bool HasContinuation(i64 b) { return (b & 64) != 0; }
constexpr bool IsLast(i64 b) { return b >= 128; }

}  // namespace

i64 ZAZ::LibByte(i64 pos) const {
  // Outside the data reads as a last alternative without continuations, so
  // a walk can never run past either end.
  if (pos < 0 || U(pos) >= library.size()) return 128;
  return library[U(pos)];
}

void ZAZ::NextLibNo(bool choosing) {
  if (!IsLast(LibByte(bookPos))) {
    i64 level = 0;
    do {
      const i64 b = LibByte(bookPos);
      ++bookPos;
      level += (b < 128 ? 1 : 0) - (HasContinuation(b) ? 0 : 1);
    } while (level != 0 && U(bookPos) < library.size());
    if (!choosing || LibByte(bookPos) != libMarker) return;
  }
  FirstLibNo();
}

void ZAZ::FirstLibNo() {
  while (bookPos > 0 && !HasContinuation(LibByte(bookPos - 1))) {
    i64 sum = 0;
    do {
      --bookPos;
      const i64 b = LibByte(bookPos);
      sum += (HasContinuation(b) ? 0 : 1) - (b < 128 ? 1 : 0);
    } while (sum != 0 && bookPos > 0);
  }
}

void ZAZ::FindNode() {
  ++bookPos;
  if (stackIndex >= bookTarget) {
    bookFound = true;
    return;
  }
  bookMoveNo = -1;
  InitMovGen();
  MOVETYPE played{};
  for (i64 n = 0; n < genCount; ++n) {
    ReadNext();
    if (EqMove(Next, bookMoves[U(stackIndex)])) {
      bookMoveNo = n;
      played = Next;
      break;
    }
  }
  if (bookMoveNo < 0) return;
  for (i64 b = LibByte(bookPos); (b & 63) != bookMoveNo && !IsLast(b); b = LibByte(bookPos)) NextLibNo(false);
  if ((LibByte(bookPos) & 127) != bookMoveNo + 64) return;
  DoMove(played);
  FindNode();
  UndoMove();
}

void ZAZ::CalcLibNo() {
  bookPos = 0;
  // Cleared here too: a flag left over from an earlier look-up would keep
  // the caller from searching.
  bookFound = false;
  if (bookLimit < stackIndex) return;

  bookMoves = moveStack;
  bookTarget = stackIndex;
  ResetGame();
  FindNode();
  while (stackIndex < bookTarget) {
    Perform(bookMoves[U(stackIndex)], false);
    std::swap(player, opponent);
  }

  if (!bookFound) {
    bookLimit = stackIndex - 1;
    bookPos = 0;
  }
}

std::string ZAZ::FindOpeningMove() {
  nodeCount = 0;
  CalcLibNo();
  if (bookPos == 0) return "";

  // Fixed odds that favour the first alternatives.
  const i64 r = rnd.Next(16);
  i64 k = 1;
  for (const i64 limit : bookChoiceLimits) {
    if (limit > r) break;
    ++k;
  }
  for (i64 i = 1; i < k; ++i) NextLibNo(true);

  bookMoveNo = LibByte(bookPos) & 63;
  InitMovGen();
  for (i64 n = 0; n <= bookMoveNo; ++n) ReadNext();

  mainLine = MLINE{};
  mainLine.a[1] = Next;
  mainValue = 0;
  PrintBestMove();
  return retMvStr();
}

}  // namespace zaz
