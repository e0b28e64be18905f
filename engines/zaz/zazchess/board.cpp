// Board model: the 0x88 board, the per-colour piece tables and the move
// stack, with the primitive edits that keep them consistent.
#include <chrono>
#include <iostream>
#include <utility>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

// The default clock of a new core; an owner may install another.
i64 WallClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ZAZ::ZAZ() {
  clock = WallClockMicros;
  output = [](const std::string& line) { std::cout << line << '\n'; };
  initEngine();
}

void ZAZ::initEngine() {
  for (i64 i = 0; i < 256; ++i) {
    i64 n = 0;
    // Counts the set bits of each byte value: 11 is binary 1011 and gives 3.
    for (i64 b = i; b != 0; b >>= 1) n += b & 1;
    bitCount[U(i)] = n;
  }
  prepare_PVTable();
  CalcAttackTab();
  ResetGame();
}

void ZAZ::CalcAttackTab() {
  attackTable.fill(ATTACKTABTYPE{});
  for (i64 i = 7; i >= 0; --i) {
    const i64 d = directions[U(i)];
    for (i64 j = 1; j <= 7; ++j) {
      // Indexed by the difference of two squares. Differences run from -119 to 119, so adding 120
      // keeps the index between 1 and 239.
      ATTACKTABTYPE& e = attackTable[U(j * d + 120)];
      e.attackers = i < 4 ? 6 : 10;
      e.step = d;
    }
    // Marks the adjacent square, turning 6 into 7 or 10 into 11. It must follow the loop, whose
    // assignment would erase it.
    attackTable[U(d + 120)].attackers += 1;
    const i64 k = knightSteps[U(i)];
    attackTable[U(k + 120)].attackers = 16;
    attackTable[U(k + 120)].step = k;
  }
}

void ZAZ::ClearBoard() { board.fill(BOARDTYPE{}); }

void ZAZ::ResetGame() {
  static constexpr std::array<i64, 8> backRank = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  ClearBoard();
  for (i64 i = 0; i < 8; ++i) {
    board[U(i)] = {backRank[U(i)], WHITE, 0};
    board[U(i + 16)] = {PAWN, WHITE, 0};
    board[U(i + 96)] = {PAWN, BLACK, 0};
    board[U(i + 112)] = {backRank[U(i)], BLACK, 0};
  }
  // The squares were filled without slot numbers; this assigns them and builds the piece tables to
  // match.
  CalcPieceTab();
  player = WHITE;
  opponent = BLACK;
  ResetMoves();
  bookLimit = 200;
}

void ZAZ::ResetMoves() {
  moveStack.assign(3, emptyMove);
  // The slot the next move will be written to. While it equals `firstSlot` there is nothing to
  // undo.
  stackIndex = 1;
  firstSlot = 1;
  startMoveNo = 1;
}

void ZAZ::ClearIndex() {
  // Sixteen pieces take slots 0 to 15, so 16 marks a square without one.
  for (BOARDTYPE& b : board) b.index = 16;
  for (auto& tab : pieceTab) tab.fill(PIECETAB{});
  lastOfficer = {-1, -1};
  lastPiece = {-1, -1};
}

void ZAZ::CalcPieceTab() {
  ClearIndex();
  for (i64 p = KING; p <= PAWN; ++p) {
    // Pawns come last, so the slots so far hold the officers: in the starting position
    // `lastOfficer` is 7 and `lastPiece` ends at 15.
    if (p == PAWN) lastOfficer = lastPiece;
    // Squares in mirror pairs through the centre (a1 h8 a2 h7 ... d8 e1);
    // this walk fixes the slot numbers and so the generation order.
    i64 sq = 0;
    do {
      BOARDTYPE& b = board[U(sq)];
      if (b.piece == p) {
        const i64 c = b.color;
        lastPiece[U(c)] += 1;
        pieceTab[U(c)][U(lastPiece[U(c)])] = {sq, p};
        b.index = lastPiece[U(c)];
      }
      i64 next = sq ^ 0x77;
      // From h8 the mirror is a1, which steps up to a2. From h1 it is a8, which wraps to b1. From
      // e1 it is d8, which wraps to 0 and ends the walk.
      if ((next & 4) == 0) next = next >= 112 ? (next + 17) & 0x73 : next + 16;
      sq = next;
    } while (sq != 0);
  }
}

