#include "app/painter_helper.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "app/board_geometry.h"
#include "app/pgn_games.h"
#include "app/rules/move.h"
#include "engines/common/move_text.h"

namespace {

constexpr std::int64_t kAnimTicks = 10;
constexpr std::int64_t kMovePause = 15;
constexpr std::int64_t kNewGamePause = 10;
constexpr std::int64_t kPickTicks = 20;

// Drops the last move of a record whose moves each end in `separator`.
void dropLastMove(std::string& record, char separator) {
  if (record.empty()) return;
  const std::size_t before = record.find_last_of(separator, record.size() - 2);
  record.resize(before == std::string::npos ? 0 : before + 1);
}

bool promotesOn(std::int64_t type, std::int64_t to) { return type == 5 && (to / 8 == 0 || to / 8 == 7); }

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

PainterHelper::PainterHelper() : sqDatas(64), btDatas(8) { clockNow = SteadyMs; }

PainterHelper::PainterHelper(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
                             std::unique_ptr<EngineAdapter> gorvel)
    : engines(std::move(zaz), std::move(tarvo), std::move(gorvel)), sqDatas(64), btDatas(8) {
  clockNow = SteadyMs;
}

void PainterHelper::awaitEngines() { engines.await(); }

std::vector<EngineAdapter*> PainterHelper::adapters() const { return engines.all(); }

void PainterHelper::stopThinking() {
  engines.stopAll();
  isThinking = false;
}

void PainterHelper::setAnswerListener(std::function<void()> listener) {
  engines.setAnswerListener(std::move(listener));
}

bool PainterHelper::quiet() const {
  if (needPaint || busy()) return false;
  // A running clock is shown and may fall.
  if (chessGame.clock.running() >= 0 && !gameOver()) return false;
  for (const EngineAdapter* adapter : adapters())
    if (adapter->pickCnt > 0 || adapter->thinkCnt > 0) return false;
  if (gameOver()) return true;
  // The engine step refreshes isYourMove; until it has, it is not settled.
  return !isThinking && isYourMove && Zaz->isItMyMove(humanWhite);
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

const EngineAdapter* PainterHelper::adapterOf(i64 engine) const { return engines.of(engine); }

// ---- commands ----------------------------------------------------------------

bool PainterHelper::command(Command which) {
  const CommandRule& rule = RuleOf(which);
  if (rule.owner != CommandOwner::controller || which == Command::none) return false;
  if (which != Command::resign) decisions_.forgetResign();
  if (rule.waitsForStill && busy()) {
    if (!rule.keptWhileBusy) return false;
    waiting_.push_back(which);
    return true;
  }
  act(which);
  return true;
}

bool PainterHelper::actWaiting() {
  if (waiting_.empty()) return false;
  const std::vector<Command> due = std::move(waiting_);
  waiting_.clear();
  for (Command which : due) act(which);
  needPaint = true;
  return true;
}

void PainterHelper::act(Command which) {
  switch (which) {
    case Command::newGame:
      NewGame();
      break;
    case Command::takeBack:
      TakeBack();
      break;
    case Command::engine1:
    case Command::engine2:
    case Command::engine3:
      selectEngine(1 + static_cast<i64>(which) - static_cast<i64>(Command::engine1));
      break;
    case Command::levelDown:
      stepLevel(-1);
      break;
    case Command::levelUp:
      stepLevel(1);
      break;
    case Command::viewGame:
      pgnViewClick = true;
      break;
    case Command::about:
      aboutClick = true;
      break;
    case Command::resign:
      resign();
      break;
    case Command::draw:
      draw();
      break;
    case Command::turnBoard:
      board.turned = !board.turned;
      needPaint = true;
      break;
    case Command::nextClock: {
      const auto& presets = PresetTimeControls();
      const auto at = std::find(presets.begin(), presets.end(), chosenControl_);
      chooseTimeControl(at == presets.end() || at + 1 == presets.end() ? presets[0] : *(at + 1));
      break;
    }
    default:
      break;
  }
}

void PainterHelper::apply(const GameDecisions::Outcome& outcome) {
  if (outcome.ended) stopThinking();
  if (outcome.notice) notice = *outcome.notice;
  needPaint = true;
  if (outcome.ended) changed();
}

void PainterHelper::resign() {
  if (!gameOver()) apply(decisions_.resign(chessGame, humanWhite));
}

bool PainterHelper::drawClaimable() const {
  const RefereeVerdict& v = chessGame.verdict();
  return !gameOver() && (v.repetition || v.fiftyMoves) && Zaz->isItMyMove(humanWhite);
}

std::optional<PainterHelper::i64> PainterHelper::engineScore() const {
  const std::optional<ThinkingInfo>& info = thinking.latest();
  if (!info || info->mate) return std::nullopt;
  return info->score;
}

void PainterHelper::draw() {
  if (!gameOver()) apply(decisions_.draw(chessGame, drawClaimable(), engineScore(), EngineName(activeEngine)));
}

bool PainterHelper::settleWithoutClaim() {
  if (gameOver()) return false;
  if (const std::optional<GameDecisions::Outcome> claim = decisions_.claimMadeWithMove(chessGame)) {
    apply(*claim);
    if (claim->ended) return true;
  }
  if (!decisions_.settleWithoutClaim(chessGame, !Zaz->isItMyMove(humanWhite), engineScore(), EngineName(activeEngine)))
    return false;
  apply({true, std::nullopt});
  return true;
}

// ---- levels ------------------------------------------------------------------

void PainterHelper::selectEngine(i64 engine) {
  const i64 full = ladder::FullLevel(engine);
  SelectLevel(full != 0 ? full : ladder::FullLevel(1));
}

void PainterHelper::SelectLevel(i64 number) {
  awaitEngines();
  const ladder::Level* chosen = &ladder::LevelAt(number);
  EngineAdapter* adapter = engines.of(chosen->engine);
  if (adapter == nullptr) {
    chosen = &ladder::LevelAt(ladder::FullLevel(1));
    adapter = Zaz.get();
  }
  const bool unchanged = chosen->engine == activeEngine && chosen->number == chessGame.level;
  chessGame.level = chosen->number;
  if (!unchanged) levelChanged();
  if (isThinking) {
    // The search that runs keeps the settings it began with: it goes on
    // only when nothing changed, else it is dropped and the chosen engine
    // thinks on the same position at the next tick, without lamp or pause.
    if (unchanged) return;
    activeAdapter()->Stop();
    adapter->SetLevel(chosen->settings);
    activeEngine = chosen->engine;
    needPaint = true;
    changed();
    return;
  }
  adapter->SetLevel(chosen->settings);
  activeEngine = chosen->engine;
  adapter->pickCnt = kPickTicks;
  changed();
}

bool PainterHelper::canStepLevel(i64 step) const {
  const i64 to = chessGame.level + step;
  return step != 0 && to >= 1 && to <= static_cast<i64>(ladder::Levels().size());
}

void PainterHelper::stepLevel(i64 step) {
  if (!canStepLevel(step)) {
    notice.show(
        "Level " + std::to_string(chessGame.level) + " is the " + (step < 0 ? "lowest" : "highest") + " of the ladder",
        Notice::Tone::information, true);
    needPaint = true;
    return;
  }
  notice.ofLevel = true;
  SelectLevel(chessGame.level + step);
}

void PainterHelper::levelChanged() {
  // What an engine reported belongs to the search it made at its own level.
  for (EngineAdapter* adapter : adapters()) adapter->progress.Clear();
  thinking.clear();
  if (notice.ofLevel) {
    const ladder::Level& now = ladder::LevelAt(chessGame.level);
    notice.show("Level " + std::to_string(now.number) + ": " + EngineName(now.engine) + ", " +
                    ladder::SettingsText(now.settings),
                Notice::Tone::information, true);
  }
  needPaint = true;
}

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
      MoveAfterAnimation();
      waitCnt = kMovePause;
    }
    needPaint = true;
    return;
  }
  // Engine choices and level steps pressed during the pause or animation.
  if (actWaiting()) return;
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
  if (gameOver() || settleWithoutClaim() || runClocks()) return;
  const Shown before = shown();
  isThinking = false;
  isYourMove = Zaz->isItMyMove(humanWhite);
  if (selSquare != -1 || board.promotionPending()) return;
  const std::string answer = askActiveEngine();
  if (answer.size() == 1) isThinking = true;
  if (answer.size() >= 4) {
    // The engine's own promotion piece is played as it answered.
    const char letter = answer.size() >= 5 ? static_cast<char>(std::tolower(static_cast<unsigned char>(answer[4]))) : 0;
    animPromotion = chess::IsPromotionLetter(letter) ? letter : 0;
    clockMoveMade();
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
    if (Zaz->isItMyMove(humanWhite)) return "";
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
    levelChanged();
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
  isDeadPosition = v.deadPosition;
  if (v.repetition) isRepetition = true;
}

