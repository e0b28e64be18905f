// Piece values and the opening/endgame piece-square tables.
#include "tarvo_chess.h"

namespace tarvo {

void TarvoChess::value_init() {
  // Codes not set below, such as 0 for an empty square, are worth nothing, and see_move counts on
  // that for moves to empty squares.
  piece_value.fill(0);
  for (i64 c = 0; c < 2; ++c) {
    const i64 flag = COLOUR_FLAG(c);
    piece_value[static_cast<std::size_t>(pawn_make[static_cast<std::size_t>(c)])] = 100;
    piece_value[static_cast<std::size_t>(KnightFlag | flag)] = 325;
    piece_value[static_cast<std::size_t>(BishopFlag | flag)] = 325;
    piece_value[static_cast<std::size_t>(RookFlag | flag)] = 500;
    piece_value[static_cast<std::size_t>(QueenFlags | flag)] = 1000;
    // see_rec recognises a captured king by this exact value, so it must stay equal to kKingValue
    // there.
    piece_value[static_cast<std::size_t>(KingFlag | flag)] = 10000;
  }
}

namespace {

constexpr i64 Opening = 0, Endgame = 1;
// The even numbers are White's tables; each number plus one is Black's, filled at the end of
// pst_init.
constexpr i64 Pawn = 0, Knight = 2, Bishop = 4, Rook = 6, Queen = 8, King = 10;

constexpr i64 L[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
constexpr i64 KnightLine[8] = {-4, -2, 0, 1, 1, 0, -2, -4};
constexpr i64 KnightRank[8] = {-2, -1, 0, 1, 2, 3, 2, 1};
constexpr i64 RookFile[8] = {-2, -1, 0, 1, 1, 0, -1, -2};
constexpr i64 KingFile[8] = {3, 4, 2, 0, 0, 2, 4, 3};
constexpr i64 KingRank[8] = {1, 0, -2, -3, -4, -5, -6, -7};

}  // namespace

void TarvoChess::pst_init() {
  pawn_structure_weight = (option_get_int("Pawn Structure") * 256 + 50) / 100;
  piece_activity_weight = (option_get_int("Piece Activity") * 256 + 50) / 100;
  king_safety_weight = (option_get_int("King Safety") * 256 + 50) / 100;

  // The terms below add up per square, so a second run has to start from zero.
  for (auto& piece : pst)
    for (auto& sq : piece) sq = {0, 0};

  const auto both = [this](i64 piece, i64 f) {
    for (i64 sq = 0; sq < 64; ++sq) {
      Pmul(piece, sq, Opening, f);
      Pmul(piece, sq, Endgame, f);
    }
  };

  for (i64 sq = 0; sq < 64; ++sq) {
    const i64 file = square_file(sq), rank = square_rank(sq);

    Padd(Pawn, sq, Opening, 5 * L[file]);

    // A corner knight on rank 0 gets -20 - 20 - 10 = -50 in the opening, with the rank term below,
    // and -40 in the endgame.
    Padd(Knight, sq, Opening, 5 * KnightLine[file] + 5 * KnightLine[rank]);
    Padd(Knight, sq, Endgame, 5 * KnightLine[file] + 5 * KnightLine[rank]);
    Padd(Knight, sq, Opening, 5 * KnightRank[rank]);

    Padd(Bishop, sq, Opening, 2 * L[file] + 2 * L[rank]);
    Padd(Bishop, sq, Endgame, 3 * L[file] + 3 * L[rank]);
    if (rank == 0) Padd(Bishop, sq, Opening, -10);
    if (file == rank || file + rank == 7) Padd(Bishop, sq, Opening, 4);

    Padd(Rook, sq, Opening, 3 * RookFile[file]);

    Padd(Queen, sq, Endgame, 4 * L[file] + 4 * L[rank]);
    if (rank == 0) Padd(Queen, sq, Opening, -5);

    Padd(King, sq, Endgame, 12 * L[file] + 12 * L[rank]);
    // On rank 0, file 6 gives 40 + 10 = 50 but file 4 only 0 + 10 = 10, which draws the king to
    // the wing in the opening.
    Padd(King, sq, Opening, 10 * KingFile[file] + 10 * KingRank[rank]);
  }
  for (const i64 sq : {square_make(3, 2), square_make(4, 2), square_make(3, 4), square_make(4, 4)})
    Padd(Pawn, sq, Opening, 10);
  for (const i64 sq : {square_make(3, 3), square_make(4, 3)}) Padd(Pawn, sq, Opening, 20);
  Padd(Knight, square_make(0, 7), Opening, -100);
  Padd(Knight, square_make(7, 7), Opening, -100);

  // Scaling follows all the additions, so the centre and corner terms are weighted too. At the
  // default of 100 the factor is 256 / 256 = 1.
  both(Pawn, pawn_structure_weight / 256);
  both(Knight, piece_activity_weight / 256);
  both(Bishop, piece_activity_weight / 256);
  both(Rook, piece_activity_weight / 256);
  both(Queen, piece_activity_weight / 256);
  for (i64 sq = 0; sq < 64; ++sq) {
    Pmul(King, sq, Opening, king_safety_weight / 256);
    Pmul(King, sq, Endgame, piece_activity_weight / 256);
  }

  // Black's values are White's finished ones, negated and on the opposite square, so this step
  // must come last. The 25 of a pawn on file 3, rank 3 becomes -25 for Black.
  for (i64 piece = 0; piece < 12; piece += 2)
    for (i64 sq = 0; sq < 64; ++sq)
      for (i64 phase = 0; phase < 2; ++phase)
        pst[static_cast<std::size_t>(piece + 1)][static_cast<std::size_t>(sq)][static_cast<std::size_t>(phase)] =
            -Pget(piece, square_opp(sq), phase);
}

}  // namespace tarvo
