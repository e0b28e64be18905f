// Set-up from FEN text and the FEN of the current position.
//
// The engine knows castling rights, the en-passant square and the fifty-move
// count only through its move stack, so a set-up writes a short synthetic
// history below the game's first real slot (firstSlot), bottom to top:
//   - slot 0, the empty bottom;
//   - one record per lost castling right whose pieces still stand at home,
//     ending on the king's (all rights of the colour) or the rook's square,
//     which CalcCastling's history scan reads as "moved and came back";
//   - a barrier above them that is not reversible, so that FiftyMoveCnt stops
//     there and never sees a home square as the last move;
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
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

constexpr std::size_t U(i64 v) { return static_cast<std::size_t>(v); }

constexpr i64 kHistoryFrom = 0x08;
constexpr i64 kHistoryTo = 0x09;
constexpr i64 kMaxHalfMoves = 1000;
constexpr i64 kMaxFullMoves = 100000;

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
    case 'k': return KING;
    case 'q': return QUEEN;
    case 'r': return ROOK;
    case 'b': return BISHOP;
    case 'n': return KNIGHT;
    case 'p': return PAWN;
    default: return EMPTY;
  }
}

// Non-negative decimal number of at most `limit`; -1 otherwise.
i64 ParseCount(const std::string& s, i64 limit) {
  if (s.empty() || s.size() > 9) return -1;
  i64 v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v <= limit ? v : -1;
}

}  // namespace

bool ZAZ::SetupFen(const std::string& fen, std::string& error) {
  std::istringstream in(fen);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  if (fields.size() != 4 && fields.size() != 6) {
    error = "FEN needs 4 or 6 fields, found " + std::to_string(fields.size());
    return false;
  }

  // Placement, rank 8 first.
  std::array<BOARDTYPE, 120> placed{};
  std::array<i64, 2> pieces{0, 0};
  std::array<i64, 2> kings{0, 0};
  {
    i64 rank = 7;
    i64 file = 0;
    for (const char c : fields[0]) {
      if (c == '/') {
        if (file != 8) {
          error = "rank " + std::to_string(rank + 1) + " has " + std::to_string(file) + " squares, not 8";
          return false;
        }
        rank -= 1;
        file = 0;
        if (rank < 0) {
          error = "more than 8 ranks";
          return false;
        }
        continue;
      }
      if (c >= '1' && c <= '8') {
        file += c - '0';
      } else {
        const i64 p = PieceOfLetter(c);
        if (p == EMPTY) {
          error = std::string("bad piece letter '") + c + "'";
          return false;
        }
        if (file < 8) {
          const i64 color = std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK;
          if (p == PAWN && (rank == 0 || rank == 7)) {
            error = "pawn on the first or last rank";
            return false;
          }
          placed[U(rank * 16 + file)] = {p, color, 0};
          pieces[U(color)] += 1;
          if (p == KING) kings[U(color)] += 1;
        }
        file += 1;
      }
      if (file > 8) {
        error = "rank " + std::to_string(rank + 1) + " has more than 8 squares";
        return false;
      }
    }
    if (file != 8 || rank != 0) {
      error = rank != 0 ? "FEN placement needs 8 ranks" : "rank 1 has " + std::to_string(file) + " squares, not 8";
      return false;
    }
  }
  for (const i64 c : {WHITE, BLACK}) {
    const std::string side = c == WHITE ? "White" : "Black";
    if (kings[U(c)] != 1) {
      error = side + (kings[U(c)] == 0 ? " has no king" : " has more than one king");
      return false;
    }
    if (pieces[U(c)] > 16) {
      error = side + " has more than 16 pieces";
      return false;
    }
  }

  if (fields[1] != "w" && fields[1] != "b") {
    error = "side to move must be w or b";
    return false;
  }
  const i64 toMove = fields[1] == "w" ? WHITE : BLACK;
  const i64 other = 1 - toMove;

  // Castling rights: a subset of KQkq whose king and rook stand at home.
  std::array<i64, 2> rights{0, 0};  // bit 1 long, bit 2 short, as CalcCastling
  const auto at = [&](i64 sq, i64 piece, i64 color) {
    return placed[U(sq)].piece == piece && placed[U(sq)].color == color;
  };
  if (fields[2] != "-") {
    for (const char c : fields[2]) {
      const std::string known = "KQkq";
      const auto pos = known.find(c);
      if (pos == std::string::npos) {
        error = std::string("bad castling letter '") + c + "'";
        return false;
      }
      const i64 color = pos < 2 ? WHITE : BLACK;
      const i64 bit = pos % 2 == 0 ? 2 : 1;
      if ((rights[U(color)] & bit) != 0) {
        error = std::string("castling letter '") + c + "' given twice";
        return false;
      }
      const i64 base = color == WHITE ? 0 : 112;
      if (!at(base + 4, KING, color) || !at(bit == 2 ? base + 7 : base, ROOK, color)) {
        error = std::string("castling right '") + c + "' without king and rook at home";
        return false;
      }
      rights[U(color)] |= bit;
    }
  }

  // En passant: the square the other side's pawn just passed over.
  i64 epSquare = -1;
  if (fields[3] != "-") {
    epSquare = fields[3].size() == 2 ? sqByAt(fields[3]) : -1;
    const i64 wantRank = toMove == WHITE ? 5 : 2;
    if (epSquare < 0 || epSquare / 16 != wantRank || placed[U(epSquare)].piece != EMPTY ||
        placed[U(epSquare - pawnStep[U(other)])].piece != EMPTY ||
        !at(epSquare + pawnStep[U(other)], PAWN, other)) {
      error = "impossible en-passant square '" + fields[3] + "'";
      return false;
    }
  }

  i64 halfMoves = 0;
  i64 fullMove = 1;
  if (fields.size() == 6) {
    halfMoves = ParseCount(fields[4], kMaxHalfMoves);
    fullMove = ParseCount(fields[5], kMaxFullMoves);
    if (halfMoves < 0) {
      error = "bad half-move clock '" + fields[4] + "'";
      return false;
    }
    if (fullMove < 0) {
      error = "bad full-move number '" + fields[5] + "'";
      return false;
    }
    if (fullMove == 0) fullMove = 1;
    if (epSquare >= 0 && halfMoves != 0) {
      error = "en-passant square with a half-move clock of " + fields[4];
      return false;
    }
  }

  // The side that just moved may not stand in check; test on the new board
  // and put the old one back if it fails.
  const auto oldBoard = board;
  const auto oldPieceTab = pieceTab;
  const auto oldLastOfficer = lastOfficer;
  const auto oldLastPiece = lastPiece;
  board = placed;
  CalcPieceTab();
  if (Attacks(toMove, pieceTab[U(other)][0].isquare)) {
    board = oldBoard;
    pieceTab = oldPieceTab;
    lastOfficer = oldLastOfficer;
    lastPiece = oldLastPiece;
    error = std::string(other == WHITE ? "White" : "Black") + ", not to move, is in check";
    return false;
  }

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
  for (i64 i = 0; i < halfMoves; ++i) history.push_back(HistoryRecord(true));
  if (epSquare >= 0) {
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
  startMoveNo = fullMove;
  player = toMove;
  opponent = other;
  bookLimit = firstSlot - 1;
  bookFound = false;
  mainValue = 0;
  error.clear();
  return true;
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
  s += std::to_string(FiftyMoveCnt());
  s += ' ';
  s += std::to_string(startMoveNo + (plies + startedBlack) / 2);
  return s;
}

}  // namespace zaz
