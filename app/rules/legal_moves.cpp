/*
 * Walks the board, lets each piece of the side to move propose its target squares, and tries the
 * proposals out. They all pass through Keep, which plays the move on a new position and drops it
 * if the mover's king is then attacked. Pins, replies to check and en-passant discoveries
 * therefore need no code of their own.
 */
#include "app/rules/legal_moves.h"

#include <cctype>

#include "engines/common/square_name.h"

namespace rules {

namespace {

constexpr int kKnight[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kKing[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr int kRookLines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kBishopLines[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Upper case is White. A '.' also gives false here, so callers test for an empty square first.
bool IsWhite(char piece) { return std::isupper(static_cast<unsigned char>(piece)) != 0; }

// Gathers the moves of the side to move; Keep() drops those that leave its
// king attacked.
class Generator {
 public:
  explicit Generator(const Position& p) : p_(p), white_(p.WhiteToMove()) {}

  std::vector<Move> Run() {
    for (int sq = 0; sq < 64; ++sq) {
      const char piece = p_.At(sq);
      if (piece == '.' || IsWhite(piece) != white_) continue;
      switch (std::toupper(static_cast<unsigned char>(piece))) {
        case 'P':
          Pawn(sq);
          break;
        case 'N':
          Steps(sq, kKnight);
          break;
        case 'B':
          Lines(sq, kBishopLines);
          break;
        case 'R':
          Lines(sq, kRookLines);
          break;
        case 'Q':
          Lines(sq, kRookLines);
          Lines(sq, kBishopLines);
          break;
        case 'K':
          Steps(sq, kKing);
          Castling(sq);
          break;
        default:
          break;
      }
    }
    // A member is not moved out by a plain return, so the move is spelled out; it leaves the
    // generator spent after one run.
    return std::move(moves_);
  }

 private:
  // -1 off the board.
  static int At(int file, int rank) {
    // File and rank are checked before they are combined, so a step beyond the h-file cannot turn
    // up on the next rank.
    return file >= 0 && file < 8 && rank >= 0 && rank < 8 ? chess::SquareAt(file, rank) : -1;
  }
  bool Own(int sq) const { return p_.At(sq) != '.' && IsWhite(p_.At(sq)) == white_; }
  bool Theirs(int sq) const { return p_.At(sq) != '.' && IsWhite(p_.At(sq)) != white_; }

  void Keep(const Move& m) {
    // Looking at the position after the move also catches a king that backs away along a rook's
    // line, where its old square no longer shields it.
    const Position next = p_.After(m);
    if (!next.Attacked(next.KingSquare(white_), !white_)) moves_.push_back(m);
  }

  void PawnTo(int from, int to) {
    if (chess::RankOf(to) == (white_ ? 7 : 0)) {
      // The letters are lower case for both colours.
      for (const char letter : {'q', 'r', 'b', 'n'}) Keep({from, to, letter});
    } else {
      Keep({from, to});
    }
  }

  void Pawn(int sq) {
    const int f = chess::FileOf(sq);
    const int r = chess::RankOf(sq);
    const int dir = white_ ? 1 : -1;
    for (const int df : {-1, 1}) {
      const int to = At(f + df, r + dir);
      // The en-passant square is empty, so Theirs does not cover it. Testing for the board first
      // keeps -1 away from both conditions.
      if (to >= 0 && (Theirs(to) || to == p_.EnPassant())) PawnTo(sq, to);
    }
    const int one = At(f, r + dir);
    // A blocked first square rules out the double step too.
    if (one < 0 || p_.At(one) != '.') return;
    PawnTo(sq, one);
    const int two = At(f, r + 2 * dir);
    // The rank is tested first, so the second square is read from the pawn's starting rank, where
    // it is on the board.
    if (r == (white_ ? 1 : 6) && p_.At(two) == '.') Keep({sq, two});
  }

  void Steps(int sq, const int (&steps)[8][2]) {
    for (const auto& d : steps) {
      const int to = At(chess::FileOf(sq) + d[0], chess::RankOf(sq) + d[1]);
      if (to >= 0 && !Own(to)) Keep({sq, to});
    }
  }

  void Lines(int sq, const int (&lines)[4][2]) {
    for (const auto& d : lines) {
      for (int f = chess::FileOf(sq) + d[0], r = chess::RankOf(sq) + d[1]; At(f, r) >= 0; f += d[0], r += d[1]) {
        const int to = At(f, r);
        if (Own(to)) break;
        Keep({sq, to});
        // A capture is kept before the line stops, while an own piece stops it without a move.
        if (Theirs(to)) break;
      }
    }
  }

  // The king on its home square, the right kept, the squares between king
  // and rook empty, and neither the king's square nor the two it crosses
  // and lands on attacked.
  void Castling(int sq) {
    // Squares count from a1 as 0 along the ranks, so these are e1 and e8, with the rooks at +3 and
    // -4.
    const int home = white_ ? 4 : 60;
    if (sq != home || p_.Attacked(home, !white_)) return;
    const char rook = white_ ? 'R' : 'r';
    const auto empty = [this](int s) { return p_.At(s) == '.'; };
    const auto safe = [this](int s) { return !p_.Attacked(s, !white_); };
    if (p_.CanCastle(white_, true) && p_.At(home + 3) == rook && empty(home + 1) && empty(home + 2) && safe(home + 1) &&
        safe(home + 2))
      Keep({home, home + 2});
    // Three squares must be empty but two unattacked: the king does not cross the b-file square,
    // so an attack on it does not matter.
    if (p_.CanCastle(white_, false) && p_.At(home - 4) == rook && empty(home - 1) && empty(home - 2) &&
        empty(home - 3) && safe(home - 1) && safe(home - 2))
      Keep({home, home - 2});
  }

  // A reference, so the position must outlive the generator.
  const Position& p_;
  const bool white_;
  std::vector<Move> moves_;
};

}  // namespace

std::vector<Move> LegalMoves(const Position& position) { return Generator(position).Run(); }

}  // namespace rules
