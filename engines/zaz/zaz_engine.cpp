/*
 * Adapts a chess core that uses 0x88 squares to callers that number squares 0 to 63, and runs its
 * search in the background. Calculate is polled: it counts down, then starts a worker on a copy of
 * the game, and later calls collect the answer through TakeAnswer, which moves the searched copy
 * back into the live game. Until then the live board stays as it was, so Stop can simply drop the
 * copy. The move-checking methods share the core's one generated move list, refilling it on each
 * call.
 */
#include "engines/zaz/zaz_engine.h"

#include <cstdlib>

#include "engines/common/local_second.h"
#include "engines/common/move_text.h"
#include "engines/common/unsigned_index.h"
#include "engines/zaz/zaz_level.h"

namespace {

using zaz::i64;

using chess::U;

bool IsSquare(i64 sq) { return sq >= 0 && sq < 64; }
// Puts the rank in the high nibble and the file in the low three bits: 28 is rank 3, file 4, so it
// becomes 3 * 16 + 4 = 52.
i64 To0x88(i64 sq) { return ((sq >> 3) << 4) | (sq & 7); }
i64 From0x88(i64 x) { return ((x / 16) << 3) | (x & 7); }

// Mate scores lie beyond this; being mated at ply p is worth
// -(32000 - 128 (p - 1)).
constexpr i64 kMateBound = 28800;

// The core's latest iteration, as its search reports it.
ThinkingInfo Thinking(const zaz::ZAZ& core) {
  ThinkingInfo info;
  info.depth = core.iteration;
  const i64 v = core.MainScore();
  if (std::abs(v) >= kMateBound) {
    // Adding 64 rounds to the nearest ply. A score of 31872 gives (128 + 64) / 128 = 1 ply,
    // reported as mate in 1; -31744 gives 2 plies, reported as -1.
    const i64 plies = (32000 - std::abs(v) + 64) / 128;
    info.mate = true;
    info.score = v > 0 ? (plies + 1) / 2 : -(plies / 2);
  } else {
    info.score = v * 100 / 256;
  }
  // The line may keep moves of an earlier, longer one; they go unread, as
  // the screen checks each move of it in turn.
  for (i64 i = 1; i <= core.plyLimit + 1 && core.mainLine.a[U(i)].movpiece != zaz::EMPTY; ++i)
    info.pv.push_back(zaz::ZAZ::MoveCoords(core.mainLine.a[U(i)]));
  return info;
}

}  // namespace

ZazEngine::ZazEngine() {
  zaz::ZAZ::depthLimit = 4;
  zaz::ZAZ::timeLimit = 4;
  // The limits and this generator are static, shared by every core object, while windowRnd belongs
  // to this one. At second 15 both skip 60 draws.
  zaz::ZAZ::rnd.Advance(4 * chess::LocalSecond());
  zaz.windowRnd.Advance(4 * chess::LocalSecond());
  zaz.output = [this](const std::string& line) {
    if (diagnostics) diagnostics(line);
  };
}

std::string ZazEngine::Calculate(bool humanWhite) {
  if (worker.Busy()) return TakeAnswer(std::chrono::milliseconds(0));
  const i64 human = humanWhite ? zaz::WHITE : zaz::BLACK;
  if (zaz.opponent != human) return "";
  // From 0 the counter goes to 3, so two calls return "*" and the third reaches 0 and starts the
  // search.
  if (thinkCnt == 0) thinkCnt = 3;
  if (thinkCnt <= 0) return "";
  thinkCnt -= 1;
  if (thinkCnt != 0) return "*";
  searching_ = std::make_unique<zaz::ZAZ>(zaz);
  zaz::ApplyLevel(*searching_, level);
  progress.Clear();
  worker.Start(
      [this, core = searching_.get()](const std::atomic<bool>& stop) {
        core->stopRequest = &stop;
        core->onIteration = [this, core] { progress.Publish(Thinking(*core)); };
        std::string m = core->FindOpeningMove();
        if (!core->bookFound) m = core->FindMove();
        // The flag belongs to the worker and the callback holds a raw pointer to this copy, so
        // both are cleared before the copy is moved into the live game.
        core->stopRequest = nullptr;
        core->onIteration = nullptr;
        return m;
      },
      answerReady);
  return TakeAnswer(worker.quickWait);
}

std::string ZazEngine::TakeAnswer(std::chrono::milliseconds wait) {
  std::string m = worker.TakeAnswer(wait, thinkCnt);
  // The copy replaces the live game only once the counter is back at 0; before that the worker may
  // still be using it.
  if (thinkCnt == 0 && searching_) {
    zaz = std::move(*searching_);
    searching_.reset();
  }
  return m;
}

