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
// (perft.cpp), construction (tarvo_chess.cpp), material and pawn tables
// (material_table.cpp, pawn_table.cpp), draw recognition
// (draw_recognition.cpp), move picker (move_sort.cpp), exchange evaluation
// (see.cpp), evaluation (evaluation.cpp, eval_report.cpp), transposition
// table (trans_table.cpp), search records and time (search_control.cpp),
// node search (full_search.cpp), root search (root_search.cpp), command
// language (command.cpp).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "eval_terms.h"
#include "material_table.h"
#include "move_sort.h"
#include "pawn_table.h"
#include "search_frame.h"
#include "search_records.h"
#include "tarvo_random.h"
#include "tarvo_types.h"
#include "trans_table.h"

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

  // ---- command interface ----------------------------------------------------
  void do_input(std::string_view text);
  void ClearAll();
  void parse_position(std::string_view text);
  void parse_go(std::string_view text);
  // The search of a go command with the limits already in search_input:
  // the input board is searched and restored, `answer` gets the best move.
  void go_search();
  void parse_setoption(std::string_view text);
  bool randomopening(std::string_view moves);
  // A game move as the command text gives it, if legal here, else MoveNone;
  // a pawn reaching the last rank without a letter becomes a queen.
  i64 game_move_from_string(std::string_view word, board_t& board);
  static std::string str_after_ok(std::string_view text, std::string_view sep);
  static std::string str_before_ok(std::string_view text);
  static bool string_start_with(std::string_view text, std::string_view prefix);
  static bool string_equal(std::string_view a, std::string_view b);
  static std::string substr(std::string_view text, std::size_t i);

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
  static i64 MOVE_PIECE(i64 move, const board_t& board) {
    return board.square[static_cast<std::size_t>(MOVE_FROM(move))];
  }
  i64 sq64(i64 square) const { return square_to_64[static_cast<std::size_t>(square)]; }
  i64 p12(i64 piece) const { return piece_to_12[static_cast<std::size_t>(piece)]; }
  std::string square_to_string(i64 square) const;
  i64 square_from_string(std::string_view text) const;

  // The board the game sets up and the search's working copy of it.
  board_t input_board{};
  board_t current_board{};

  static void board_clear(board_t& board);
  static void board_copy(board_t& dst, const board_t& src);
  // After a game move: a game of any length keeps only the keys a
  // repetition test can still read (KeyHistoryMax), so that its key stack
  // never runs out.
  static void board_trim_keys(board_t& board);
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
  u64 hash_ep_key(i64 square) const {
    return random_key[static_cast<std::size_t>(RandomEnPassant + SQUARE_FILE(square))];
  }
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

  bool PSEUDO_ATTACK(i64 piece, i64 delta) const {
    return (piece & delta_mask[static_cast<std::size_t>(delta + 119)]) != 0;
  }
  bool SLIDER_ATTACK(i64 piece, i64 step) const { return (piece & inc_mask[static_cast<std::size_t>(step + 17)]) != 0; }
  i64 DELTA_INC_LINE(i64 delta) const { return delta_inc_line[static_cast<std::size_t>(delta + 119)]; }
  i64 DELTA_INC_ALL(i64 delta) const { return delta_inc_all[static_cast<std::size_t>(delta + 119)]; }
  static i64 KING_POS(const board_t& board, i64 colour) {
    return board.piece_list[static_cast<std::size_t>(colour)][0];
  }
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
  // With `stop` raised the count ends early and is incomplete.
  i64 perft(board_t& board, i64 depth, const std::atomic<bool>* stop = nullptr);

  // ---- material and pawn tables ---------------------------------------------
  material_t material;
  pawn_t pawn;
  i64 material_weight = 256;
  std::array<i64, 16> bit_eq{}, bit_lt{}, bit_le{}, bit_gt{}, bit_ge{};
  std::array<i64, 16> bit_rank1{}, bit_rank2{}, bit_rank3{};
  std::array<i64, 256> bit_first{}, bit_last{}, bit_count{}, bit_rev{};
  std::array<i64, 16> passer_bonus{};
  void pawn_init_bit();
  void material_init();
  void material_alloc();
  void material_clear();
  void material_get_info(material_info_t& info, const board_t& board);
  void material_comp_info(material_info_t& info, const board_t& board) const;
  void pawn_init();
  void pawn_alloc();
  void pawn_clear();
  void pawn_get_info(pawn_info_t& info, const board_t& board);
  // `term`, when given, receives each colour's own opening and endgame sums.
  void pawn_comp_info(pawn_info_t& info, const board_t& board, eval_term_t* term = nullptr) const;

  // ---- draw recognition -----------------------------------------------------
  bool recog_draw(const board_t& board);
  void eval_draw(const board_t& board, const material_info_t& m, const pawn_info_t& p, i64 scale[2]) const;
  void draw_init_list(i64 list[], const board_t& board, i64 colour) const;
  bool bishop_can_attack(const board_t& board, i64 square, i64 colour) const;
  bool kpk_draw(i64 wp, i64 wk, i64 bk, i64 turn) const;
  bool kbpk_draw(i64 wp, i64 wb, i64 bk) const;
  bool draw_kpkq(const i64 list[], i64 turn) const;
  bool draw_kpkr(const i64 list[], i64 turn) const;
  bool draw_kpkb(const i64 list[]) const;
  bool draw_kpkn(const i64 list[]) const;
  bool draw_knpk(const i64 list[]) const;
  bool draw_krpkr(const i64 list[]) const;
  bool draw_kbpkb(const i64 list[]) const;
  // The bishop on bb reaches a square of the pawn's path before the king on bk blocks it.
  bool bishop_stops_pawn(i64 wp, i64 bk, i64 bb) const;

  // ---- move ordering and exchange evaluation -----------------------------------
  std::array<std::array<i64, 2>, 256> killer{};
  std::array<i64, 768> history{};
  std::array<i64, 768> hist_hit{};
  std::array<i64, 768> hist_tot{};
  std::array<i64, 256> stage_code{};
  void sort_init1();
  void sort_init2(sort_t& sort, board_t& board, const attack_t& attack, i64 depth, i64 height, i64 trans_killer);
  i64 sort_next(sort_t& sort);
  void sort_init_qs(sort_t& sort, board_t& board, const attack_t& attack, bool checks);
  i64 sort_next_qs(sort_t& sort);
  void note_moves(list_t& list, board_t& board, i64 height, i64 trans_killer);
  void note_mvv_lva(list_t& list, const board_t& board) const;
  void list_note(list_t& list) const;
  void list_sort(list_t& list) const;
  void list_copy(list_t& dst, const list_t& src) const;
  i64 move_value(i64 move, board_t& board, i64 height, i64 trans_killer);
  i64 capture_value(i64 move, board_t& board);
  i64 quiet_move_value(i64 move, const board_t& board) const;
  i64 mvv_lva(i64 move, const board_t& board) const;
  i64 history_index(i64 move, const board_t& board) const;
  void good_move(i64 move, const board_t& board, i64 depth, i64 height);
  void history_good(i64 move, const board_t& board);
  void history_bad(i64 move, const board_t& board);
  bool capture_is_good(i64 move, const board_t& board) const;
  i64 see_move(i64 move, const board_t& board) const;
  i64 see_rec(alists_t& alists, const board_t& board, i64 colour, i64 to, i64 piece_value) const;
  void alist_add(alist_t& list, i64 square, const board_t& board) const;
  i64 alist_pop(alist_t& list) const;
  void alist_remove(alist_t& list, i64 pos) const;
  void alist_build(alist_t& list, const board_t& board, i64 to, i64 colour) const;
  void alists_hidden(alists_t& alists, const board_t& board, i64 from, i64 to) const;

  // ---- evaluation ------------------------------------------------------------------
  std::array<std::array<i64, 256>, 2> mob_unit{};
  std::array<i64, 256> king_attack_unit{};
  i64 passed_pawn_weight = 256;
  // Off, the evaluation's random term is always 0 (tests compare scores).
  bool eval_noise = true;
  void eval_init();
  i64 evalpos(const board_t& board);
  // The same score, with every term recorded for display.
  i64 evalpos_terms(const board_t& board, eval_terms_t& terms);
  i64 eval_random();
  i64 evaluate(const board_t& board, eval_terms_t* terms);
  void eval_material_sides(const board_t& board, eval_term_t& material, eval_term_t& piece_square) const;
  void eval_piece(const board_t& board, const material_info_t& m, const pawn_info_t& p, opening_t& opening,
                  endgame_t& endgame, eval_term_t* term) const;
  void eval_king(const board_t& board, const material_info_t& m, opening_t& opening, endgame_t& endgame,
                 eval_term_t* term) const;
  void eval_passer(const board_t& board, const pawn_info_t& p, opening_t& opening, endgame_t& endgame,
                   eval_term_t* term) const;
  void eval_pattern(const board_t& board, opening_t& opening, endgame_t& endgame, eval_term_t* term) const;
  i64 line_mobility(const board_t& board, i64 from, i64 inc, i64 colour) const;
  bool piece_attack_king(const board_t& board, i64 piece, i64 from, i64 king) const;
  i64 shelter_square(const board_t& board, i64 square, i64 colour) const;
  i64 shelter_file(const board_t& board, i64 file, i64 rank, i64 colour) const;
  i64 storm_file(const board_t& board, i64 file, i64 colour) const;
  bool unstoppable_passer(const board_t& board, i64 pawn, i64 colour) const;
  bool king_passer(const board_t& board, i64 pawn, i64 colour) const;
  // The evaluation's terms as a table a person reads, without the random term.
  std::string eval_report(const board_t& board);

  // ---- transposition table ------------------------------------------------------------
  trans_t trans;
  void trans_stats();

  // ---- search records, settings and time control ----------------------------------------
  search_input_t search_input;
  search_info_t search_info;
  search_root_t search_root;
  search_current_t search_current;
  search_best_t search_best;
  // Raised by search_check; every active search call then returns at once.
  bool search_stop = false;
  search_frames_t search_frames;
  // A front end's stop and node limit, read by search_check; the game sets
  // neither.
  const std::atomic<bool>* stop_request = nullptr;
  i64 node_limit = 0;
  // Microseconds; the steady clock when unset. Tests inject their own.
  std::function<i64()> clock;
  // The game measures time in whole seconds; a front end may turn it off.
  bool timer_whole_seconds = true;
  // Receives the search's "info " lines, which the console never shows.
  std::function<void(std::string_view)> info_output;
  // Called at the end of every finished iteration, also of a deepening that
  // starts over.
  std::function<void()> iteration_done;
  bool use_null = true;
  bool use_null_eval = true;
  i64 null_reduction = 3;
  bool use_verification = true;
  bool verification_endgame = true;
  i64 verification_reduction = 5;
  bool use_history = true;
  i64 history_value = 9830;
  bool use_futility = false;
  i64 futility_margin = 100;
  bool use_delta = false;
  i64 delta_margin = 50;
  i64 quiescence_check_plies = 1;
  i64 check_depth = 0;
  i64 clock_now() const;
  void my_timer_start(my_timer_t& timer) const;
  double my_timer_elapsed_real(my_timer_t& timer) const;
  void search_clear();
  void search_settings_load();
  void search_full_init(list_t& list, board_t& board);
  void search_check();
  void search_update_current();

  // ---- node search and quiescence ----------------------------------------------------------
  i64 full_search(board_t& board, i64 alpha, i64 beta, i64 depth, i64 height, i64 pv[], i64 node_type);
  i64 full_no_null(board_t& board, i64 alpha, i64 beta, i64 depth, i64 height, i64 pv[], i64 trans_move,
                   i64& best_move_out);
  i64 full_quiescence(board_t& board, i64 alpha, i64 beta, i64 depth, i64 height, i64 pv[]);
  i64 full_new_depth(i64 depth, i64 move, board_t& board, bool single_reply, bool in_pv);
  bool capture_is_dangerous(i64 move, const board_t& board) const;
  void search_node_entry(i64 height);
  // Narrows the window to the mate scores still possible at this height;
  // true, with the node's value, when that alone decides the node.
  bool mate_distance_cut(board_t& board, i64& alpha, i64& beta, i64 height, i64& value);

  // ---- root search and iterative deepening -------------------------------------------------
  void search();
  i64 full_root(list_t& list, board_t& board, i64 alpha, i64 depth, bool short_search);
  void search_update_root();
  void search_update_best();
  void pv_fill(const i64 pv[], board_t& board);
  void send_info(std::string_view text);
  // A lower level's choice among the near-best root moves: every root move
  // gets a bonus of 0..root_window centipawns, fixed for one search and drawn
  // from the engine's own generator for it (seeded with the engine). 0, the
  // game's, adds nothing and draws nothing.
  i64 root_window = 0;
  TarvoRandom window_rnd{54321};
  u64 window_salt = 0;
  i64 root_bonus(i64 move) const;

 private:
  board_t fen_board{};  // FEN is read here first, so a malformed text cannot break the target
  bool fen_board_usable = true;
  bool gen_evasion_captures(list_t& list, board_t& board, i64 to, bool legal, bool stop);
  bool gen_evasion_blocks(list_t& list, board_t& board, i64 to, bool legal, bool stop);
  bool evasion_ep_is_legal(board_t& board, i64 move) const;
  void add_slider_quiets(list_t& list, const board_t& board, i64 from, i64 piece, i64 king) const;
};

}  // namespace tarvo
