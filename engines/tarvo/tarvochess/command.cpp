// The engine's text command language: position, go, setoption, isready,
// help; the random first moves; the clearing before every search.
#include <array>
#include <charconv>
#include <string>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

// Reads the longest numeric prefix, so "4x" gives 4; text without a number, or one out of range,
// gives 0.
double read_real(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0.0;
}

i64 read_int(std::string_view text) {
  i64 value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace

// Splits at the first match only. An empty result means either that sep is absent or that nothing
// follows it.
std::string TarvoChess::str_after_ok(std::string_view text, std::string_view sep) {
  const std::size_t at = text.find(sep);
  return at == std::string_view::npos ? "" : std::string(text.substr(at + sep.size()));
}

// Needs a blank to find the word's end, so callers append one to text that may stop right after
// the word.
std::string TarvoChess::str_before_ok(std::string_view text) {
  const std::size_t at = text.find(' ');
  return at == std::string_view::npos ? "" : std::string(text.substr(0, at));
}

bool TarvoChess::string_start_with(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool TarvoChess::string_equal(std::string_view a, std::string_view b) { return a == b; }

std::string TarvoChess::substr(std::string_view text, std::size_t i) {
  return i < text.size() ? std::string(text.substr(i, 2)) : "";
}

// The commands that need the engine's tables run inits() first. setoption does not, so it can
// arrive before them, and parse_setoption checks inits_done for that reason. Unknown text is
// ignored.
void TarvoChess::do_input(std::string_view text) {
  if (string_start_with(text, "go")) {
    inits();
    parse_go(text);
  } else if (string_equal(text, "isready")) {
    inits();
    send("readyok");
  } else if (string_start_with(text, "position ")) {
    inits();
    parse_position(text);
  } else if (string_start_with(text, "setoption ")) {
    parse_setoption(text);
  } else if (string_equal(text, "help")) {
    send("supports commands: setposition fen, setposition moves, go depth, go movetime ");
  }
}

void TarvoChess::ClearAll() {
  search_clear();
  trans_clear(trans);
  pawn_clear();
  material_clear();
}

// Rebuilds input_board from its starting position on each command and replays the listed moves, so
// nothing carries over from the previous position.
void TarvoChess::parse_position(std::string_view text) {
  const std::string rest = str_after_ok(text, " ");
  std::string arguments = str_after_ok(rest, " ");

  // "position fen FEN [moves ...]" or "position moves ...".
  i64 counter = 0;
  if (string_start_with(rest, "fen")) {
    const std::size_t moves = arguments.find(" moves");
    board_from_fen(input_board, arguments.substr(0, moves));
    if (moves == std::string::npos) return;
    // Skips the six characters of " moves"; the blank left in front becomes an empty word, which
    // the loop drops.
    arguments = arguments.substr(moves + 6);
    // The FEN numbers the moves; each two half-moves after it add one.
    counter = 2 * (input_board.move_number - 1) + (input_board.turn == Black ? 1 : 0);
  } else {
    board_from_fen(input_board, StartFen);
    if (!string_start_with(rest, "moves")) return;
  }

  // A game of any length is played to its end.
  std::string_view words = arguments;
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    if (word.empty()) continue;
    const i64 move = game_move_from_string(word, input_board);
    // Only a move of the position is played: anything else would corrupt
    // the piece lists, and the moves after it mean nothing.
    if (move == MoveNone) break;
    undo_t undo;
    // The undo record is discarded, as game moves are not taken back here.
    move_do(input_board, move, undo);
    board_trim_keys(input_board);
    ++counter;
  }
  // With a FEN at move 12 and Black to move the counter starts at 23; one half-move makes it 24,
  // and 24 / 2 + 1 gives move 13.
  input_board.move_number = counter / 2 + 1;
}

// Turns a word into a move only if it equals, in its full encoding, one that gen_legal_moves lists
// for the board; otherwise returns MoveNone, at which parse_position stops.
i64 TarvoChess::game_move_from_string(std::string_view word, board_t& board) {
  i64 move = move_from_string(word, board);
  if (move == MoveNone) return MoveNone;
  // The game records a promotion without its letter; it plays a queen.
  const i64 to = MOVE_TO(move);
  if (MOVE_KIND(move) == MoveNormal && PIECE_IS_PAWN(MOVE_PIECE(move, board)) &&
      square_is_promote[static_cast<std::size_t>(to)])
    move |= MovePromoteQueen;
  list_t legal;
  gen_legal_moves(legal, board);
  for (i64 i = 0; i < legal.size; ++i)
    if (legal.move[static_cast<std::size_t>(i)] == move) return move;
  return MoveNone;
}

void TarvoChess::parse_go(std::string_view text) {
  const std::string rest = str_after_ok(text, " ");
  const std::string argument = str_after_ok(rest, " ");
  const std::string word = str_before_ok(rest + " ");

  // Negative values mean "not given", so a limit of zero still counts as a limit. A bare "go"
  // falls to the last branch and gets a time of 10.0.
  i64 depth = -1;
  double time = -1.0;
  bool infinite = false;
  if (word == "depth") {
    depth = read_int(argument);
  } else if (word == "infinite") {
    infinite = true;
  } else if (word == "movetime") {
    time = read_real(argument);
  } else {
    time = 10.0;
  }

  // The limits below are only switched on here, none is switched off, so the clearing has to come
  // before them.
  ClearAll();
  if (depth >= 0) {
    search_input.depth_is_limited = true;
    search_input.depth_limit = depth;
  }
  if (time >= 0.0) {
    search_input.time_is_limited = true;
    search_input.time_limit_1 = time;
    search_input.time_limit_2 = time;
  }
  if (infinite) search_input.infinite = true;
  go_search();
}

// Saves the position as text and rebuilds input_board from it after the search. The rebuilt board
// has fresh lists and a key history of zeros, so the next game position must come through
// parse_position again.
void TarvoChess::go_search() {
  send("Thinking (ShowInfo=false)...");
  std::string saved;
  board_to_fen(input_board, saved);
  search();
  search_update_current();
  board_from_fen(input_board, saved);

  trans_stats();
  answer = move_to_string(search_best.move);
}

// "setoption name Hash value 64" yields "Hash" and "64". Names and values are single words: each
// ends at its first blank.
void TarvoChess::parse_setoption(std::string_view text) {
  const std::string rest = str_after_ok(text, " ");
  const std::string name = str_before_ok(str_after_ok(rest, "name ") + " ");
  const std::string value = str_before_ok(str_after_ok(rest, "value ") + " ");
  if (!name.empty() && !value.empty()) option_set(name, value);
  // Before inits() has run the value is only stored; afterwards the transposition table has to be
  // allocated anew to take the new size.
  if (inits_done && name == "Hash" && option_get_int("Hash") > 3) trans_alloc(trans);
}

// Answers only while at most one half-move has been played: empty text means White's first move,
// shorter than six characters means Black's reply. Repeated entries act as weights, so e2-e4 comes
// up three times in ten.
bool TarvoChess::randomopening(std::string_view moves) {
  static constexpr std::array<const char*, 10> white = {"e2-e4", "d2-d4", "Ng1-f3", "Nb1-c3", "c2-c4",
                                                        "g2-g3", "e2-e4", "c2-c3",  "e2-e4",  "d2-d4"};
  static constexpr std::array<const char*, 10> black = {"e7-e5", "d7-d5", "Ng8-f6", "Nb8-c6", "c7-c5",
                                                        "g7-g6", "c7-c5", "c7-c6",  "e7-e6",  "g7-g6"};
  if (moves.size() >= 6) return false;
  const auto r = static_cast<std::size_t>(rnd.Next(10));
  const std::string_view entry = moves.empty() ? white[r] : black[r];
  // "Ng1-f3" has six characters and its squares at 1 and 4, giving "g1f3"; "e2-e4" has them at 0
  // and 3, giving "e2e4".
  answer = entry.size() > 5 ? substr(entry, 1) + substr(entry, 4) : substr(entry, 0) + substr(entry, 3);
  return true;
}

}  // namespace tarvo