void ZazEngine::Stop() {
  // The worker stops first, because its task holds a raw pointer into the copy freed next.
  worker.Stop();
  searching_.reset();
  thinkCnt = 0;
}

void ZazEngine::MakeMove(std::int64_t from, std::int64_t to, char promotion) {
  // Squares off the board have no text; there is nothing to play or record.
  if (!IsSquare(from) || !IsSquare(to)) return;
  std::string text = zaz::ZAZ::sq2str(To0x88(from)) + zaz::ZAZ::sq2str(To0x88(to));
  if (chess::IsPromotionLetter(promotion)) text += promotion;
  zaz.DoMoveByStr(text);
  movesStr += text + "_";
}

void ZazEngine::NewGame() {
  zaz.ResetGame();
  movesStr = "";
}

std::string ZazEngine::NewGameFrom(const std::string& fen) {
  // The set-up keeps the library away: it replays games from the start.
  std::string error;
  // On failure the error text is returned and the recorded moves are kept.
  if (!zaz.SetupFen(fen, error)) return error;
  movesStr = "";
  return "";
}

bool ZazEngine::isItMyMove(bool humanWhite) { return zaz.player == (humanWhite ? zaz::WHITE : zaz::BLACK); }

std::vector<std::int64_t> ZazEngine::LegalMovesToSquares(std::int64_t square) {
  std::vector<std::int64_t> targets;
  if (!IsSquare(square)) return targets;
  const i64 from = To0x88(square);
  zaz.InitMovGen();
  for (i64 i = 1; i <= zaz.genCount; ++i) {
    if (zaz.genList[U(i)].fromsquare != from) continue;
    // Generated moves may be illegal, hence the test. Targets are not deduplicated, so several
    // promotions on one square list it repeatedly.
    if (zaz.IsLegal(zaz.genList[U(i)])) targets.push_back(From0x88(zaz.genList[U(i)].tosquare));
  }
  return targets;
}

bool ZazEngine::areMovesOk(const std::string& text) {
  if (text.size() < 4) return false;
  const i64 a = at2square(text.substr(0, 2));
  const i64 b = at2square(text.substr(2, 2));
  if (a < 0 || b < 0) return false;
  // A fifth letter names the piece a pawn promotes to; it must be that move.
  const char letter = text.size() >= 5 ? text[4] : 0;
  const bool named = chess::IsPromotionLetter(letter);
  zaz.InitMovGen();
  for (i64 i = 1; i <= zaz.genCount; ++i) {
    const zaz::MOVETYPE& m = zaz.genList[U(i)];
    if (m.fromsquare != To0x88(a) || m.tosquare != To0x88(b)) continue;
    // A special move whose piece is neither king nor pawn is a promotion, and movpiece is then the
    // new piece.
    const bool promotion = m.special && m.movpiece != zaz::KING && m.movpiece != zaz::PAWN;
    // Piece codes run on from the queen in the order of "qrbn", so "r" must match QUEEN + 1.
    // Without a promotion letter any legal move between the squares passes.
    if (named && (!promotion || m.movpiece != zaz::QUEEN + static_cast<i64>(std::string_view("qrbn").find(letter))))
      continue;
    if (zaz.IsLegal(m)) return true;
  }
  return false;
}

std::int64_t ZazEngine::at2square(const std::string& text) {
  const i64 x = zaz::ZAZ::sqByAt(text);
  return x < 0 ? -1 : From0x88(x);
}

// Only one piece can be held, so RestorePieceSq must run before another is hidden.
void ZazEngine::HidePieceSq(std::int64_t square) {
  if (!IsSquare(square)) return;
  hiddenSq = To0x88(square);
  zaz::BOARDTYPE& b = zaz.board[U(hiddenSq)];
  hiddenType = b.piece;
  hiddenColor = b.color;
  b.piece = zaz::EMPTY;
  b.color = 0;
}

void ZazEngine::RestorePieceSq() {
  if (hiddenSq < 0) return;
  zaz::BOARDTYPE& b = zaz.board[U(hiddenSq)];
  b.piece = hiddenType;
  b.color = hiddenColor;
  hiddenSq = -1;
}

std::int64_t ZazEngine::pieceColAt(std::int64_t square) {
  if (!IsSquare(square)) return -1;
  const zaz::BOARDTYPE& b = zaz.board[U(To0x88(square))];
  return b.piece == zaz::EMPTY ? -1 : b.color;
}

std::int64_t ZazEngine::pieceTypeAt(std::int64_t square) {
  if (!IsSquare(square)) return -1;
  return zaz.board[U(To0x88(square))].piece - 1;
}

std::string ZazEngine::Comment() { return zaz.Comment(); }

std::int64_t ZazEngine::stackIndex() const { return zaz.stackIndex - zaz.firstSlot + 1; }

void ZazEngine::UndoMove() { zaz.UndoMove(); }
