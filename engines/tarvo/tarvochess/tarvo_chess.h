// TarvoChess: engine 2, a 16 x 16 board with piece lists and incremental
// keys, staged move generation and a text command language. One object owns
// every table, board and record of the engine; nothing is global, so several
// engines share a process without disturbing each other.
//
// The members are defined in one file per concept: options and console
// (options.cpp), piece values and piece-square tables (pst.cpp), board and
// static tables (board.cpp), position keys (hash.cpp), attack tables and
// tests (attack.cpp), generators (move_gen.cpp, move_evasion.cpp,
// move_check.cpp), legality filters (move_legal.cpp), make and unmake
// (move_do.cpp), FEN (fen.cpp), move text (move_string.cpp), perft
// (perft.cpp), construction (tarvo_chess.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tarvo_random.h"
#include "tarvo_types.h"

namespace tarvo {

class TarvoChess {
 public:
  static constexpr std::uint64_t DefaultSeed = 0x7a12c0ffee5eedULL;
  static constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

  // `seed` and `warmup_draws` set up the random source before the keys are
  // drawn: the game seeds from the platform and advances by the clock.
  explicit TarvoChess(std::uint64_t seed = DefaultSeed, i64 warmup_draws = 0);

  TarvoRandom rnd;

  // ---- construction and one-time set-up ---------------------------------------
  bool inits_done = false;
  std::string answer;  // last move text produced
  void main_init();
  void inits();
  void setstartpos();

  // Receives every console line, newline included; stdout by default.
  std::function<void(std::string_view)> console;

  // ---- options and console output ----------------------------------------
  std::array<opt_t_def, OptionNb> options;
  void option_init();
  i64 option_find(std::string_view name) const;
  std::string option_get(std::string_view name);
  bool option_set(std::string_view name, std::string_view value);
  bool option_get_bool(std::string_view name);
  i64 option_get_int(std::string_view name);
  void my_fatal(std::string_view text);
  void send(std::string_view text);

  // ---- piece values and piece-square tables ------------------------------
  std::array<i64, 256> piece_value{};
  std::array<std::array<std::array<i64, 2>, 64>, 12> pst{};
  i64 pawn_structure_weight = 256;
  i64 piece_activity_weight = 256;
  i64 king_safety_weight = 256;
  void value_init();
  void pst_init();
  i64 Pget(i64 piece_12, i64 sq64, i64 phase) const {
    return pst[static_cast<std::size_t>(piece_12)][static_cast<std::size_t>(sq64)][static_cast<std::size_t>(phase)];
  }
  void Padd(i64 piece_12, i64 sq64, i64 phase, i64 v) {
    pst[static_cast<std::size_t>(piece_12)][static_cast<std::size_t>(sq64)][static_cast<std::size_t>(phase)] += v;
  }
  void Pmul(i64 piece_12, i64 sq64, i64 phase, i64 f) {
    pst[static_cast<std::size_t>(piece_12)][static_cast<std::size_t>(sq64)][static_cast<std::size_t>(phase)] *= f;
  }

  // ---- board, squares and static tables ------------------------------------
  std::array<i64, 256> square_to_64{};
  std::array<bool, 256> square_is_promote{};
  std::array<i64, 256> piece_to_12{};
  std::array<i64, 256> piece_order{};
  std::array<std::array<i64, 9>, 256> piece_inc{};
  std::array<i64, 239> distance{};
  std::array<i64, 256> castle_mask{};
  void square_init();
  void piece_init();
  void distance_init();
  void castle_init();

  i64 DISTANCE(i64 from, i64 to) const { return distance[static_cast<std::size_t>(to - from + 119)]; }
  i64 MOVE_MAKE(i64 from, i64 to) const { return sq64(from) * 64 + sq64(to); }
  i64 MOVE_MAKE_FLAGS(i64 from, i64 to, i64 flags) const { return MOVE_MAKE(from, to) | flags; }
  static i64 MOVE_PIECE(i64 move, const board_t& board) { return board.square[static_cast<std::size_t>(MOVE_FROM(move))]; }
  i64 sq64(i64 square) const { return square_to_64[static_cast<std::size_t>(square)]; }
  i64 p12(i64 piece) const { return piece_to_12[static_cast<std::size_t>(piece)]; }
  std::string square_to_string(i64 square) const;
  i64 square_from_string(std::string_view text) const;

  // The board the game sets up and the search's working copy of it.
  board_t input_board{};
  board_t current_board{};

  static void board_clear(board_t& board);
  static void board_copy(board_t& dst, const board_t& src);
  i64 board_opening(const board_t& board) const;
  i64 board_endgame(const board_t& board) const;

  // ---- position keys ------------------------------------------------------
  static constexpr i64 RandomCastle = 768;
  static constexpr i64 RandomEnPassant = 768;
  static constexpr i64 RandomTurn = 780;
  std::array<u64, 781> random_key{};
  std::array<u64, 16> castle_key{};
  void random_init();
  void hash_init();
  u64 hash_key(const board_t& board) const;
  u64 hash_pawn_key(const board_t& board) const;
  u64 hash_material_key(const board_t& board) const;
  u64 hash_piece_key(i64 piece, i64 square) const {
    return random_key[static_cast<std::size_t>((p12(piece) ^ 1) * 64 + sq64(square))];
  }
  u64 hash_castle_key(i64 flags) const { return castle_key[static_cast<std::size_t>(flags)]; }
  u64 hash_ep_key(i64 square) const { return random_key[static_cast<std::size_t>(RandomEnPassant + SQUARE_FILE(square))]; }
  u64 hash_turn_key(i64 colour) const { return COLOUR_IS_WHITE(colour) ? random_key[RandomTurn] : 0; }

