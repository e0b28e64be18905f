// The game controller and the screen's model: owns the three engine
// adapters, keeps every flag and counter the screen shows, and advances the
// game one step per displayed frame. Engine 1's adapter is the referee.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engines/contracts/engine_adapter.h"
#include "engines/contracts/level_ladder.h"
#include "app/image_slot.h"
#include "app/rules/game.h"
#include "app/move_list.h"
#include "app/sq_data.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"

class PainterHelper {
 public:
  using i64 = std::int64_t;

  // The shipped game: engines 1, 2 and 3. Engine 1 is built at once, since
  // the first frame draws its board; engines 2 and 3 (most of the start's
  // work) are built on a thread beside the first frames, in that order, and
  // whatever needs them first waits for them (awaitEngines).
  PainterHelper();
  // Any adapters (tests). `tarvo` and `gorvel` may be null: their buttons
  // then select engine 1.
  PainterHelper(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
                std::unique_ptr<EngineAdapter> gorvel);
  // Stops the engines' searches before the adapters go.
  ~PainterHelper();
  PainterHelper(const PainterHelper&) = delete;
  PainterHelper& operator=(const PainterHelper&) = delete;

  // ---- state, in the order the screen and the painter read it ------------
  toolkit::Canvas* canvas = nullptr;
  i64 width = 0;
  i64 height = 0;
  double sqSize = 70.0;
  bool needPaint = true;
  bool humanWhite = true;
  i64 waitCnt = 0;
  i64 animCnt = 0;
  i64 animFrom = 0;
  i64 animTo = 0;
  bool isCheck = false;
  bool isCheckMate = false;
  bool isStaleMate = false;
  bool isRepetition = false;  // once set, stays set for the rest of the run
  std::string resultTxt;
  bool isYourMove = false;
  bool isThinking = false;
  bool aboutClick = false;
  bool pgnViewClick = false;
  std::array<toolkit::ImagePtr, imageSlotCount> images{};
  i64 activeEngine = 1;
  // The level of play: a number of the ladder (engines/contracts/
  // level_ladder.h). It starts at engine 1's Full level; an engine button
  // chooses its engine's Full level, and so does the fall-back to engine 1.
  i64 level = ladder::FullLevel(1);
  std::unique_ptr<RefereeAdapter> Zaz;
  std::unique_ptr<EngineAdapter> Tarvo;
  std::unique_ptr<EngineAdapter> Gorvel;
  std::vector<sqData> sqDatas;
  std::vector<sqData> btDatas;
  i64 selSquare = -1;
  std::vector<i64> targetSqs;
  // The move being typed; "" hides it.
  std::string typedMove;
  // One line of message for the player (a refused typed move, where a game
  // was saved, an error); "" hides it.
  std::string notice;
  // The keyboard's square cursor, -1 while hidden.
  i64 cursorSq = -1;
  // Runs after every change the kept game follows: a move played, a take
  // back, a new game, an engine chosen, a game replayed.
  std::function<void()> gameChanged;

  // ---- what the board and the side panel show besides the pieces ----------
  // The game as a score sheet, following engine 1's record.
  MoveList moveList;
  // The last move's squares, for their tint; -1 before the first move.
  i64 lastFrom = -1, lastTo = -1;
  // The piece the animated move promotes to ('q', 'r', 'b', 'n'), 0 when it
  // promotes nothing or the queen is meant.
  char animPromotion = 0;
  // How many rows the move list is scrolled up from its end; a move brings
  // the end back into view.
  i64 listScroll = 0;
  // Left by the last paint: the side panel's box (none while it is hidden)
  // and how many rows of moves it shows.
  std::optional<toolkit::Rect> panelRect;
  i64 listRowsShown = 0;
  // Left by the last paint: the panel's level controls, "-" and "+" (none
  // while the panel or the line is hidden).
  std::optional<toolkit::Rect> levelDownRect, levelUpRect;
  // The thinking engine's latest depth and score (from the human's side),
  // and the start of its line in SAN; kept after it answers.
  std::string infoScore, infoLine;
  // The piece being dragged: its square (-1 when none) and where the
  // pointer holds it.
  i64 dragSquare = -1;
  toolkit::Point dragAt{};
  bool dragShown = false;  // it has moved since the press: drawn under the pointer

