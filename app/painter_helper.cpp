#include "app/painter_helper.h"

#include <cctype>
#include <chrono>

#include "app/rules/move.h"
#include "engines/common/move_text.h"

namespace {

constexpr std::int64_t kAnimTicks = 10;
constexpr std::int64_t kMovePause = 15;
constexpr std::int64_t kNewGamePause = 10;

// Drops the last move of a record whose moves each end in `separator`.
void dropLastMove(std::string& record, char separator) {
  if (record.empty()) return;
  const std::size_t before = record.find_last_of(separator, record.size() - 2);
  record.resize(before == std::string::npos ? 0 : before + 1);
}

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

PainterHelper::PainterHelper() : sqDatas(64), btDatas(8) { clockNow = SteadyMs; }

PainterHelper::PainterHelper(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
                             std::unique_ptr<EngineAdapter> gorvel)
    : engines_(std::move(zaz), std::move(tarvo), std::move(gorvel)), sqDatas(64), btDatas(8) {
  clockNow = SteadyMs;
}

void PainterHelper::awaitEngines() { engines_.await(); }

std::vector<EngineAdapter*> PainterHelper::adapters() const { return engines_.all(); }

void PainterHelper::stopThinking() {
  engines_.stopAll();
  isThinking = false;
}

void PainterHelper::setAnswerListener(std::function<void()> listener) {
  engines_.setAnswerListener(std::move(listener));
}

void PainterHelper::setDiagnostics(std::function<void(const std::string&)> sink) {
  engines_.setDiagnostics(std::move(sink));
}

bool PainterHelper::quiet() const {
  if (needPaint || busy()) return false;
  // A running clock is shown and may fall.
  if (chessGame.clock.running() >= 0 && !gameOver()) return false;
  for (const EngineAdapter* adapter : adapters())
    if (adapter->pickCnt > 0 || adapter->thinkCnt > 0) return false;
  if (gameOver()) return true;
  // The engine step refreshes isYourMove; until it has, it is not settled.
  return !isThinking && isYourMove && moveInput.humanToMove();
}

bool PainterHelper::shouldRepaint() {
  const bool repaint = needPaint;
  needPaint = false;
  return repaint;
}

EngineAdapter* PainterHelper::activeAdapter() const {
  switch (activeEngine) {
    case 2:
      return Tarvo.get();
    case 3:
      return Gorvel.get();
    default:
      return Zaz.get();
  }
}

const EngineAdapter* PainterHelper::adapterOf(i64 engine) const { return engines_.of(engine); }

// ---- the frame loop ----------------------------------------------------------

void PainterHelper::gameloop() {
  // Pause.
  if (waitCnt > 0) {
    needPaint = true;
    --waitCnt;
    if (waitCnt == 3) updateTexts();
    return;
  }
  // Move animation.
  if (animCnt > 0) {
    --animCnt;
    if (animCnt == 0) {
      finishMove();
    }
    needPaint = true;
    return;
  }
  // Engine choices and level steps pressed during the pause or animation.
  if (commands_.actWaiting()) return;
  // Engine selection lamps, first match only.
  for (EngineAdapter* adapter : adapters()) {
    if (adapter->pickCnt > 0) {
      --adapter->pickCnt;
      if (adapter->pickCnt == 0) waitCnt = kMovePause;
      needPaint = true;
      return;
    }
  }
  // Engine step.
  if (gameOver() || endings.settleWithoutClaim() || clocks.run()) return;
  const Shown before = shown();
  isThinking = false;
  isYourMove = moveInput.humanToMove();
  // Between two players no engine is asked.
  if (chessGame.twoPlayers) {
    if (shown() != before) needPaint = true;
    return;
  }
  if (selSquare != -1 || board.promotionPending()) return;
  const std::string answer = askActiveEngine();
  if (answer.size() == 1) isThinking = true;
  if (answer.size() >= 4) {
    // The engine's own promotion piece is played as it answered.
    const char letter = answer.size() >= 5 ? static_cast<char>(std::tolower(static_cast<unsigned char>(answer[4]))) : 0;
    animPromotion = chess::IsPromotionLetter(letter) ? letter : 0;
    clocks.moveMade();
    AnimToMove(Zaz->at2square(answer.substr(0, 2)), Zaz->at2square(answer.substr(2, 2)));
    isThinking = false;
  }
  // A think that goes on shows nothing new: no repaint, so that the frames
  // leave the engine its processor.
  if (!answer.empty() && (answer.size() >= 4 || shown() != before)) needPaint = true;
  if (const EngineAdapter* adapter = activeAdapter();
      adapter != nullptr && thinking.update(adapter->progress.Latest(), chessGame.record().Current()))
    needPaint = true;
}

PainterHelper::Shown PainterHelper::shown() const {
  Shown s{isThinking, isYourMove, isCheck, isCheckMate, isStaleMate, isRepetition, resultTxt, activeEngine, {}};
  for (i64 engine = 1; engine <= 3; ++engine) {
    const EngineAdapter* adapter = adapterOf(engine);
    s.lamps[static_cast<std::size_t>(engine - 1)] =
        adapter != nullptr && (adapter->thinkCnt > 0 || adapter->pickCnt > 0);
  }
  return s;
}

std::string PainterHelper::askActiveEngine() {
  EngineAdapter* adapter = activeAdapter();
  if (adapter == nullptr) {
    // An engine still being built has nothing to say on the player's
    // turn; on its own it is needed now.
    if (moveInput.humanToMove()) return "";
    awaitEngines();
    adapter = activeAdapter();
  }
  std::string answer = adapter->Calculate(humanWhite);
  const bool computed = adapter->thinkCnt == 0;
  // Engines 2 and 3 keep boards of their own; a move the referee refuses
  // means that board lost step with the game.
  const bool rejected = activeEngine != 1 && answer.size() >= 4 && !Zaz->areMovesOk(answer);
  // The computing call came back without a move although the game is not
  // over: asking the same engine again would keep the taps locked for ever.
  const bool noMove = answer == "*" && computed;
  if (rejected || (noMove && activeEngine != 1)) {
    activeEngine = 1;
    chessGame.level = ladder::FullLevel(1);
    levels.changed();
    Zaz->SetLevel(EngineLevel{});
    return Zaz->Calculate(humanWhite);
  }
  // Engine 1 itself found nothing: read the status again, which ends the
  // game if it is over.
  if (noMove) updateTexts();
  return answer;
}

void PainterHelper::AnimToMove(i64 from, i64 to) {
  animCnt = kAnimTicks;
  animFrom = from;
  animTo = to;
  Zaz->HidePieceSq(from);
}

void PainterHelper::finishMove() {
  MoveAfterAnimation();
  waitCnt = kMovePause;
}

void PainterHelper::MoveAfterAnimation() {
  awaitEngines();
  Zaz->RestorePieceSq();
  // A pawn's move to the last rank without its piece promotes to a queen;
  // every engine and the game are told so.
  const char promotion = !promotesOn(Zaz->pieceTypeAt(animFrom), animTo) ? 0 : animPromotion != 0 ? animPromotion : 'q';
  animPromotion = 0;
  // What the engines reported belongs to the position before this move.
  for (EngineAdapter* adapter : adapters()) adapter->progress.Clear();
  Zaz->MakeMove(animFrom, animTo, promotion);
  if (Tarvo) Tarvo->MakeMove(animFrom, animTo, promotion);
  if (Gorvel) Gorvel->MakeMove(animFrom, animTo, promotion);
  const int mover = chessGame.record().Current().WhiteToMove() ? 0 : 1;
  chessGame.Play({static_cast<int>(animFrom), static_cast<int>(animTo), promotion});
  // The mover's clock stopped when the move was made.
  if (chessGame.clock.control().Timed()) chessGame.NoteClock(chessGame.clock.Left(mover, clockNow()));
  board.listScroll = 0;
  needPaint = true;
  changed();
}

// The one reading of the referee's text: the status picture takes its
// flags from it here, everything else reads the game's verdict.
void PainterHelper::updateTexts() {
  chessGame.Judge(Zaz->Comment());
  const RefereeVerdict& v = chessGame.verdict();
  resultTxt = v.result;
  isCheck = v.check;
  isCheckMate = v.checkMate;
  isStaleMate = v.staleMate;
  isDeadPosition_ = v.deadPosition;
  if (v.repetition) isRepetition = true;
}

void PainterHelper::clearBoardState() {
  endings.forget();
  browser.forget();
  selSquare = -1;
  targetSqs.clear();
  board.reset();
  board.listScroll = 0;
  for (EngineAdapter* adapter : adapters()) adapter->progress.Clear();
  thinking.clear();
  needPaint = true;
}

void PainterHelper::NewGame() {
  awaitEngines();
  stopThinking();
  clearBoardState();
  humanWhite = !humanWhite;
  Zaz->NewGame();
  if (Tarvo) Tarvo->NewGame();
  if (Gorvel) Gorvel->NewGame();
  chessGame.Restart();
  chessGame.clock.Reset(clocks.chosen());
  waitCnt = kNewGamePause;
  changed();
}

void PainterHelper::TakeBack() {
  awaitEngines();
  // Between two players one half-move goes back. During the engine's think
  // the player's own last move goes back alone, and the player is to move
  // again; else the engine's reply goes too.
  takeBackPlies(chessGame.twoPlayers || (isThinking && !moveInput.humanToMove()) ? 1 : 2);
}

void PainterHelper::playOnFromHere() {
  if (!browser.viewing()) return;
  awaitEngines();
  takeBackPlies(static_cast<int>(chessGame.record().Plies() - browser.ply()));
}

void PainterHelper::takeBackPlies(int halfMoves) {
  stopThinking();
  chessGame.clock.Halt(clockNow());
  clearBoardState();
  for (int halfMove = 0; halfMove < halfMoves; ++halfMove) {
    if (Zaz->stackIndex() > 1) {
      Zaz->UndoMove();
      dropLastMove(Zaz->movesStr, '_');
      chessGame.TakeBack();
    }
    if (Tarvo) dropLastMove(Tarvo->movesStr, ' ');
    if (Gorvel) Gorvel->TakeBack();
  }
  waitCnt = kNewGamePause;
  changed();
}

bool PainterHelper::seatWhite() const {
  if (!chessGame.twoPlayers) return humanWhite;
  return !chessGame.turnEachMove || chessGame.record().Current().WhiteToMove();
}

void PainterHelper::playTwoPlayers() {
  if (chessGame.twoPlayers) return;
  stopThinking();
  for (EngineAdapter* adapter : adapters()) {
    adapter->pickCnt = 0;
    adapter->progress.Clear();
  }
  thinking.clear();
  chessGame.twoPlayers = true;
  isYourMove = moveInput.humanToMove();
  needPaint = true;
  changed();
}

std::string PainterHelper::get_MoveslistUcis() const { return chessGame.CoordinateRecord(); }

// ---- taps ------------------------------------------------------------------------

void PainterHelper::verifyTap(double x, double y) {
  const toolkit::Point p{x, y};
  const Command control = layout_.controlAt(p);
  const bool onReview = layout_.review && layout_.review->contains(p);
  if (control != Command::resign) endings.forgetResign();
  // The review runs beside the game: its control acts at any moment.
  if (onReview) reviewClick = true;
  if (busy()) {
    // Only the engine buttons, the level's controls and turning the board
    // are taken during the pause; the rest of the tap is ignored.
    if (control == Command::turnBoard || control == Command::levelDown || control == Command::levelUp)
      commands_.run(control);
    for (int slot = 2; slot <= 4; ++slot) {
      const auto& rect = btDatas[static_cast<std::size_t>(slot)].rect;
      if (rect && rect->contains(p)) commands_.run(ButtonCommand(slot));
    }
    return;
  }
  bool onButton = control != Command::none || onReview;
  for (const sqData& button : btDatas) onButton = onButton || (button.rect && button.rect->contains(p));
  // While the chooser waits, a tap anywhere but on a button chooses.
  if (board.promotionPending() && !onButton) {
    moveInput.tapChooser(p);
    return;
  }
  browser.tapPanel(layout_, p);
  if (browser.viewing()) {
    // A tap on the board returns to the live game first, and does no more.
    bool onBoard = false;
    for (const sqData& square : sqDatas) onBoard = onBoard || (square.rect && square.rect->contains(p));
    if (onBoard) browser.toLive();
  } else if (moveInput.boardOpen()) {
    for (i64 i = 0; i < 64; ++i) {
      if (gameOver()) break;
      const auto& rect = sqDatas[static_cast<std::size_t>(i)].rect;
      if (rect && rect->contains(p)) moveInput.tapSquare(i, p);
    }
  }
  // The tap passed the still-waiting rule once, at its start: every button
  // it falls on acts, in slot order, then the panel's control.
  for (int slot = 0; slot <= 6; ++slot) {
    const auto& rect = btDatas[static_cast<std::size_t>(slot)].rect;
    if (rect && rect->contains(p)) commands_.act(ButtonCommand(slot));
  }
  if (control != Command::none) commands_.act(control);
}

bool PainterHelper::scrollMoveList(toolkit::Point position, double lines) {
  if (!layout_.panel || !layout_.panel->contains(position)) return false;
  board.scrollList(lines, static_cast<i64>(chessGame.sheet().Rows().size()), layout_.listRowsShown);
  needPaint = true;
  return true;
}

// ---- drawing helpers -------------------------------------------------------------

void PainterHelper::adjustSqSize(i64 w, i64 h) {
  width = w;
  height = h;
  sqSize = geometry::FitSquareSize(w, h);
}

void PainterHelper::saveSqRect(i64 square, const toolkit::Rect& rect) {
  sqDatas[static_cast<std::size_t>(square)].rect = rect;
}

void PainterHelper::saveButTxtRect(i64 slot, const toolkit::Rect& rect) {
  btDatas[static_cast<std::size_t>(slot)].rect = rect;
}

PainterHelper::i64 PainterHelper::pieceColAt(i64 square) const {
  return browser.viewing() ? browser.colourAt(static_cast<int>(square)) : Zaz->pieceColAt(square);
}

PainterHelper::i64 PainterHelper::pieceTypeAt(i64 square) const {
  return browser.viewing() ? browser.typeAt(static_cast<int>(square)) : Zaz->pieceTypeAt(square);
}

const toolkit::Image* PainterHelper::imgCoTy(i64 color, i64 type) const {
  if (color < 0 || color > 1 || type < 0 || type > 5) return nullptr;
  return images[static_cast<std::size_t>(imgWhiteKing + type + (imgBlackKing - imgWhiteKing) * color)].get();
}

PainterHelper::i64 PainterHelper::animType() const { return Zaz->hiddenType - 1; }
PainterHelper::i64 PainterHelper::animCol() const { return Zaz->hiddenColor; }