void ZAZ::InsertPTabPiece(i64 piece, i64 color, i64 square) {
  BOARDTYPE& s = board[U(square)];
  s.piece = piece;
  s.color = color;
  pieceTab[U(color)][U(s.index)] = {square, piece};
}

// Colour and index stay on the emptied square, so InsertPTabPiece can later revive the piece in
// its old slot.
void ZAZ::DeletePiece(i64 square) {
  BOARDTYPE& s = board[U(square)];
  s.piece = EMPTY;
  pieceTab[U(s.color)][U(s.index)].ipiece = EMPTY;
}

void ZAZ::MovePiece(i64 newSquare, i64 oldSquare) {
  // Swapping whole records parks a captured piece's index on the square the mover left. Undoing in
  // strict reverse order brings it back.
  std::swap(board[U(newSquare)], board[U(oldSquare)]);
  const BOARDTYPE& s = board[U(newSquare)];
  pieceTab[U(s.color)][U(s.index)].isquare = newSquare;
}

void ZAZ::ChangeType(i64 newPiece, i64 square) {
  BOARDTYPE& s = board[U(square)];
  s.piece = newPiece;
  pieceTab[U(s.color)][U(s.index)].ipiece = newPiece;
  // A promoted pawn keeps its slot, so the officer range must grow to reach it: slot 12 raises 7
  // to 12. It isn't lowered again, so slots within the range may hold pawns.
  if (lastOfficer[U(s.color)] < s.index) lastOfficer[U(s.color)] = s.index;
}

void ZAZ::GenCastSquare(i64 kingTo, CASTTYPE& cast) const {
  // King to g1 (6) takes the rook from 7 to 5; king to c1 (2) takes it from 0 to 3.
  if ((kingTo & 4) != 0) {
    cast.rookto = kingTo - 1;
    cast.rookfrom = kingTo + 1;
  } else {
    cast.rookto = kingTo + 1;
    cast.rookfrom = kingTo - 2;
  }
}

void ZAZ::Perform(const MOVETYPE& move, bool reset) {
  // The caller's record may live in the stack slot that is rewritten below.
  const MOVETYPE m = move;
  if (reset) {
    // The mover goes back first, which returns the captured piece's index to the target square for
    // the insertion.
    MovePiece(m.fromsquare, m.tosquare);
    if (m.captured != EMPTY) InsertPTabPiece(m.captured, opponent, m.tosquare);
  } else {
    if (m.captured != EMPTY) DeletePiece(m.tosquare);
    MovePiece(m.tosquare, m.fromsquare);
  }
  if (m.special) {
    if (m.movpiece == KING) {
      CASTTYPE cast;
      GenCastSquare(m.tosquare, cast);
      if (reset)
        MovePiece(cast.rookfrom, cast.rookto);
      else
        MovePiece(cast.rookto, cast.rookfrom);
    } else if (m.movpiece == PAWN) {
      // The captured pawn stands on the target's file and the mover's starting rank: e5 to d6
      // removes the pawn on d5.
      const i64 taken = (m.tosquare & 7) + (m.fromsquare & 0x70);
      if (reset)
        InsertPTabPiece(PAWN, opponent, taken);
      else
        DeletePiece(taken);
    } else {
      if (reset)
        ChangeType(PAWN, m.fromsquare);
      else
        ChangeType(m.movpiece, m.tosquare);
    }
  }
  if (reset) {
    stackIndex -= 1;
    moveStack[U(stackIndex + 1)] = emptyMove;
  } else {
    moveStack[U(stackIndex)] = m;
    stackIndex += 1;
    while (stackIndex >= static_cast<i64>(moveStack.size())) moveStack.push_back(emptyMove);
  }
}

void ZAZ::DoMove(const MOVETYPE& move) {
  Perform(move, false);
  // Perform takes `opponent` as the captured side, so sides change after a move is made and before
  // it is taken back.
  std::swap(player, opponent);
}

void ZAZ::unPerform() { Perform(Mpre(), true); }

void ZAZ::UndoMove() {
  // Nothing to take back: below firstSlot lie only the bottom slot and the
  // records that stand for a set-up position's history.
  if (stackIndex <= firstSlot) return;
  std::swap(player, opponent);
  unPerform();
}

}  // namespace zaz