  // ---- controller ----------------------------------------------------------
  bool shouldRepaint();
  void gameloop();
  void AnimToMove(i64 from, i64 to);
  void MoveAfterAnimation();
  void updateTexts();
  void NewGame();
  void TakeBack();
  // Chooses a level of the ladder (a number off it: the nearest level): its
  // engine becomes the active one, with its lamp lit as for its button, and
  // plays at the level's settings from its next move on. A level whose
  // engine is not built chooses engine 1's Full level. During a think it
  // acts as an engine button does.
  void SelectLevel(i64 number);
  // One level down (-1) or up (+1) the ladder, as the panel's controls and
  // Ctrl+Minus / Ctrl+Plus do: refused during a pause or an animation, as
  // the buttons are, and nothing past the ladder's ends. The notice says
  // what it chose.
  void stepLevel(i64 step);
  // False at the ladder's end the step would pass.
  bool canStepLevel(i64 step) const;
  std::string get_MoveslistUcis() const;

  // ---- engines beside the frames ---------------------------------------------
  // An engine thinks on a thread of its adapter's own (Calculate answers "*"
  // meanwhile and isThinking stays set), so frames, taps and paints go on.
  // During a think the buttons act (verifyTap): an engine button stops the
  // running search and the chosen engine thinks on the same position at the
  // next tick; New and Back stop it and act as on the human's turn; View and
  // About leave it alone. The board stays locked; pauses and animations still
  // lock everything.
  //
  // Waits until engines 2 and 3 are built (at once when they are).
  void awaitEngines();
  // Ends every running search and drops its answer; no engine thinks after.
  void stopThinking();
  // `listener` runs on an engine's search thread whenever an answer waits for
  // the next tick; set it before the first tick.
  void setAnswerListener(std::function<void()> listener);
  // Nothing moves and nothing will until a tap or an engine's answer: no
  // pause, animation, lamp or think, no repaint waiting, and the human to
  // move (or the game over). The screen lets its frame clock rest meanwhile.
  bool quiet() const;

  // ---- tap handling --------------------------------------------------------
  void verifyTap(double x, double y);
  // A tap on a button (0 New .. 6 About), once the painter has placed it.
  void pressButton(i64 slot);

  // ---- keyboard and files ----------------------------------------------------
  // Plays a move read from text (a typed move) as its taps would: animated,
  // then answered. Returns "" once it has started, else why not, in words.
  std::string playTyped(std::string_view text);
  // The game as the rules see it: the moves played so far.
  rules::Game record() const;
  // Replaces the game with `moves` from the start, on every engine and
  // without animation; the human plays `white`, `engine` answers at its
  // Full level (and thinks at once when it is its turn), or, when
  // `levelNumber` is above 0, that level of the ladder and its engine.
  // False, with the game left new, when an engine refuses a move.
  bool replay(const std::vector<rules::Move>& moves, bool white, i64 engine, i64 levelNumber = 0);
  // The pointer that pressed on a piece of the human's moved (a drag), and
  // was released: on a framed target the move is played at once, without
  // the animation; anywhere else the piece goes back. A release without a
  // drag on the piece that was already selected clears the selection.
  void dragTo(double x, double y);
  void drop(double x, double y);

  // ---- promotion -------------------------------------------------------------
  // The human's pawn has reached the last rank and waits for its piece.
  bool promotionPending() const { return promoFrom_ >= 0; }
  // The square the chooser stands over; -1 when none waits.
  i64 promotionSquare() const { return promoTo_; }
  // The chooser's k-th piece (0 queen, 1 rook, 2 bishop, 3 knight) stands on
  // this square: from the promotion square towards the board's middle.
  i64 chooserSquare(i64 k) const;
  // 'q', 'r', 'b' or 'n' plays the promotion; anything else plays the queen.
  void choosePromotion(char piece);

