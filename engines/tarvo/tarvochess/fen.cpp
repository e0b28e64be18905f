// Positions from and to FEN text, and the derivation of every list, count,
// sum and key of a board from its squares.
#include <algorithm>
#include <cstring>
#include <string>

#include "engines/common/fen_position.h"
#include "tarvo_chess.h"

namespace tarvo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Parses into the scratch fen_board and copies to the caller's board only at the end. Faults in
// the text go to my_fatal, and where that returns parsing carries on, so each branch must still
// advance or leave its loop.
void TarvoChess::board_from_fen(board_t& board, std::string_view fen) {
  // Reading past the end yields a zero character, so the parser needs no length checks of its own.
  const auto at = [&fen](std::size_t pos) { return pos < fen.size() ? fen[pos] : '\0'; };
  const auto fen_err = [&](bool condition, std::size_t pos) {
    if (condition) my_fatal("board_from_fen: bad FEN " + std::string(fen) + " at pos=" + std::to_string(pos) + "\n");
    return condition;
  };

  board_t& b = fen_board;
  board_clear(b);
  b.move_number = 0;
  std::size_t pos = 0;

  for (i64 rank = 7; rank >= 0; --rank) {
    for (i64 file = 0; file < 8;) {
      const char c = at(pos);
      if (c >= '1' && c <= '8') {
        const i64 n = c - '0';
        if (fen_err(file + n > 8, pos)) {
          // A digit that overruns the rank ends it, so no square beyond the eighth file is
          // written.
          file = 8;
        } else {
          file += n;
        }
      } else if (const char* letter = c != '\0' ? std::strchr(piece_12_letters, c) : nullptr; letter != nullptr) {
        b.square[U(SQUARE_MAKE(file + 4, rank + 4))] = piece_from_12[U(letter - piece_12_letters)];
        ++file;
      } else {
        fen_err(true, pos);
        if (c == '\0') break;
        ++file;
      }
      ++pos;
    }
    fen_err(at(pos) != (rank > 0 ? '/' : ' '), pos);
    ++pos;
  }

  const char side = at(pos);
  // Anything but 'b' is taken as White, even when the next line reports it.
  b.turn = side == 'b' ? Black : White;
  fen_err(side != 'w' && side != 'b', pos);
  ++pos;
  fen_err(at(pos) != ' ', pos);
  ++pos;

  const auto& sq = b.square;
  if (at(pos) == '-') {
    ++pos;
  } else {
    const struct {
      char letter;
      i64 flag, king, rook, king_square, rook_square;
    } rights[] = {
        {'K', FlagsWhiteKingCastle, WK, WR, E1, H1},
        {'Q', FlagsWhiteQueenCastle, WK, WR, E1, A1},
        {'k', FlagsBlackKingCastle, BK, BR, E8, H8},
        {'q', FlagsBlackQueenCastle, BK, BR, E8, A8},
    };
    // Each letter is tried once in this order, so "kq" is read in full, but "qK" leaves the K
    // unread and fails the blank test after it. A right without its king and rook at home is read
    // but not granted.
    for (const auto& right : rights) {
      if (at(pos) != right.letter) continue;
      ++pos;
      if (sq[U(right.king_square)] == right.king && sq[U(right.rook_square)] == right.rook)
        b.castle_flags |= right.flag;
    }
  }
  fen_err(at(pos) != ' ', pos);
  ++pos;

  if (at(pos) == '-') {
    ++pos;
  } else {
    const char f = at(pos), r = at(pos + 1);
    const bool file_ok = f >= 'a' && f <= 'h';
    const bool rank_ok = r == (b.turn == White ? '6' : '3');
    fen_err(!file_ok, pos);
    fen_err(!rank_ok, pos + 1);
    if (file_ok && rank_ok) {
      const i64 ep = SQUARE_MAKE(file_from_char(f), rank_from_char(r));
      const i64 opp_pawn = pawn_make[U(COLOUR_OPP(b.turn))];
      const i64 own_pawn = pawn_make[U(b.turn)];
      const i64 dual = SQUARE_EP_DUAL(ep);
      // The square is kept only if a capture is at hand: for e6 with White to move, a Black pawn
      // on e5 and a White one on d5 or f5. On the a- and h-files the neighbour is an Edge square,
      // which matches no pawn.
      if (sq[U(ep)] == Empty && sq[U(dual)] == opp_pawn && (sq[U(dual - 1)] == own_pawn || sq[U(dual + 1)] == own_pawn))
        b.ep_square = ep;
    }
    pos += 2;
  }

  const auto number = [&](std::size_t& p) {
    i64 n = 0;
    // Capped at every digit, so a number of any length cannot overflow.
    for (; is_digit(at(p)); ++p) n = std::min<i64>(n * 10 + (at(p) - '0'), 1000000000);
    return n;
  };
  b.ply_count = 0;
  // Both counters are optional, and the move number is read only after a half-move clock; a
  // missing one stays 0.
  if (at(pos) == ' ' && is_digit(at(pos + 1))) {
    ++pos;
    b.ply_count = number(pos);
    if (at(pos) == ' ') {
      ++pos;
      b.move_number = number(pos);
    }
  }

  board_init_list(b);
  // An unusable position leaves the caller's board as it was. board_copy keeps the target's move
  // number, hence the assignment after it.
  if (fen_board_usable) {
    const i64 move_number = b.move_number;
    board_copy(board, b);
    board.move_number = move_number;
  }
}

