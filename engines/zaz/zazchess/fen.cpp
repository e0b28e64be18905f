// Set-up from FEN text and the FEN of the current position.
//
// The engine knows castling rights, the en-passant square and the fifty-move
// count only through its move stack, so a set-up writes a short synthetic
// history below the game's first real slot (firstSlot), bottom to top:
//   - slot 0, the empty bottom;
//   - one record per lost castling right whose pieces still stand at home,
//     ending on the king's (all rights of the colour) or the rook's square,
//     which CalcCastling's history scan reads as "moved and came back";
//   - a barrier above them that is not reversible, so that FiftyMoveCnt and
//     HalfMoveClock stop there and never see a home square as the last move;
//   - one reversible record per half-move of the FEN's clock;
//   - for an en-passant square, the opponent's double pawn step (the clock
//     is then 0).
// The synthetic records other than the pawn step are king moves between two
// off-board squares that no real move touches: Repetition can never follow a
// piece through them (so no position before the set-up is ever matched), the
// search's recapture and victim phases ignore them, and CalcCastling's scan
// runs through them. bookLimit is set below firstSlot so that the opening
// library, which replays games from the initial position, is never consulted,
// and UndoMove stops at firstSlot.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engines/common/fen_position.h"
#include "engines/common/square_name.h"
#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

constexpr i64 kHistoryFrom = 0x08;
constexpr i64 kHistoryTo = 0x09;

constexpr MOVETYPE HistoryRecord(bool reversible) {
  MOVETYPE m{};
  m.fromsquare = kHistoryFrom;
  m.tosquare = kHistoryTo;
  m.movpiece = KING;
  m.special = !reversible;
  return m;
}

i64 PieceOfLetter(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'k':
      return KING;
    case 'q':
      return QUEEN;
    case 'r':
      return ROOK;
    case 'b':
      return BISHOP;
    case 'n':
      return KNIGHT;
    case 'p':
      return PAWN;
    default:
      return EMPTY;
  }
}

}  // namespace

bool ZAZ::SetupFen(const std::string& fen, std::string& error) {
  chess::FenPosition position;
  error = chess::ReadFen(fen, position);
  if (!error.empty()) return false;
  SetupPosition(position);
  return true;
}

void ZAZ::SetupPosition(const chess::FenPosition& position) {
  std::array<BOARDTYPE, 120> placed{};
  for (int sq = 0; sq < 64; ++sq) {
    const char c = position.At(sq);
    if (c == '.') continue;
    const i64 color = std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK;
    placed[U(chess::RankOf(sq) * 16 + chess::FileOf(sq))] = {PieceOfLetter(c), color, 0};
  }
  const i64 toMove = position.whiteToMove ? WHITE : BLACK;
  const i64 other = 1 - toMove;
  // bit 1 long, bit 2 short, as CalcCastling
  const std::array<i64, 2> rights{(position.whiteLongCastle ? 1 : 0) | (position.whiteShortCastle ? 2 : 0),
                                  (position.blackLongCastle ? 1 : 0) | (position.blackShortCastle ? 2 : 0)};
  const auto at = [&](i64 sq, i64 piece, i64 color) {
    return placed[U(sq)].piece == piece && placed[U(sq)].color == color;
  };

  board = placed;
  CalcPieceTab();

  std::vector<MOVETYPE> history(1, emptyMove);
  for (const i64 c : {WHITE, BLACK}) {
    const i64 base = c == WHITE ? 0 : 112;
    if (!at(base + 4, KING, c)) continue;
    MOVETYPE lost{};
    lost.fromsquare = kHistoryFrom;
    lost.movpiece = KING;
    if (rights[U(c)] == 0) {
      lost.tosquare = base + 4;
      history.push_back(lost);
      continue;
    }
    if ((rights[U(c)] & 1) == 0 && at(base, ROOK, c)) {
      lost.tosquare = base;
      history.push_back(lost);
    }
    if ((rights[U(c)] & 2) == 0 && at(base + 7, ROOK, c)) {
      lost.tosquare = base + 7;
      history.push_back(lost);
    }
  }
  if (history.size() > 1) history.push_back(HistoryRecord(false));
  for (i64 i = 0; i < position.halfMoveClock; ++i) history.push_back(HistoryRecord(true));
  if (position.enPassant >= 0) {
    const i64 epSquare = chess::RankOf(position.enPassant) * 16 + chess::FileOf(position.enPassant);
    MOVETYPE step{};
    step.fromsquare = epSquare - pawnStep[U(other)];
    step.tosquare = epSquare + pawnStep[U(other)];
    step.movpiece = PAWN;
    history.push_back(step);
  }

  stackIndex = static_cast<i64>(history.size());
  history.push_back(emptyMove);
  history.push_back(emptyMove);
  moveStack = std::move(history);
  firstSlot = stackIndex;
  startMoveNo = position.fullMoveNumber;
  player = toMove;
  opponent = other;
  bookLimit = firstSlot - 1;
  bookFound = false;
  mainValue = 0;
}

std::string ZAZ::GetFen() const {
  std::string s;
  for (i64 rank = 7; rank >= 0; --rank) {
    i64 empty = 0;
    for (i64 file = 0; file < 8; ++file) {
      const BOARDTYPE& b = board[U(rank * 16 + file)];
      if (b.piece == EMPTY) {
        ++empty;
        continue;
      }
      if (empty > 0) s += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = " kqrbnp"[b.piece];
      s += b.color == WHITE ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
    }
    if (empty > 0) s += static_cast<char>('0' + empty);
    if (rank > 0) s += '/';
  }
  s += player == WHITE ? " w " : " b ";
  const i64 w = CalcCastling(WHITE);
  const i64 b = CalcCastling(BLACK);
  std::string castling;
  if (w & 2) castling += 'K';
  if (w & 1) castling += 'Q';
  if (b & 2) castling += 'k';
  if (b & 1) castling += 'q';
  s += castling.empty() ? "-" : castling;
  const MOVETYPE& pre = moveStack[U(stackIndex - 1)];
  s += ' ';
  if (pre.movpiece == PAWN && std::abs(pre.tosquare - pre.fromsquare) == 32)
    s += sq2str((pre.tosquare + pre.fromsquare) / 2);
  else
    s += '-';
  const i64 plies = stackIndex - firstSlot;
  const i64 startedBlack = (player ^ (plies & 1)) == BLACK ? 1 : 0;
  s += ' ';
  s += std::to_string(std::min<i64>(HalfMoveClock(), chess::kMaxHalfMoveClock));
  s += ' ';
  s += std::to_string(std::min<i64>(startMoveNo + (plies + startedBlack) / 2, chess::kMaxFullMoveNumber));
  return s;
}

}  // namespace zaz