  // Brings the move list and the last move's squares in step with engine
  // 1's record (after a move, a take back, a new game or a restored game).
  void followRecord();
  // The wheel over the side panel scrolls the move list; false elsewhere.
  bool scrollMoveList(toolkit::Point position, double lines);

  // ---- drawing helpers -----------------------------------------------------
  // The largest whole square size from 30 to 90 at which everything fits the
  // w x h window (layoutFits); 30 when none does.
  void adjustSqSize(i64 w, i64 h);
  // The board keeps its 10-px margin on every side that meets the window
  // (top and left; the bottom in a wide window, the right in an upright
  // one), and the seven buttons and the status image lie inside it. Only
  // the status slot's lower edge may pass the window's: its pictures leave
  // the slot's lower part empty, which the buttons' row or the board's
  // margin already covers.
  static bool layoutFits(double a, i64 w, i64 h);
  void saveSqRect(i64 square, const toolkit::Rect& rect);
  void saveButTxtRect(i64 slot, const toolkit::Rect& rect);
  i64 pieceColAt(i64 square) const;
  i64 pieceTypeAt(i64 square) const;
  const toolkit::Image* imgCoTy(i64 color, i64 type) const;
  static double scale(i64 type);
  static double x0(i64 type);
  static double y0(i64 type);
  // Size factor of the offsets: 1.0 at square size 70.
  double r() const { return sizeFactor(sqSize); }
  static double sizeFactor(double a) { return 1.0 - (7.0 - a / 10.0) / 18.0; }
  i64 animType() const;
  i64 animCol() const;
  const toolkit::Image* image(ImageSlot slot) const { return images[static_cast<std::size_t>(slot)].get(); }

 private:
  EngineAdapter* activeAdapter() const;
  // Null for an engine that is not built.
  EngineAdapter* adapterOf(i64 engine) const;
  // The engine's Full level; an engine that is not there selects engine 1.
  // During a think the chosen engine takes over the think at once, without
  // lamp or pause.
  void selectEngine(i64 engine);
  std::vector<EngineAdapter*> adapters() const;
  // Asks the active engine; falls back to engine 1 when engine 3's move is
  // illegal or when an engine's computing call produced no move.
  std::string askActiveEngine();
  // A tap at the middle of `rect`; false when there is none.
  bool tapAt(const std::optional<toolkit::Rect>& rect);
  void changed() const {
    if (gameChanged) gameChanged();
  }

  // What the engine step can change on the screen besides a move.
  struct Shown {
    bool thinking, yourMove, check, checkMate, staleMate, repetition;
    std::string result;
    i64 engine;
    std::array<bool, 3> lamps;
    bool operator==(const Shown&) const = default;
  };
  Shown shown() const;

  struct BuiltEngines {
    std::unique_ptr<EngineAdapter> tarvo, gorvel;
  };
  // Starts the human's move from `from` to `to`, asking for the piece first
  // when it promotes.
  void playHumanMove(i64 from, i64 to, bool animate);
  void playNow(bool animate);
  // Takes the active engine's latest iteration into infoScore and infoLine.
  void showThinking();

 public:
  // "+0.85", "-1.20", "mate in 3", "mated in 2": from the human's side.
  static std::string ScoreText(const ThinkingInfo& info);

 private:
  i64 promoFrom_ = -1, promoTo_ = -1;
  bool promoAnimate_ = true;
  bool pressedSelected_ = false;        // the press fell on the selected piece
  std::string followed_;                // the record the move list was built from
  std::future<BuiltEngines> building_;  // valid until awaitEngines took them
  std::function<void()> answerListener_;
};