// Derives everything but the squares and the state read from the text. Two levels of failure are
// kept: error leads to a report and a false result, while a cleared fen_board_usable also stops
// board_from_fen from copying.
bool TarvoChess::board_init_list(board_t& board) {
  bool error = false;
  fen_board_usable = true;
  board.list_pos.fill(-1);
  board.total_count = 0;
  board.kind_count.fill(0);
  for (auto& files : board.pawn_file) files.fill(0);
  for (auto& list : board.piece_list) list.fill(0);
  for (auto& list : board.pawn_list) list.fill(0);

  for (i64 colour = 0; colour < 2; ++colour) {
    auto& list = board.piece_list[U(colour)];
    auto& pawns = board.pawn_list[U(colour)];
    i64 n = 0, kings = 0, pn = 0;

    for (const i64 square : square_from_64) {
      const i64 piece = board.square[U(square)];
      if (piece == Empty) continue;
      if (piece_to_12[U(piece)] < 0) {
        // Only possible for a board not built from FEN text.
        error = true;
        fen_board_usable = false;
        continue;
      }
      if (!COLOUR_IS(piece, colour) || PIECE_IS_PAWN(piece)) continue;
      // A list holds at most 16 entries before its closing 0.
      if (n >= 16) {
        error = true;
        fen_board_usable = false;
        continue;
      }
      if (PIECE_IS_KING(piece)) ++kings;
      list[U(n)] = square;
      board.list_pos[U(square)] = n;
      ++n;
      ++board.total_count;
      ++board.kind_count[U(p12(piece))];
    }
    list[U(n)] = 0;
    board.piece_count[U(colour)] = n;
    // A missing king makes the board unusable, because entry 0 of each piece list is read as the
    // king.
    if (kings != 1) {
      error = true;
      if (kings == 0) fen_board_usable = false;
    }

    // Stable insertion sort: king first, then queens, rooks, bishops,
    // knights, each kind in scan order.
    for (i64 i = 1; i < n; ++i) {
      const i64 square = list[U(i)];
      const i64 order = piece_order[U(board.square[U(square)])];
      i64 j = i;
      // The strict comparison keeps equal kinds in scan order; list_pos is updated with every
      // shift so that it always names the entry holding the square.
      while (j > 0 && piece_order[U(board.square[U(list[U(j - 1)])])] < order) {
        list[U(j)] = list[U(j - 1)];
        board.list_pos[U(list[U(j)])] = j;
        --j;
      }
      list[U(j)] = square;
      board.list_pos[U(square)] = j;
    }

    const i64 pawn = pawn_make[U(colour)];
    for (const i64 square : square_from_64) {
      if (board.square[U(square)] != pawn) continue;
      const i64 rank = SQUARE_RANK(square);
      // Pawns on an end rank, or more than eight of them, are an error, yet the board stays usable
      // while the list has room.
      if (rank == 4 || rank == 11 || pn >= 8) error = true;
      if (pn >= 16) {
        fen_board_usable = false;
        continue;
      }
      pawns[U(pn)] = square;
      board.list_pos[U(square)] = pn;
      ++pn;
      ++board.total_count;
      ++board.kind_count[U(p12(pawn))];
      const i64 rel = COLOUR_IS_WHITE(colour) ? rank : 15 - rank;
      // One bit per pawn, by rank from its own side: a Black pawn on e7 has rank 10, so rel is 5
      // and bit 1 is set, as for a White pawn on e2.
      board.pawn_file[U(colour)][U(SQUARE_FILE(square))] ^= i64{1} << (rel - 4);
    }
    pawns[U(pn)] = 0;
    board.pawn_count[U(colour)] = pn;
    if (n + pn > 16) {
      error = true;
      fen_board_usable = false;
    }
  }

  board.cap_square = 0;
  board.opening = board_opening(board);
  board.endgame = board_endgame(board);
  // A larger half-move clock needs no more history than a repetition reads.
  board.stack_size = std::clamp<i64>(board.ply_count, 0, KeyHistoryMax);
  // The earlier positions are not known from the text, so zeros fill their places and the stack
  // length agrees with the clock.
  std::fill_n(board.key_stack.begin(), board.stack_size, 0);
  // The keys are computed from the finished board, so they follow the lists and counts.
  board.key = hash_key(board);
  board.pawn_key = hash_pawn_key(board);
  board.material_key = hash_material_key(board);

  if (error || !fen_board_usable || !board_is_legal(board)) {
    my_fatal("board_init_list: illegal position");
    return false;
  }
  return true;
}