  // ---- attack tables and tests ----------------------------------------------
  std::array<i64, 239> delta_inc_line{};
  std::array<i64, 239> delta_inc_all{};
  std::array<i64, 239> delta_mask{};
  std::array<i64, 35> inc_mask{};
  std::array<i64, 256> piece_code{};
  std::array<std::array<i64, 256>, 4> king_attack_count{};
  std::array<std::array<std::array<i64, 4>, 256>, 4> king_attack_incs{};
  void attack_init();

  bool PSEUDO_ATTACK(i64 piece, i64 delta) const { return (piece & delta_mask[static_cast<std::size_t>(delta + 119)]) != 0; }
  bool SLIDER_ATTACK(i64 piece, i64 step) const { return (piece & inc_mask[static_cast<std::size_t>(step + 17)]) != 0; }
  i64 DELTA_INC_LINE(i64 delta) const { return delta_inc_line[static_cast<std::size_t>(delta + 119)]; }
  i64 DELTA_INC_ALL(i64 delta) const { return delta_inc_all[static_cast<std::size_t>(delta + 119)]; }
  static i64 KING_POS(const board_t& board, i64 colour) { return board.piece_list[static_cast<std::size_t>(colour)][0]; }
  bool IS_IN_CHECK(const board_t& board, i64 colour) const {
    return is_attacked(board, KING_POS(board, colour), COLOUR_OPP(colour));
  }
  bool PIECE_ATTACK(const board_t& board, i64 piece, i64 from, i64 to) const {
    return PSEUDO_ATTACK(piece, to - from) && line_is_empty(board, from, to);
  }

  bool is_attacked(const board_t& board, i64 to, i64 colour) const;
  bool line_is_empty(const board_t& board, i64 from, i64 to) const;
  bool is_pinned(const board_t& board, i64 square, i64 colour) const;
  bool board_is_legal(const board_t& board) const { return !IS_IN_CHECK(board, COLOUR_OPP(board.turn)); }
  void attack_set(attack_t& attack, const board_t& board) const;
  static bool move_is_capture(i64 move, const board_t& board);
  static bool move_is_tactical(i64 move, const board_t& board);
  static i64 move_capture(i64 move, const board_t& board);
  bool move_is_check(i64 move, board_t& board);
  bool board_is_mate(board_t& board);
  bool simple_stalemate(const board_t& board) const;

  // ---- move generation ------------------------------------------------------
  void gen_moves(list_t& list, const board_t& board) const;
  void gen_legal_moves(list_t& list, board_t& board);
  bool gen_evasions(list_t& list, board_t& board, const attack_t& attack, bool legal, bool stop);
  void gen_legal_evasions(list_t& list, board_t& board, const attack_t& attack) {
    gen_evasions(list, board, attack, true, false);
  }
  void add_moves(list_t& list, const board_t& board) const;
  void add_captures(list_t& list, const board_t& board) const;
  void add_quiet_moves(list_t& list, const board_t& board) const;
  void add_en_passant_captures(list_t& list, const board_t& board) const;
  void add_castle_moves(list_t& list, const board_t& board) const;
  void add_quiet_checks(list_t& list, board_t& board);
  void add_castle_checks(list_t& list, board_t& board);
  void add_pawn_move(list_t& list, i64 from, i64 to) const;
  void add_promote(list_t& list, i64 move) const;

  // ---- legality filters -------------------------------------------------------
  bool pseudo_is_legal(i64 move, board_t& board);
  bool move_is_pseudo(i64 move, board_t& board) const;
  bool quiet_is_pseudo(i64 move, board_t& board) const;
  bool move_is_pseudo_debug(i64 move, const board_t& board) const;
  void list_filter(list_t& list, board_t& board);

  // ---- make and unmake ----------------------------------------------------
  void square_clear(board_t& board, i64 square, i64 piece, bool update) const;
  void square_set(board_t& board, i64 square, i64 piece, i64 pos, bool update) const;
  void square_move(board_t& board, i64 from, i64 to, i64 piece, bool update) const;
  void move_do(board_t& board, i64 move, undo_t& undo) const;
  void move_undo(board_t& board, i64 move, const undo_t& undo) const;
  void move_do_null(board_t& board, undo_t& undo) const;
  void move_undo_null(board_t& board, const undo_t& undo) const;
  bool board_is_repetition(board_t& board);

  // ---- FEN -------------------------------------------------------------------
  void board_from_fen(board_t& board, std::string_view fen);
  // False, with "board_init_list: illegal position" on the console, when the
  // squares do not make a position the board can hold.
  bool board_init_list(board_t& board);
  // The half-move clock is written as 0, as the search's save and restore
  // expect; `with_clock` writes the true one for display.
  void board_to_fen(const board_t& board, std::string& out, bool with_clock = false) const;

  // ---- move text ---------------------------------------------------------------
  std::string move_to_string(i64 move) const;
  i64 move_from_string(std::string_view text, const board_t& board) const;

  // ---- perft ---------------------------------------------------------------------
  i64 perft(board_t& board, i64 depth);

 private:
  board_t fen_board{};  // FEN is read here first, so a malformed text cannot break the target
  bool fen_board_usable = true;
  bool gen_evasion_captures(list_t& list, board_t& board, i64 to, bool legal, bool stop);
  bool gen_evasion_blocks(list_t& list, board_t& board, i64 to, bool legal, bool stop);
  bool evasion_ep_is_legal(board_t& board, i64 move) const;
  void add_slider_quiets(list_t& list, const board_t& board, i64 from, i64 piece, i64 king) const;
};

}  // namespace tarvo
