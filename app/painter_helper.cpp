#include "app/painter_helper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "app/pgn_games.h"
#include "app/rules/move_reader.h"
#include "app/rules/move.h"
#include "app/rules/san.h"
#include "engines/common/move_text.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"

namespace {

constexpr std::int64_t kAnimTicks = 10;
constexpr std::int64_t kMovePause = 15;
constexpr std::int64_t kNewGamePause = 10;
constexpr std::int64_t kPickTicks = 20;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Drops the last move of a record whose moves each end in `separator`.
void dropLastMove(std::string& record, char separator) {
  if (record.empty()) return;
  const std::size_t before = record.find_last_of(separator, record.size() - 2);
  record.resize(before == std::string::npos ? 0 : before + 1);
}

}  // namespace

// Engine 1, then 2, then 3.
PainterHelper::PainterHelper() : Zaz(std::make_unique<ZazEngine>()), sqDatas(64), btDatas(8) {
  building_ = std::async(std::launch::async, [] {
    BuiltEngines built;
    built.tarvo = std::make_unique<TarvoEngine>();
    built.gorvel = std::make_unique<GorvelEngine>();
    return built;
  });
}

PainterHelper::PainterHelper(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
                             std::unique_ptr<EngineAdapter> gorvel)
    : Zaz(std::move(zaz)), Tarvo(std::move(tarvo)), Gorvel(std::move(gorvel)), sqDatas(64), btDatas(8) {}

PainterHelper::~PainterHelper() {
  awaitEngines();
  stopThinking();
}

void PainterHelper::awaitEngines() {
  if (!building_.valid()) return;
  BuiltEngines built = building_.get();
  Tarvo = std::move(built.tarvo);
  Gorvel = std::move(built.gorvel);
  for (EngineAdapter* adapter : {Tarvo.get(), Gorvel.get()}) adapter->answerReady = answerListener_;
}

std::vector<EngineAdapter*> PainterHelper::adapters() const {
  std::vector<EngineAdapter*> all;
  for (EngineAdapter* adapter : {static_cast<EngineAdapter*>(Zaz.get()), Tarvo.get(), Gorvel.get()})
    if (adapter != nullptr) all.push_back(adapter);
  return all;
}

void PainterHelper::stopThinking() {
  for (EngineAdapter* adapter : adapters()) adapter->Stop();
  isThinking = false;
}

void PainterHelper::setAnswerListener(std::function<void()> listener) {
  answerListener_ = std::move(listener);
  for (EngineAdapter* adapter : adapters()) adapter->answerReady = answerListener_;
}