void PainterHelper::clearBoardState() {
  decisions_.forget();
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
  chessGame.clock.Reset(chosenControl_);
  waitCnt = kNewGamePause;
  changed();
}

void PainterHelper::TakeBack() {
  awaitEngines();
  // During the engine's think the player's own last move goes back alone,
  // and the player is to move again; else the engine's reply goes too.
  const int halfMoves = isThinking && !Zaz->isItMyMove(humanWhite) ? 1 : 2;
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

std::string PainterHelper::get_MoveslistUcis() const { return chessGame.CoordinateRecord(); }

bool PainterHelper::replay(const std::vector<rules::Move>& moves, bool white, i64 engine, i64 levelNumber) {
  // Engines 2 and 3 may still be being built: they take the game when they
  // come, so that a resumed game does not hold up the first frames.
  stopThinking();
  clearBoardState();
  animCnt = 0;
  Zaz->RestorePieceSq();
  std::vector<EngineAdapter*> all = adapters();
  for (EngineAdapter* adapter : all) adapter->NewGame();
  chessGame.Restart();
  bool played = true;
  for (const rules::Move& move : moves) {
    if (!Zaz->areMovesOk(rules::ToCoordinates(move))) {
      played = false;
      break;
    }
    for (EngineAdapter* adapter : all) adapter->MakeMove(move.from, move.to, move.promotion);
    chessGame.Play(move);
  }
  if (!played) {
    for (EngineAdapter* adapter : all) adapter->NewGame();
    chessGame.Restart();
  }
  // Another game: the chosen control's clocks, unless its file gives its own.
  chessGame.clock.Reset(chosenControl_);
  humanWhite = white;
  // A level of the ladder names its engine; without one, or when that
  // engine is not built, the engine plays at its Full level.
  const i64 wanted = levelNumber > 0 ? ladder::LevelAt(levelNumber).engine : engine;
  activeEngine = engines.has(wanted) ? wanted : 1;
  const ladder::Level& at = levelNumber > 0 && wanted == activeEngine
                                ? ladder::LevelAt(levelNumber)
                                : ladder::LevelAt(ladder::FullLevel(activeEngine));
  chessGame.level = at.number;
  if (EngineAdapter* active = activeAdapter()) active->SetLevel(at.settings);
  engines.catchUpWhenBuilt([kept = played ? moves : std::vector<rules::Move>{}, active = activeEngine,
                            settings = at.settings](EngineAdapter& adapter, i64 number) {
    adapter.NewGame();
    for (const rules::Move& move : kept) adapter.MakeMove(move.from, move.to, move.promotion);
    if (number == active) adapter.SetLevel(settings);
  });
  waitCnt = 0;
  updateTexts();
  isYourMove = Zaz->isItMyMove(humanWhite);
  changed();
  return played;
}

// ---- taps ------------------------------------------------------------------------

void PainterHelper::verifyTap(double x, double y) {
  const toolkit::Point p{x, y};
  const auto on = [&p](const std::optional<toolkit::Rect>& rect) { return rect && rect->contains(p); };
  // The panel's game controls, in their order.
  const std::pair<const std::optional<toolkit::Rect>*, Command> controls[] = {{&layout.resign, Command::resign},
                                                                              {&layout.draw, Command::draw},
                                                                              {&layout.turnBoard, Command::turnBoard},
                                                                              {&layout.clock, Command::nextClock}};
  if (!on(layout.resign)) decisions_.forgetResign();
  if (busy()) {
    if (on(layout.turnBoard)) command(Command::turnBoard);
    // Only the engine buttons and the level's controls are kept for the
    // pause's end; the rest of the tap is ignored.
    for (int slot = 2; slot <= 4; ++slot) {
      const auto& rect = btDatas[static_cast<std::size_t>(slot)].rect;
      if (rect && rect->contains(p)) command(ButtonCommand(slot));
    }
    if (layout.levelDown && layout.levelDown->contains(p)) command(Command::levelDown);
    if (layout.levelUp && layout.levelUp->contains(p)) command(Command::levelUp);
    return;
  }
  bool onButton = false;
  for (const sqData& button : btDatas) onButton = onButton || (button.rect && button.rect->contains(p));
  const bool onLevelDown = layout.levelDown && layout.levelDown->contains(p);
  const bool onLevelUp = layout.levelUp && layout.levelUp->contains(p);
  onButton = onButton || onLevelDown || onLevelUp;
  for (const auto& [rect, which] : controls) onButton = onButton || on(*rect);
  if (board.promotionPending() && !onButton) {
    // The chooser's pieces lie in the squares from the promotion square
    // towards the board's middle, queen first; a tap elsewhere but on a
    // button is the queen.
    char piece = 'q';
    for (i64 k = 0; k < 4; ++k) {
      const i64 sq = board.chooserSquare(k);
      const auto& rect = sq >= 0 ? sqDatas[static_cast<std::size_t>(sq)].rect : std::nullopt;
      if (rect && rect->contains(p)) piece = "qrbn"[k];
    }
    choosePromotion(piece);
    return;
  }
  if (boardOpen()) {
    for (i64 i = 0; i < 64; ++i) {
      if (gameOver()) break;
      const auto& rect = sqDatas[static_cast<std::size_t>(i)].rect;
      if (rect && rect->contains(p)) tapSquare(i, p);
    }
  }
  // The tap passed the still-waiting rule once, at its start: every button
  // it falls on acts, in slot order.
  for (int slot = 0; slot <= 6; ++slot) {
    const auto& rect = btDatas[static_cast<std::size_t>(slot)].rect;
    if (rect && rect->contains(p)) act(ButtonCommand(slot));
  }
  if (onLevelDown) act(Command::levelDown);
  if (onLevelUp) act(Command::levelUp);
  for (const auto& [rect, which] : controls)
    if (on(*rect)) act(which);
}

bool PainterHelper::boardOpen() { return !isThinking && !board.promotionPending() && Zaz->isItMyMove(humanWhite); }

void PainterHelper::tapSquare(i64 square, toolkit::Point at) {
  if (square == selSquare) {
    // Pressed again: a drag starts, or the release clears the selection.
    board.press(square, at, true);
    return;
  }
  std::vector<i64> targets = Zaz->LegalMovesToSquares(square);
  if (!targets.empty()) {
    targetSqs = std::move(targets);
    selSquare = square;
    board.press(square, at, false);
    needPaint = true;
  }
  if (selSquare != -1 && std::find(targetSqs.begin(), targetSqs.end(), square) != targetSqs.end())
    playHumanMove(selSquare, square, true);
}

void PainterHelper::actAtCursor() {
  if (board.cursorSq < 0) {
    board.moveCursor(0, 0, humanWhite);
    return;
  }
  const auto& rect = sqDatas[static_cast<std::size_t>(board.cursorSq)].rect;
  if (rect) verifyTap((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
}

void PainterHelper::playHumanMove(i64 from, i64 to, bool animate) {
  selSquare = -1;
  targetSqs.clear();
  board.release();
  needPaint = true;
  if (promotesOn(Zaz->pieceTypeAt(from), to)) {
    board.askPromotion(from, to, animate);
    return;
  }
  animPromotion = 0;
  animFrom = from;
  animTo = to;
  playNow(animate);
}

void PainterHelper::playNow(bool animate) {
  clockMoveMade();
  if (animate) {
    animCnt = kAnimTicks;
    Zaz->HidePieceSq(animFrom);
  } else {
    MoveAfterAnimation();
    waitCnt = kMovePause;
  }
}

void PainterHelper::choosePromotion(char piece) {
  const std::optional<BoardInteraction::Promotion> waiting = board.takePromotion();
  if (!waiting) return;
  animFrom = waiting->from;
  animTo = waiting->to;
  animPromotion = chess::IsPromotionLetter(piece) ? piece : 'q';
  needPaint = true;
  playNow(waiting->animate);
}

void PainterHelper::dragTo(double x, double y) {
  if (board.dragTo({x, y})) needPaint = true;
}

void PainterHelper::drop(double x, double y) {
  const std::optional<BoardInteraction::Release> let = board.release();
  if (!let) return;
  needPaint = true;
  if (busy() || isThinking || selSquare != let->from) return;
  const toolkit::Point p{x, y};
  i64 at = -1;
  for (i64 i = 0; i < 64; ++i) {
    const auto& rect = sqDatas[static_cast<std::size_t>(i)].rect;
    if (rect && rect->contains(p)) at = i;
  }
  if (at >= 0 && at != let->from && std::find(targetSqs.begin(), targetSqs.end(), at) != targetSqs.end()) {
    playHumanMove(let->from, at, false);
    return;
  }
  // Back on its own square without a drag: a second tap on it.
  if (at == let->from && !let->dragged && let->again) {
    selSquare = -1;
    targetSqs.clear();
  }
}

bool PainterHelper::scrollMoveList(toolkit::Point position, double lines) {
  if (!layout.panel || !layout.panel->contains(position)) return false;
  board.scrollList(lines, static_cast<i64>(chessGame.sheet().Rows().size()), layout.listRowsShown);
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

PainterHelper::i64 PainterHelper::pieceColAt(i64 square) const { return Zaz->pieceColAt(square); }

PainterHelper::i64 PainterHelper::pieceTypeAt(i64 square) const { return Zaz->pieceTypeAt(square); }

const toolkit::Image* PainterHelper::imgCoTy(i64 color, i64 type) const {
  if (color < 0 || color > 1 || type < 0 || type > 5) return nullptr;
  return images[static_cast<std::size_t>(imgWhiteKing + type + (imgBlackKing - imgWhiteKing) * color)].get();
}

PainterHelper::i64 PainterHelper::animType() const { return Zaz->hiddenType - 1; }
PainterHelper::i64 PainterHelper::animCol() const { return Zaz->hiddenColor; }

// ---- the clocks ----------------------------------------------------------------

void PainterHelper::chooseTimeControl(const TimeControl& control) {
  chosenControl_ = control;
  const bool now = chessGame.record().Plies() == 0 && !gameOver();
  if (now) chessGame.clock.Reset(control);
  const std::string what = control.Timed() ? "on a clock of " + control.Text() : "untimed";
  notice.show((now ? "This game is played " : "The next new game is played ") + what, Notice::Tone::information);
  needPaint = true;
}

void PainterHelper::clockMoveMade() {
  if (chessGame.clock.control().Timed()) turnClock_.moveMade(chessGame.clock, clockNow());
}

bool PainterHelper::runClocks() {
  ChessClock& clock = chessGame.clock;
  if (!clock.control().Timed()) return false;
  const int side = chessGame.record().Current().WhiteToMove() ? 0 : 1;
  const TurnClock::Step step = turnClock_.tick(clock, side, (side == 0) != humanWhite, clockNow());
  if (step.repaint) needPaint = true;
  if (step.flagFell) {
    decisions_.flagFell(chessGame, side);
    apply({true, std::nullopt});
    return true;
  }
  if (EngineAdapter* adapter = activeAdapter(); step.hurry && adapter != nullptr) adapter->Hurry();
  return false;
}