// Writes the text board_from_fen reads, with castling letters in the order it expects. Without
// with_clock the half-move clock is written as 0, and a board rebuilt from that text starts with
// an empty key history.
void TarvoChess::board_to_fen(const board_t& board, std::string& out, bool with_clock) const {
  out.clear();
  for (i64 rank = 7; rank >= 0; --rank) {
    i64 empty = 0;
    for (i64 file = 0; file < 8; ++file) {
      const i64 piece = board.square[U(SQUARE_MAKE(file + 4, rank + 4))];
      if (piece == Empty) {
        ++empty;
        continue;
      }
      // A run of empty squares is written when a piece or the end of the rank closes it.
      if (empty > 0) out += static_cast<char>('0' + empty);
      empty = 0;
      out += piece_12_letters[p12(piece)];
    }
    if (empty > 0) out += static_cast<char>('0' + empty);
    if (rank > 0) out += '/';
  }
  out += COLOUR_IS_WHITE(board.turn) ? " w " : " b ";
  if (board.castle_flags == 0) out += '-';
  if (board.castle_flags & FlagsWhiteKingCastle) out += 'K';
  if (board.castle_flags & FlagsWhiteQueenCastle) out += 'Q';
  if (board.castle_flags & FlagsBlackKingCastle) out += 'k';
  if (board.castle_flags & FlagsBlackQueenCastle) out += 'q';
  out += ' ';
  out += board.ep_square == 0 ? "-" : square_to_string(board.ep_square);
  out += ' ';
  // Clocks beyond what FEN readers take are written as their limits.
  out += with_clock ? std::to_string(std::min<i64>(board.ply_count, chess::kMaxHalfMoveClock)) : "0";
  out += ' ';
  out += std::to_string(std::min<i64>(board.move_number, chess::kMaxFullMoveNumber));
}

}  // namespace tarvo