bool PainterHelper::quiet() const {
  if (needPaint || waitCnt > 0 || animCnt > 0) return false;
  for (const EngineAdapter* adapter : adapters())
    if (adapter->pickCnt > 0 || adapter->thinkCnt > 0) return false;
  if (isCheckMate || isStaleMate) return true;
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

void PainterHelper::selectEngine(i64 engine) {
  const i64 full = ladder::FullLevel(engine);
  SelectLevel(full != 0 ? full : ladder::FullLevel(1));
}

EngineAdapter* PainterHelper::adapterOf(i64 engine) const {
  return engine == 1 ? Zaz.get() : engine == 2 ? Tarvo.get() : engine == 3 ? Gorvel.get() : nullptr;
}

void PainterHelper::SelectLevel(i64 number) {
  awaitEngines();
  const ladder::Level* chosen = &ladder::LevelAt(number);
  EngineAdapter* adapter = adapterOf(chosen->engine);
  if (adapter == nullptr) {
    chosen = &ladder::LevelAt(ladder::FullLevel(1));
    adapter = Zaz.get();
  }
  const bool unchanged = chosen->engine == activeEngine && chosen->number == level;
  level = chosen->number;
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
  const i64 to = level + step;
  return step != 0 && to >= 1 && to <= static_cast<i64>(ladder::Levels().size());
}

void PainterHelper::stepLevel(i64 step) {
  if (waitCnt > 0 || animCnt > 0 || !canStepLevel(step)) return;
  SelectLevel(level + step);
  const ladder::Level& now = ladder::LevelAt(level);
  notice =
      "Level " + std::to_string(now.number) + ": " + EngineName(now.engine) + ", " + ladder::SettingsText(now.settings);
  needPaint = true;
}

void PainterHelper::gameloop() {
  followRecord();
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
  if (isCheckMate || isStaleMate) return;
  const Shown before = shown();
  isThinking = false;
  isYourMove = Zaz->isItMyMove(humanWhite);
  if (selSquare != -1 || promotionPending()) return;
  const std::string answer = askActiveEngine();
  if (answer.size() == 1) isThinking = true;
  if (answer.size() >= 4) {
    // The engine's own promotion piece is played as it answered.
    const char letter = answer.size() >= 5 ? static_cast<char>(std::tolower(static_cast<unsigned char>(answer[4]))) : 0;
    animPromotion = chess::IsPromotionLetter(letter) ? letter : 0;
    AnimToMove(Zaz->at2square(answer.substr(0, 2)), Zaz->at2square(answer.substr(2, 2)));
    isThinking = false;
  }
  // A think that goes on shows nothing new: no repaint, so that the frames
  // leave the engine its processor.
  if (!answer.empty() && (answer.size() >= 4 || shown() != before)) needPaint = true;
  showThinking();
}

PainterHelper::Shown PainterHelper::shown() const {
  Shown s{isThinking, isYourMove, isCheck, isCheckMate, isStaleMate, isRepetition, resultTxt, activeEngine, {}};
  std::size_t i = 0;
  for (const EngineAdapter* adapter : {static_cast<EngineAdapter*>(Zaz.get()), Tarvo.get(), Gorvel.get()})
    s.lamps[i++] = adapter != nullptr && (adapter->thinkCnt > 0 || adapter->pickCnt > 0);
  return s;
}

std::string PainterHelper::ScoreText(const ThinkingInfo& info) {
  // The engine's score is its own; the human's is the opposite.
  const std::int64_t yours = -info.score;
  if (info.mate) return yours > 0 ? "mate in " + std::to_string(yours) : "mated in " + std::to_string(-yours);
  const std::int64_t cp = std::abs(yours);
  std::string text = (yours < 0 ? "-" : "+") + std::to_string(cp / 100) + ".";
  text += static_cast<char>('0' + cp % 100 / 10);
  text += static_cast<char>('0' + cp % 10);
  return text;
}

void PainterHelper::showThinking() {
  const EngineAdapter* adapter = activeAdapter();
  if (adapter == nullptr) return;
  const std::optional<ThinkingInfo> info = adapter->progress.Latest();
  if (!info) return;
  const std::string score = "depth " + std::to_string(info->depth) + "   " + ScoreText(*info);
  // The line in SAN from the position it was searched in, as far as its
  // moves are legal there in turn.
  std::string line;
  rules::Position at = moveList.game().Current();
  for (std::size_t i = 0; i < info->pv.size() && i < 8; ++i) {
    const auto move = rules::ParseCoordinates(info->pv[i]);
    if (!move || !at.IsLegal(*move)) break;
    line += (line.empty() ? "" : " ") + rules::ToSan(at, *move);
    at = at.After(*move);
  }
  if (score != infoScore || line != infoLine) needPaint = true;
  infoScore = score;
  infoLine = line;
}

std::string PainterHelper::askActiveEngine() {
  EngineAdapter* adapter = activeAdapter();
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
    level = ladder::FullLevel(1);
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
  // every engine and the move list are told so.
  const bool promotes = Zaz->pieceTypeAt(animFrom) == 5 && (animTo / 8 == 0 || animTo / 8 == 7);
  const char promotion = !promotes ? 0 : animPromotion != 0 ? animPromotion : 'q';
  animPromotion = 0;
  // What the engines reported belongs to the position before this move.
  for (EngineAdapter* adapter : adapters()) adapter->progress.Clear();
  Zaz->MakeMove(animFrom, animTo, promotion);
  if (Tarvo) Tarvo->MakeMove(animFrom, animTo, promotion);
  if (Gorvel) Gorvel->MakeMove(animFrom, animTo, promotion);
  followRecord();
  changed();
}

void PainterHelper::followRecord() {
  const std::string& record = Zaz->movesStr;
  if (record == followed_) return;
  if (record.compare(0, followed_.size(), followed_) != 0) {
    moveList.Clear();
    followed_.clear();
  }
  std::string_view rest = std::string_view(record).substr(followed_.size());
  std::string_view last;
  while (!rest.empty()) {
    const std::size_t end = rest.find('_');
    const std::string_view token = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (token.empty()) continue;
    last = token;
    if (const auto move = rules::ParseCoordinates(token)) moveList.Play(*move);
  }
  followed_ = record;
  lastFrom = lastTo = -1;
  if (last.empty()) {
    if (const rules::Move* move = moveList.LastMove()) {
      lastFrom = move->from;
      lastTo = move->to;
    }
  } else if (const auto move = rules::ParseCoordinates(last)) {
    lastFrom = move->from;
    lastTo = move->to;
  }
  listScroll = 0;
  needPaint = true;
}

void PainterHelper::updateTexts() {
  const std::string s = Zaz->Comment();
  resultTxt = "";
  isCheck = contains(s, "Check!");
  isCheckMate = contains(s, "CheckMate!");
  isStaleMate = contains(s, "StaleMate!");
  if (isCheckMate) {
    if (contains(s, "1-0")) resultTxt = "1-0";
    if (contains(s, "0-1")) resultTxt = "0-1";
  }
  if (contains(s, "1/2")) resultTxt = "1/2-1/2";
  if (contains(s, "Repetition")) isRepetition = true;
}

void PainterHelper::NewGame() {
  awaitEngines();
  stopThinking();
  selSquare = -1;
  targetSqs.clear();
  dragSquare = -1;
  promoFrom_ = promoTo_ = -1;
  infoScore.clear();
  infoLine.clear();
  humanWhite = !humanWhite;
  Zaz->NewGame();
  if (Tarvo) Tarvo->NewGame();
  if (Gorvel) Gorvel->NewGame();
  followRecord();
  needPaint = true;
  waitCnt = kNewGamePause;
  changed();
}

void PainterHelper::TakeBack() {
  awaitEngines();
  stopThinking();
  selSquare = -1;
  targetSqs.clear();
  dragSquare = -1;
  promoFrom_ = promoTo_ = -1;
  infoScore.clear();
  infoLine.clear();
  for (int halfMove = 0; halfMove < 2; ++halfMove) {
    if (Zaz->stackIndex() > 1) {
      Zaz->UndoMove();
      dropLastMove(Zaz->movesStr, '_');
    }
    if (Tarvo) dropLastMove(Tarvo->movesStr, ' ');
    if (Gorvel) Gorvel->TakeBack();
  }
  followRecord();
  needPaint = true;
  waitCnt = kNewGamePause;
  changed();
}

std::string PainterHelper::get_MoveslistUcis() const { return Zaz->movesStr; }

// The referee records "e2e4_e7e5_a7a8n_"; a promotion without its letter
// is a queen.
rules::Game PainterHelper::record() const {
  rules::Game game;
  std::string_view rest = Zaz->movesStr;
  while (!rest.empty()) {
    const std::size_t end = rest.find('_');
    const std::string_view token = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (token.empty()) continue;
    std::optional<rules::Move> move = rules::ParseCoordinates(token);
    if (!move) break;
    const char piece = game.Current().At(move->from);
    const bool promotes = (piece == 'P' && move->to >= 56) || (piece == 'p' && move->to < 8);
    if (promotes && move->promotion == 0) move->promotion = 'q';
    if (!game.Play(*move)) break;
  }
  return game;
}

bool PainterHelper::tapAt(const std::optional<toolkit::Rect>& rect) {
  if (!rect) return false;
  verifyTap((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
  return true;
}

void PainterHelper::pressButton(i64 slot) { tapAt(btDatas[static_cast<std::size_t>(slot)].rect); }

// The move's two taps, so that it is played exactly as tapped.
std::string PainterHelper::playTyped(std::string_view text) {
  if (isCheckMate || isStaleMate) return "The game is over: start a new one (Ctrl+N) or take back (Ctrl+Z)";
  if (waitCnt > 0 || animCnt > 0 || isThinking || !Zaz->isItMyMove(humanWhite)) return "Wait for your move";
  rules::Move move;
  if (std::string refused = rules::ReadMove(record().Current(), text, move); !refused.empty()) return refused;
  if (selSquare != move.from) tapAt(sqDatas[static_cast<std::size_t>(move.from)].rect);
  // The referee has the last word, as it has over a tap.
  if (selSquare != move.from || !tapAt(sqDatas[static_cast<std::size_t>(move.to)].rect))
    return std::string(text) + " is not a legal move here";
  // A promotion opens the chooser; the typed piece answers it.
  if (promotionPending()) choosePromotion(move.promotion != 0 ? move.promotion : 'q');
  if (animCnt == 0 && waitCnt == 0) return std::string(text) + " is not a legal move here";
  return "";
}

bool PainterHelper::replay(const std::vector<rules::Move>& moves, bool white, i64 engine, i64 levelNumber) {
  awaitEngines();
  stopThinking();
  selSquare = -1;
  targetSqs.clear();
  animCnt = 0;
  Zaz->RestorePieceSq();
  std::vector<EngineAdapter*> all = adapters();
  for (EngineAdapter* adapter : all) adapter->NewGame();
  bool played = true;
  for (const rules::Move& move : moves) {
    if (!Zaz->areMovesOk(rules::ToCoordinates(move))) {
      played = false;
      break;
    }
    for (EngineAdapter* adapter : all) adapter->MakeMove(move.from, move.to, move.promotion);
  }
  if (!played)
    for (EngineAdapter* adapter : all) adapter->NewGame();
  humanWhite = white;
  // A level of the ladder names its engine; without one, or when that
  // engine is not built, the engine plays at its Full level.
  const i64 wanted = levelNumber > 0 ? ladder::LevelAt(levelNumber).engine : engine;
  activeEngine = adapterOf(wanted) != nullptr ? wanted : 1;
  const ladder::Level& at = levelNumber > 0 && wanted == activeEngine
                                ? ladder::LevelAt(levelNumber)
                                : ladder::LevelAt(ladder::FullLevel(activeEngine));
  level = at.number;
  activeAdapter()->SetLevel(at.settings);
  waitCnt = 0;
  followRecord();
  updateTexts();
  isYourMove = Zaz->isItMyMove(humanWhite);
  needPaint = true;
  changed();
  return played;
}

void PainterHelper::verifyTap(double x, double y) {
  if (waitCnt > 0 || animCnt > 0) return;
  const toolkit::Point p{x, y};
  bool onButton = false;
  for (const sqData& button : btDatas) onButton = onButton || (button.rect && button.rect->contains(p));
  const bool onLevelDown = levelDownRect && levelDownRect->contains(p);
  const bool onLevelUp = levelUpRect && levelUpRect->contains(p);
  onButton = onButton || onLevelDown || onLevelUp;
  if (promotionPending() && !onButton) {
    // The chooser's pieces lie in the squares from the promotion square
    // towards the board's middle, queen first; a tap elsewhere but on a
    // button is the queen.
    char piece = 'q';
    for (i64 k = 0; k < 4; ++k) {
      const i64 sq = chooserSquare(k);
      const auto& rect = sq >= 0 ? sqDatas[static_cast<std::size_t>(sq)].rect : std::nullopt;
      if (rect && rect->contains(p)) piece = "qrbn"[k];
    }
    choosePromotion(piece);
    return;
  }
  if (!isThinking && !promotionPending() && Zaz->isItMyMove(humanWhite)) {
    for (i64 i = 0; i < 64; ++i) {
      if (isCheckMate || isStaleMate) break;
      const auto& rect = sqDatas[static_cast<std::size_t>(i)].rect;
      if (!rect || !rect->contains(p)) continue;
      if (i == selSquare) {
        // Pressed again: a drag starts, or the release clears the selection.
        pressedSelected_ = true;
        dragSquare = i;
        dragAt = p;
        dragShown = false;
        continue;
      }
      std::vector<i64> targets = Zaz->LegalMovesToSquares(i);
      if (!targets.empty()) {
        targetSqs = std::move(targets);
        selSquare = i;
        pressedSelected_ = false;
        dragSquare = i;
        dragAt = p;
        dragShown = false;
        needPaint = true;
      }
      if (selSquare != -1 && std::find(targetSqs.begin(), targetSqs.end(), i) != targetSqs.end())
        playHumanMove(selSquare, i, true);
    }
  }
  for (i64 slot = 0; slot <= 6; ++slot) {
    const auto& rect = btDatas[static_cast<std::size_t>(slot)].rect;
    if (!rect || !rect->contains(p)) continue;
    switch (slot) {
      case 0:
        NewGame();
        break;
      case 1:
        TakeBack();
        break;
      case 2:
      case 3:
      case 4:
        selectEngine(slot - 1);
        break;
      case 5:
        pgnViewClick = true;
        break;
      case 6:
        aboutClick = true;
        break;
    }
  }
  if (onLevelDown) stepLevel(-1);
  if (onLevelUp) stepLevel(1);
}

PainterHelper::i64 PainterHelper::chooserSquare(i64 k) const {
  if (!promotionPending() || k < 0 || k > 3) return -1;
  const i64 step = promoTo_ / 8 == 7 ? -8 : 8;
  return promoTo_ + k * step;
}

void PainterHelper::playHumanMove(i64 from, i64 to, bool animate) {
  selSquare = -1;
  targetSqs.clear();
  dragSquare = -1;
  dragShown = false;
  needPaint = true;
  if (Zaz->pieceTypeAt(from) == 5 && (to / 8 == 0 || to / 8 == 7)) {
    promoFrom_ = from;
    promoTo_ = to;
    promoAnimate_ = animate;
    return;
  }
  animPromotion = 0;
  animFrom = from;
  animTo = to;
  playNow(animate);
}

void PainterHelper::playNow(bool animate) {
  if (animate) {
    animCnt = kAnimTicks;
    Zaz->HidePieceSq(animFrom);
  } else {
    MoveAfterAnimation();
    waitCnt = kMovePause;
  }
}

void PainterHelper::choosePromotion(char piece) {
  if (!promotionPending()) return;
  animFrom = promoFrom_;
  animTo = promoTo_;
  animPromotion = chess::IsPromotionLetter(piece) ? piece : 'q';
  promoFrom_ = promoTo_ = -1;
  needPaint = true;
  playNow(promoAnimate_);
}

void PainterHelper::dragTo(double x, double y) {
  if (dragSquare < 0) return;
  dragAt = {x, y};
  dragShown = true;
  needPaint = true;
}

void PainterHelper::drop(double x, double y) {
  if (dragSquare < 0) return;
  const i64 from = dragSquare;
  const bool shown = dragShown;
  dragSquare = -1;
  dragShown = false;
  needPaint = true;
  if (waitCnt > 0 || animCnt > 0 || isThinking || selSquare != from) return;
  const toolkit::Point p{x, y};
  i64 at = -1;
  for (i64 i = 0; i < 64; ++i) {
    const auto& rect = sqDatas[static_cast<std::size_t>(i)].rect;
    if (rect && rect->contains(p)) at = i;
  }
  if (at >= 0 && at != from && std::find(targetSqs.begin(), targetSqs.end(), at) != targetSqs.end()) {
    playHumanMove(from, at, false);
    return;
  }
  // Back on its own square without a drag: a second tap on it.
  if (at == from && !shown && pressedSelected_) {
    selSquare = -1;
    targetSqs.clear();
  }
}

bool PainterHelper::scrollMoveList(toolkit::Point position, double lines) {
  if (!panelRect || !panelRect->contains(position)) return false;
  // Two rows a notch; towards the end brings the scroll back to 0.
  const i64 rows = static_cast<i64>(moveList.Rows().size());
  const i64 most = std::max<i64>(0, rows - listRowsShown);
  listScroll = std::clamp<i64>(listScroll - static_cast<i64>(std::lround(lines * 2)), 0, most);
  needPaint = true;
  return true;
}

void PainterHelper::adjustSqSize(i64 w, i64 h) {
  width = w;
  height = h;
  sqSize = 30;
  for (double a = 90; a > 30; --a) {
    if (layoutFits(a, w, h)) {
      sqSize = a;
      return;
    }
  }
}

// The rectangles are those of myPainter: board from (10, 10), buttons at
// slot x a plus 4r, 1.2a square, the status slot at 7a (upright) or 8a
// (wide) less 2r, 1.8a wide.
bool PainterHelper::layoutFits(double a, i64 w, i64 h) {
  const double r = sizeFactor(a);
  const double W = static_cast<double>(w);
  const double H = static_cast<double>(h);
  const double board = 10 + 8 * a + 10;
  const double buttonsAcross = 8 * a + 4 * r + 1.2 * a;  // the row's bottom, the column's right edge
  const double buttonsAlong = 6 * a + 4 * r + 1.2 * a;   // the last button's far edge
  if (w <= h) return board <= W && buttonsAcross <= H && buttonsAlong <= W && 7 * a - 2 * r + 1.8 * a <= W;
  return board <= H && buttonsAcross <= W && buttonsAlong <= H && 8 * a - 2 * r + 1.8 * a <= W;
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

namespace {
struct PieceLook {
  double scale, x0, y0;
};
constexpr std::array<PieceLook, 6> kPieceLooks = {{
    {1.0, 10, 10},   // king
    {1.0, 10, 10},   // queen
    {0.8, 17, 19},   // rook
    {0.85, 16, 16},  // bishop
    {0.83, 16, 18},  // knight
    {0.7, 20, 22},   // pawn
}};
const PieceLook& look(std::int64_t type) {
  return kPieceLooks[static_cast<std::size_t>(std::clamp<std::int64_t>(type, 0, 5))];
}
}  // namespace

double PainterHelper::scale(i64 type) { return look(type).scale; }
double PainterHelper::x0(i64 type) { return look(type).x0; }
double PainterHelper::y0(i64 type) { return look(type).y0; }

PainterHelper::i64 PainterHelper::animType() const { return Zaz->hiddenType - 1; }
PainterHelper::i64 PainterHelper::animCol() const { return Zaz->hiddenColor; }
