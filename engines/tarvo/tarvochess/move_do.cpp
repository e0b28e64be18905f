// Make and unmake: the three square operations keep the piece lists,
// counts, pawn files, piece-square sums and keys in step; the null move;
// the repetition and fifty-move test.
#include "tarvo_chess.h"

namespace tarvo {

namespace {

i64 pawn_rank_bit(i64 square, i64 colour) {
  // Ranks are counted from the pawn's own side: a white pawn on rank 5 and a black one on rank 10
  // both give bit 1.
  const i64 rank = COLOUR_IS_WHITE(colour) ? SQUARE_RANK(square) : 15 - SQUARE_RANK(square);
  return i64{1} << (rank - 4);
}
}  // namespace

// The later list entries move down one place, so order is kept and the closing 0 stays right
// behind the last man. With update false, the sums and keys are left alone for the undo code to
// restore.
void TarvoChess::square_clear(board_t& board, i64 square, i64 piece, bool update) const {
  const i64 colour = COLOUR_IS(piece, White) ? White : Black;
  const i64 pos = board.list_pos[U(square)];
  board.square[U(square)] = Empty;

  if (PIECE_IS_PAWN(piece)) {
    auto& pawns = board.pawn_list[U(colour)];
    const i64 size = --board.pawn_count[U(colour)];
    for (i64 i = pos; i < size; ++i) {
      pawns[U(i)] = pawns[U(i + 1)];
      board.list_pos[U(pawns[U(i)])] = i;
    }
    pawns[U(size)] = 0;
    // XOR toggles the bit, so it must be set before a clear and unset before a set.
    board.pawn_file[U(colour)][U(SQUARE_FILE(square))] ^= pawn_rank_bit(square, colour);
  } else {
    auto& list = board.piece_list[U(colour)];
    const i64 size = --board.piece_count[U(colour)];
    for (i64 i = pos; i < size; ++i) {
      list[U(i)] = list[U(i + 1)];
      board.list_pos[U(list[U(i)])] = i;
    }
    list[U(size)] = 0;
  }
  board.list_pos[U(square)] = -1;
  --board.total_count;
  const i64 p = p12(piece);
  // After the decrement n is the slot of the last man of this kind: going from two to one takes
  // out slot 1, the one square_set put in.
  const i64 n = --board.kind_count[U(p)];

  if (update) {
    const i64 sq = sq64(square);
    board.opening -= Pget(p, sq, 0);
    board.endgame -= Pget(p, sq, 1);
    const u64 key = hash_piece_key(piece, square);
    board.key ^= key;
    if (PIECE_IS_PAWN(piece)) board.pawn_key ^= key;
    board.material_key ^= random_key[U(p * 16 + n)];
  }
}

// Reverses square_clear when given the position the man had. pos must lie between 0 and the
// current count, and the array needs a spare entry for the closing 0.
void TarvoChess::square_set(board_t& board, i64 square, i64 piece, i64 pos, bool update) const {
  const i64 colour = COLOUR_IS(piece, White) ? White : Black;
  board.square[U(square)] = piece;

  if (PIECE_IS_PAWN(piece)) {
    auto& pawns = board.pawn_list[U(colour)];
    const i64 size = board.pawn_count[U(colour)]++;
    for (i64 i = size; i > pos; --i) {
      pawns[U(i)] = pawns[U(i - 1)];
      board.list_pos[U(pawns[U(i)])] = i;
    }
    pawns[U(size + 1)] = 0;
    pawns[U(pos)] = square;
    board.pawn_file[U(colour)][U(SQUARE_FILE(square))] ^= pawn_rank_bit(square, colour);
  } else {
    auto& list = board.piece_list[U(colour)];
    const i64 size = board.piece_count[U(colour)]++;
    for (i64 i = size; i > pos; --i) {
      list[U(i)] = list[U(i - 1)];
      board.list_pos[U(list[U(i)])] = i;
    }
    list[U(size + 1)] = 0;
    list[U(pos)] = square;
  }
  board.list_pos[U(square)] = pos;
  ++board.total_count;
  const i64 p = p12(piece);
  const i64 n = board.kind_count[U(p)]++;

  if (update) {
    const i64 sq = sq64(square);
    board.opening += Pget(p, sq, 0);
    board.endgame += Pget(p, sq, 1);
    const u64 key = hash_piece_key(piece, square);
    board.key ^= key;
    if (PIECE_IS_PAWN(piece)) board.pawn_key ^= key;
    board.material_key ^= random_key[U(p * 16 + n)];
  }
}

// The man keeps its place in the list and the counts do not change, so material_key is untouched.
// The target must be empty: a captured man has to be cleared first or its list entry would remain.
void TarvoChess::square_move(board_t& board, i64 from, i64 to, i64 piece, bool update) const {
  const i64 colour = COLOUR_IS(piece, White) ? White : Black;
  const i64 pos = board.list_pos[U(from)];

  if (PIECE_IS_PAWN(piece)) {
    board.pawn_list[U(colour)][U(pos)] = to;
    auto& files = board.pawn_file[U(colour)];
    files[U(SQUARE_FILE(from))] ^= pawn_rank_bit(from, colour);
    files[U(SQUARE_FILE(to))] ^= pawn_rank_bit(to, colour);
  } else {
    board.piece_list[U(colour)][U(pos)] = to;
  }
  board.list_pos[U(from)] = -1;
  board.list_pos[U(to)] = pos;
  board.square[U(from)] = Empty;
  board.square[U(to)] = piece;

  if (update) {
    const i64 p = p12(piece);
    const i64 f = sq64(from), t = sq64(to);
    board.opening += Pget(p, t, 0) - Pget(p, f, 0);
    board.endgame += Pget(p, t, 1) - Pget(p, f, 1);
    const u64 key = hash_piece_key(piece, from) ^ hash_piece_key(piece, to);
    board.key ^= key;
    if (PIECE_IS_PAWN(piece)) board.pawn_key ^= key;
  }
}

void TarvoChess::move_do(board_t& board, i64 move, undo_t& undo) const {
  const i64 me = board.turn;
  const i64 opp = COLOUR_OPP(me);
  const i64 from = MOVE_FROM(move);
  const i64 to = MOVE_TO(move);
  const i64 piece = board.square[U(from)];

  undo.capture = false;
  undo.turn = board.turn;
  undo.castle_flags = board.castle_flags;
  undo.ep_square = board.ep_square;
  undo.ply_count = board.ply_count;
  undo.cap_square = board.cap_square;
  undo.opening = board.opening;
  undo.endgame = board.endgame;
  undo.key = board.key;
  undo.pawn_key = board.pawn_key;
  undo.material_key = board.material_key;

  // The key is pushed before any change, so the stack holds earlier positions and not the one
  // being made.
  board.key_stack[U(board.stack_size++)] = board.key;

  board.turn = opp;
  board.key ^= random_key[RandomTurn];

  // Both squares are masked: a king or rook leaving home loses rights, and so does a side whose
  // rook is taken at home.
  const i64 flags = board.castle_flags & castle_mask[U(from)] & castle_mask[U(to)];
  board.key ^= castle_key[U(board.castle_flags ^ flags)];
  board.castle_flags = flags;

  if (board.ep_square != 0) {
    board.key ^= hash_ep_key(board.ep_square);
    board.ep_square = 0;
  }

  const bool pawn = PIECE_IS_PAWN(piece);
  if (pawn && (to - from == 32 || to - from == -32)) {
    const i64 opp_pawn = pawn_make[U(opp)];
    // The square is set only when an enemy pawn stands beside the arrival square. Otherwise equal
    // positions would get different keys and repetitions would be missed.
    if (board.square[U(to - 1)] == opp_pawn || board.square[U(to + 1)] == opp_pawn) {
      board.ep_square = (from + to) / 2;
      board.key ^= hash_ep_key(board.ep_square);
    }
  }

  board.ply_count = pawn ? 0 : board.ply_count + 1;
  board.cap_square = 0;

  // An en passant victim does not stand on the target square.
  const i64 cap_sq = MOVE_IS_EN_PASSANT(move) ? SQUARE_EP_DUAL(to) : to;
  const i64 captured = board.square[U(cap_sq)];
  if (captured != Empty) {
    undo.capture = true;
    undo.capture_square = cap_sq;
    undo.capture_piece = captured;
    undo.capture_pos = board.list_pos[U(cap_sq)];
    // Removed before the mover arrives, so that the target is empty, and its list position is
    // saved above for the undo.
    square_clear(board, cap_sq, captured, true);
    board.ply_count = 0;
    // Marks where a recapture would land, which full_new_depth uses to extend; after en passant
    // this is still the arrival square.
    board.cap_square = to;
  }

  if (MOVE_IS_PROMOTE(move)) {
    undo.pawn_pos = board.list_pos[U(from)];
    square_clear(board, from, piece, true);
    const i64 promoted = move_promote(move);
    const auto& list = board.piece_list[U(me)];
    // The piece list is kept in descending piece code. The search walks back from the end past
    // smaller codes, so a new queen lands behind an existing one and ahead of the rooks.
    i64 pos = board.piece_count[U(me)];
    while (pos > 0 && board.square[U(list[U(pos - 1)])] < promoted) --pos;
    square_set(board, to, promoted, pos, true);
    board.cap_square = to;
  } else {
    square_move(board, from, to, piece, true);
  }

  // The king has already moved as the main move; the rook follows with its own updates to sums and
  // key.
  if (MOVE_IS_CASTLE(move)) {
    const i64 rook = RookFlag | COLOUR_FLAG(me);
    switch (to) {
      case G1:
        square_move(board, H1, F1, rook, true);
        break;
      case C1:
        square_move(board, A1, D1, rook, true);
        break;
      case G8:
        square_move(board, H8, F8, rook, true);
        break;
      case C8:
        square_move(board, A8, D8, rook, true);
        break;
      default:
        break;
    }
  }
}

// Steps run in reverse of move_do: rook, mover, then captured man. Saved list positions are valid
// only in that order, and the mover must leave the target before the captured man returns.
void TarvoChess::move_undo(board_t& board, i64 move, const undo_t& undo) const {
  const i64 me = undo.turn;
  const i64 from = MOVE_FROM(move);
  const i64 to = MOVE_TO(move);

  if (MOVE_IS_CASTLE(move)) {
    const i64 rook = RookFlag | COLOUR_FLAG(me);
    switch (to) {
      case G1:
        square_move(board, F1, H1, rook, false);
        break;
      case C1:
        square_move(board, D1, A1, rook, false);
        break;
      case G8:
        square_move(board, F8, H8, rook, false);
        break;
      case C8:
        square_move(board, D8, A8, rook, false);
        break;
      default:
        break;
    }
  }

  if (MOVE_IS_PROMOTE(move)) {
    // Reads the promoted piece from the board, as the move's starting piece was the pawn that goes
    // back on the next line.
    square_clear(board, to, board.square[U(to)], false);
    square_set(board, from, pawn_make[U(me)], undo.pawn_pos, false);
  } else {
    square_move(board, to, from, board.square[U(to)], false);
  }

  if (undo.capture) square_set(board, undo.capture_square, undo.capture_piece, undo.capture_pos, false);

  // The square operations above ran with update false, so these saved values are what brings the
  // sums and keys back.
  board.turn = undo.turn;
  board.castle_flags = undo.castle_flags;
  board.ep_square = undo.ep_square;
  board.ply_count = undo.ply_count;
  board.cap_square = undo.cap_square;
  board.opening = undo.opening;
  board.endgame = undo.endgame;
  board.key = undo.key;
  board.pawn_key = undo.pawn_key;
  board.material_key = undo.material_key;
  --board.stack_size;
}

void TarvoChess::move_do_null(board_t& board, undo_t& undo) const {
  // Castling rights, sums, and pawn and material keys are not saved because passing changes none
  // of them. Such an undo_t must go to move_undo_null, not move_undo.
  undo.turn = board.turn;
  undo.ep_square = board.ep_square;
  undo.ply_count = board.ply_count;
  undo.cap_square = board.cap_square;
  undo.key = board.key;

  board.key_stack[U(board.stack_size++)] = board.key;
  board.turn = COLOUR_OPP(board.turn);
  board.key ^= random_key[RandomTurn];
  if (board.ep_square != 0) {
    board.key ^= hash_ep_key(board.ep_square);
    board.ep_square = 0;
  }
  // Zero also keeps the repetition scan from looking back across the null move.
  board.ply_count = 0;
  board.cap_square = 0;
}

void TarvoChess::move_undo_null(board_t& board, const undo_t& undo) const {
  board.turn = undo.turn;
  board.ep_square = undo.ep_square;
  board.ply_count = undo.ply_count;
  board.cap_square = undo.cap_square;
  board.key = undo.key;
  --board.stack_size;
}

bool TarvoChess::board_is_repetition(board_t& board) {
  if (board.ply_count >= 100) {
    if (board.ply_count > 100) return true;
    // Mate delivered on the hundredth ply takes precedence over the fifty-move draw.
    return !board_is_mate(board);
  }
  // Steps of two compare only positions with the same side to move, and four plies is the soonest
  // one can recur. ply_count keeps the scan from passing the last capture or pawn move. One
  // earlier occurrence is enough.
  for (i64 d = 4; d < board.ply_count - 1; d += 2) {
    if (board.key == board.key_stack[U(board.stack_size - d)]) return true;
  }
  return false;
}

}  // namespace tarvo
