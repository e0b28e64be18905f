/*
 * Turns the controller's current game into PGN text, and puts a game from a file or pasted text
 * onto the board. Writing gathers names, result, clocks, review and hints into one set of tags
 * before the PGN writer runs. Pasted text goes either to the FEN start or through the same path as
 * an opened file. Opening parses the whole text first, then replays it on the engines, and sets
 * clocks, analysis and hints only once the replay has succeeded. Each way of opening answers with
 * a notice for the player; a refusal is a warning.
 */
#include "app/pgn_games.h"

#include <algorithm>

#include "app/position_start.h"
#include "app/review/review_annotations.h"
#include "app/rules/pgn_reader.h"
#include "app/rules/pgn_writer.h"
#include "app/rules/san.h"

namespace {

// The file's name without its folders, for messages.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Notice Refused(std::string why) { return {std::move(why), Notice::Tone::warning, false}; }
Notice Opened(std::string what) { return {std::move(what), Notice::Tone::information, false}; }

}  // namespace

std::string HalfMoves(std::size_t count) { return std::to_string(count) + (count == 1 ? " half-move" : " half-moves"); }

const char* EngineName(PainterHelper::i64 engine) {
  switch (engine) {
    case 2:
      return "Tarvo";
    case 3:
      return "Gorvel";
    default:
      return "ZAZ";
  }
}

std::string GamePgn(const PainterHelper& game, const std::string& date) {
  rules::PgnTags tags;
  tags.date = date;
  // Below its Full level the engine is another player.
  const ChessGame& played = game.chessGame;
  const ladder::Level& level = ladder::LevelAt(played.level);
  std::string engine = EngineName(played.engine);
  // The suffix needs a level that belongs to the engine in play and is below Full, so a Full
  // engine keeps its bare name.
  if (level.engine == played.engine && !level.settings.Full()) engine += ", level " + std::to_string(level.number);
  tags.white = played.PlayerName(true, engine);
  tags.black = played.PlayerName(false, engine);
  tags.termination = played.Termination();
  if (played.clock.control().Timed()) {
    tags.timeControl = played.clock.control().PgnText();
    tags.clocks = played.clocks();
  }
  review::AnnotatePgn(played.record(), played.analysis(), tags);
  const rules::Game& record = played.record();
  // Bounded by both sizes, since the hint list may be shorter than the record.
  for (std::size_t ply = 0; ply < record.Plies() && ply < played.hints().size(); ++ply) {
    if (!played.hints()[ply]) continue;
    // Grows only as far as the latest hint: hints at plies 0 and 4 give five entries, with 1 to 3
    // left empty.
    tags.hints.resize(ply + 1);
    // SAN depends on the position the move is played from, so the hint is written against the
    // position before that ply.
    tags.hints[ply] = rules::ToSan(record.PositionAt(ply), *played.hints()[ply]);
  }
  return rules::WritePgn(played.record(), tags, played.ResultToken());
}

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  // The second search cannot fail, because a non-blank character was found above. For "  e4\n"
  // first is 2 and last is 3, so two characters are kept.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// One line whose first field has a FEN's eight ranks.
bool LooksLikeFen(const std::string& text) {
  // A bracket points to PGN tags and a line break to several lines. The caller has trimmed the
  // text, so a trailing newline does not count.
  if (text.empty() || text.find_first_of("[\n") != std::string::npos) return false;
  const std::string placement = text.substr(0, text.find(' '));
  // Only the first field is counted, so slashes in a later result such as 1/2-1/2 do not matter.
  return std::count(placement.begin(), placement.end(), '/') == 7;
}

}  // namespace

Notice PasteGame(PainterHelper& game, const std::string& text) {
  const std::string pasted = Trimmed(text);
  if (pasted.empty()) return Refused("The clipboard holds no text to paste");
  // The path is a label without slashes, so BaseName returns it whole and messages read "the
  // pasted game refused: ...".
  if (!LooksLikeFen(pasted)) return OpenPgnGame(game, {toolkit::FileText::Status::read, "the pasted game", pasted, ""});
  // The same check and refusals as --fen.
  return StartFromFen(game, pasted);
}

Notice OpenPgnGame(PainterHelper& game, const toolkit::FileText& file) {
  using Status = toolkit::FileText::Status;
  const std::string name = BaseName(file.path);
  switch (file.status) {
    case Status::cancelled:
      return {};
    case Status::noChooser:
      return Refused("No file chooser on this desktop: open a game with brelo_chess FILE.pgn");
    case Status::none:
      return Refused("No such file: " + file.path);
    case Status::failed:
      return Refused("Cannot open " + (file.path.empty() ? std::string("the game") : name) + ": " + file.error);
    case Status::read:
      break;
  }
  rules::PgnGame pgn;
  // An empty string means success. Until here the running game is untouched, so a parse refusal
  // needs no undoing.
  if (std::string refused = rules::ReadPgn(file.text, pgn); !refused.empty())
    return Refused(name + " refused: " + refused);
  const std::vector<rules::Move>& moves = pgn.game.Moves();
  // A copy, not a reference: the replay below replaces the record this is taken from.
  const rules::Game before = game.chessGame.record();
  const bool beforeWhite = game.chessGame.humanWhite;
  const PainterHelper::i64 engine = game.chessGame.engine;
  const PainterHelper::i64 level = game.chessGame.level;
  const std::vector<rules::AnalysedPosition> beforeAnalysis = game.chessGame.analysis();
  const std::vector<std::optional<rules::Move>> beforeHints = game.chessGame.hints();
  // The human gets the side to move in the final position; engine and level stay as they were.
  if (!game.replay(moves, pgn.game.Current().WhiteToMove(), engine, level, pgn.game.Start())) {
    game.replay(before.Moves(), beforeWhite, engine, level, before.Start());
    // Replay takes no analysis or hints, so the saved ones are handed back separately.
    game.chessGame.SetAnalysis(beforeAnalysis);
    game.chessGame.SetHints(beforeHints);
    return Refused(name + " refused: the engines do not follow its moves");
  }
  // A timed game opens with its clocks as they stood after the last moves.
  if (const std::optional<TimeControl> control = TimeControl::ReadPgn(pgn.Tag("TimeControl"));
      control && control->Timed()) {
    ChessClock& clock = game.chessGame.clock;
    clock.Reset(*control);
    for (std::size_t ply = 0; ply < pgn.clocks.size(); ++ply) {
      const bool white = pgn.game.PositionAt(ply).WhiteToMove();
      // PositionAt(ply) is the position before the move, so its side to move is the mover. Later
      // readings overwrite earlier ones: with White to start, 300, 295, 290 leaves White 290 and
      // Black 295. A negative entry is skipped.
      if (pgn.clocks[ply] >= 0) clock.Set(white ? 0 : 1, pgn.clocks[ply]);
    }
    game.chessGame.SetClocks(pgn.clocks);
  }
  // A reviewed game opens with its review.
  game.chessGame.SetAnalysis(review::AnalysisFromPgn(pgn));
  game.chessGame.SetHints(review::HintsFromPgn(pgn));
  const bool whiteToMove = game.chessGame.record().Current().WhiteToMove();
  return Opened("Opened " + name + ": " + HalfMoves(moves.size()) +
                (game.chessGame.twoPlayers
                     ? std::string(", two players, ") + (whiteToMove ? "White" : "Black") + " to move"
                     : std::string(", you play ") + (game.chessGame.humanWhite ? "white" : "black")));
}
