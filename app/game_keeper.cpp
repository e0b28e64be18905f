/*
 * Saves the running game to the kept-game file and puts it back at the start. resume and keep both
 * pass through hold, so a window without the claim on the file neither reads nor writes it. resume
 * checks the text and the level and replays the moves before it restores names, clocks, notes or
 * the end; a file that fails on the way is set aside. keep fills the fields that resume reads, so
 * a change to one needs its counterpart in the other.
 */
#include "app/game_keeper.h"

#include <algorithm>
#include <optional>

#include "app/pgn_games.h"
#include "app/rules/engine_key.h"
#include "app/rules/kept_game.h"

namespace {

// A whole number, perhaps negative; a long one saturates, since any number
// off the ladder stands for its nearest level. Nothing for other text.
std::optional<PainterHelper::i64> LevelNumber(const std::string& text) {
  // The first character of an empty string reads as a null character, so empty text reaches the
  // size check, which refuses it and a lone "-".
  const bool negative = text[0] == '-';
  if (text.size() == (negative ? 1u : 0u)) return std::nullopt;
  PainterHelper::i64 value = 0;
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    // Capped at each digit, so the product stays near 10 million and cannot overflow however long
    // the text is.
    value = std::min<PainterHelper::i64>(value * 10 + (c - '0'), 1000000);
  }
  return negative ? -value : value;
}

}  // namespace

bool GameKeeper::hold() {
  if (!keeps()) return false;
  // Either answer is remembered, so the file is claimed once and a refusal is told once, not at
  // each keep.
  if (held_) return *held_;
  const toolkit::KeptGameHold claim = files_.holdKeptGame();
  held_ = claim.held();
  if (!*held_) {
    const std::string text =
        claim.status == toolkit::KeptGameHold::Status::heldElsewhere
            ? "Another Brelo Chess window keeps its game in " + files_.keptGamePath() + ": this game is not kept"
            : "This game is not kept: " + claim.error;
    console_.print(text);
    say(text, true);
  }
  return *held_;
}

bool GameKeeper::resume(PainterHelper& game) {
  if (!hold()) return false;
  const toolkit::FileText file = files_.readKeptGame();
  // Having no kept game is not a failure: nothing is set aside and nothing is told.
  if (file.status == toolkit::FileText::Status::none) return false;
  if (file.status != toolkit::FileText::Status::read) {
    setAside(file.error.empty() ? "it cannot be read" : file.error);
    return false;
  }
  rules::KeptGame kept;
  if (std::string refused = rules::ReadKeptGame(file.text, kept); !refused.empty()) {
    setAside(refused);
    return false;
  }
  // A file without a level plays the engine's Full level.
  std::optional<PainterHelper::i64> level;
  if (!kept.level.empty()) {
    level = LevelNumber(kept.level);
    if (!level) {
      setAside("its level \"" + kept.level + "\" is not a number");
      return false;
    }
  }
  // The reader has checked the start.
  rules::Position start;
  if (!kept.startFen.empty()) rules::Position::FromFen(kept.startFen, start);
  // Nothing below is applied until the replay succeeds, so a refused file leaves no names, clock
  // or end behind.
  if (!game.replay(kept.moves, kept.humanWhite, kept.engine, level ? ladder::LevelAt(*level).number : 0, start)) {
    setAside("the engines refuse one of its moves");
    return false;
  }
  game.chessGame.turnEachMove = kept.turnEachMove;
  game.chessGame.whiteName = kept.whiteName;
  game.chessGame.blackName = kept.blackName;
  if (kept.twoPlayers) game.playTwoPlayers();
  if (kept.clockBaseMs > 0) {
    // The clocks stand as they stood; the side to move's starts at its turn.
    ChessClock& clock = game.chessGame.clock;
    // The time control goes in first, then each side's remaining time over it.
    clock.Reset({kept.clockBaseMs, kept.clockIncrementMs});
    clock.Set(0, kept.whiteLeftMs);
    clock.Set(1, kept.blackLeftMs);
  }
  game.chessGame.SetAnalysis(kept.review);
  game.chessGame.SetHints(kept.hints);
  // The file spells the termination with a hyphen and the game with a space; keep makes the
  // opposite change, and any other word is restored as "normal".
  if (!kept.endResult.empty())
    game.chessGame.Settle(
        {kept.endResult, kept.endWords, kept.endTermination == "time-forfeit" ? "time forfeit" : "normal"});
  console_.print("Resumed the kept game: " + HalfMoves(kept.moves.size()) +
                 (kept.twoPlayers ? std::string(", two players")
                                  : std::string(", you play ") + (kept.humanWhite ? "white" : "black")) +
                 ", engine " + std::string(rules::EngineKey(static_cast<int>(game.chessGame.engine))) + ", level " +
                 std::to_string(game.chessGame.level) + ", from " + files_.keptGamePath());
  return true;
}

void GameKeeper::setAside(const std::string& why) {
  std::string error;
  // An empty name back means the file could not be moved, and `error` then says why.
  const std::string moved = files_.moveKeptGameAside(error);
  const std::string where = files_.keptGamePath();
  if (moved.empty()) {
    const std::string text = "The kept game " + where + " is not usable (" + why + ") and could not be moved aside (" +
                             error + "); a new game starts";
    console_.print(text);
    say(text, true);
  } else {
    const std::string text =
        "The kept game " + where + " is not usable (" + why + "); it was moved to " + moved + " and a new game starts";
    console_.print(text);
    say(text, true);
  }
}

void GameKeeper::say(const std::string& text, bool warning) {
  if (tell_) tell_(text, warning);
}

void GameKeeper::keep(const PainterHelper& game) {
  if (!hold()) return;
  rules::KeptGame kept;
  const ChessGame& played = game.chessGame;
  kept.humanWhite = played.humanWhite;
  kept.engine = static_cast<int>(played.engine);
  kept.level = std::to_string(played.level);
  kept.startFen = played.StartFen();
  kept.moves = played.record().Moves();
  kept.twoPlayers = played.twoPlayers;
  kept.turnEachMove = played.turnEachMove;
  kept.whiteName = played.whiteName;
  kept.blackName = played.blackName;
  // Without a clock these fields keep their defaults; resume restores a clock only for a base
  // above 0.
  if (played.clock.control().Timed()) {
    // What each side has now: time with the window closed never counts.
    const ChessClock& clock = played.clock;
    // One reading serves both sides, so that the two remaining times belong to the same instant.
    const std::int64_t now = game.clockNow();
    kept.clockBaseMs = clock.control().baseMs;
    kept.clockIncrementMs = clock.control().incrementMs;
    kept.whiteLeftMs = clock.Left(0, now);
    kept.blackLeftMs = clock.Left(1, now);
  }
  if (const auto& settled = played.settled()) {
    kept.endResult = settled->result;
    kept.endTermination = settled->termination == "time forfeit" ? "time-forfeit" : "normal";
    kept.endWords = settled->words;
  }
  kept.review = played.analysis();
  kept.hints = played.hints();
  // The callback holds `this`, so the keeper must be alive whenever it runs. Each failure is
  // printed on the console, while the player is told once for each error text.
  files_.keepGame(rules::WriteKeptGame(kept), [this](const std::string& error) {
    if (error.empty()) return;
    const std::string text = "The game could not be kept: " + error;
    console_.print(text);
    // Once for each kind of failure, not once a move.
    if (failuresTold_.insert(error).second) say(text, true);
  });
}
