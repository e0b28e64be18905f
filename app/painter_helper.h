// The game controller and the screen's model: owns the three engine
// adapters, keeps every flag and counter the screen shows, and advances the
// game one step per displayed frame. Engine 1's adapter is the referee.
// The game itself (its moves, seats, level and judgement), the board's
// interaction beyond taps, the thinking line and the last paint's layout
// are classes of their own that it holds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/board_geometry.h"
#include "app/board_interaction.h"
#include "app/chess_game.h"
#include "app/command.h"
#include "app/engine_set.h"
#include "app/game_decisions.h"
#include "app/image_slot.h"
#include "app/notice.h"
#include "app/screen_layout.h"
#include "app/sq_data.h"
#include "app/thinking_line.h"
#include "app/turn_clock.h"
#include "engines/contracts/engine_adapter.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"

class PainterHelper {
 public:
  using i64 = std::int64_t;

  // The shipped game: engines 1, 2 and 3 (engine_set.h tells how they start).
  PainterHelper();
  // Any adapters (tests). `tarvo` and `gorvel` may be null: their buttons
  // then select engine 1.
  PainterHelper(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
                std::unique_ptr<EngineAdapter> gorvel);
  PainterHelper(const PainterHelper&) = delete;
  PainterHelper& operator=(const PainterHelper&) = delete;

  // The engines and the game being played. Declared first: Zaz, Tarvo and
  // Gorvel below are the engines' adapters, humanWhite and activeEngine the
  // game's seat and engine, under the names the screen reads.
  EngineSet engines;
  ChessGame chessGame;

  // ---- state, in the order the screen and the painter read it ------------
  toolkit::Canvas* canvas = nullptr;
  i64 width = 0;
  i64 height = 0;
  double sqSize = 70.0;
  bool needPaint = true;
  bool& humanWhite = chessGame.humanWhite;
  i64 waitCnt = 0;
  i64 animCnt = 0;
  i64 animFrom = 0;
  i64 animTo = 0;
  bool isCheck = false;
  bool isCheckMate = false;
  bool isStaleMate = false;
  bool isRepetition = false;  // once set, stays set for the rest of the run
  bool isDeadPosition = false;
  std::string resultTxt;
  bool isYourMove = false;
  bool isThinking = false;
  bool aboutClick = false;
  bool pgnViewClick = false;
  std::array<toolkit::ImagePtr, imageSlotCount> images{};
  i64& activeEngine = chessGame.engine;
  std::unique_ptr<RefereeAdapter>& Zaz = engines.zaz;
  std::unique_ptr<EngineAdapter>& Tarvo = engines.tarvo;
  std::unique_ptr<EngineAdapter>& Gorvel = engines.gorvel;
  std::vector<sqData> sqDatas;
  std::vector<sqData> btDatas;
  i64 selSquare = -1;
  std::vector<i64> targetSqs;
  // The piece the animated move promotes to ('q', 'r', 'b', 'n'), 0 when it
  // promotes nothing or the queen is meant.
  char animPromotion = 0;

  // ---- beside the board ------------------------------------------------------
  BoardInteraction board;
  ThinkingLine thinking;
  // Where the last paint put the panel and its controls.
  ScreenLayout layout;
  // A message for the player (a refused typed move, where a game was saved,
  // an error, the level chosen).
  Notice notice;
  // Runs after every change the kept game follows: a move played, a take
  // back, a new game, an engine chosen, a game replayed.
  std::function<void()> gameChanged;

  // ---- controller ----------------------------------------------------------
  bool shouldRepaint();
  void gameloop();
  void AnimToMove(i64 from, i64 to);
  void MoveAfterAnimation();
  void updateTexts();
  void NewGame();
  void TakeBack();
  std::string get_MoveslistUcis() const;

  // ---- commands --------------------------------------------------------------
  // Carries out a command of the controller's (command.h) when its rule lets
  // it act now, or keeps an engine choice or a level step pressed during a
  // pause or an animation until it ends; false when it was refused or is
  // not the controller's.
  bool command(Command which);
  // A pause or a move's animation runs: taps and the still-waiting commands
  // are refused.
  bool busy() const { return waitCnt > 0 || animCnt > 0; }
  // Checkmate, stalemate, a dead position, an end the players made, or a
  // game as long as a game keeps: only the buttons act.
  bool gameOver() const {
    return isCheckMate || isStaleMate || isDeadPosition || chessGame.settled() || chessGame.Full();
  }
  // White is drawn at the bottom: the human's side, unless the player
  // turned the board.
  bool whiteAtBottom() const { return humanWhite != board.turned; }
  // A draw can be claimed now: a third repetition or fifty moves, as the
  // referee reported them, on the human's move.
  bool drawClaimable() const;
  // The player's move that brings the game to `plies` half-moves claims a draw.
  void claimDrawWithMove(i64 plies) { decisions_.claimWithMove(plies); }

  // ---- the clocks ------------------------------------------------------------
  // Milliseconds of a steady clock; tests script it.
  std::function<i64()> clockNow;
  // The time control of the next new game, and of this one while no move
  // is played; the notice says which.
  void chooseTimeControl(const TimeControl& control);
  const TimeControl& chosenTimeControl() const { return chosenControl_; }

  // ---- levels ----------------------------------------------------------------
  // Chooses a level of the ladder (a number off it: the nearest level): its
  // engine becomes the active one, with its lamp lit as for its button, and
  // plays at the level's settings from its next move on. A level whose
  // engine is not built chooses engine 1's Full level. During a think it
  // acts as an engine button does.
  void SelectLevel(i64 number);
  // False at the ladder's end the step would pass.
  bool canStepLevel(i64 step) const;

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

  // ---- taps, the pointer and the keyboard ------------------------------------
  void verifyTap(double x, double y);
  // The board's part of a tap on `square` at `at` (selection, move), as
  // verifyTap does it for every square the tap falls in.
  void tapSquare(i64 square, toolkit::Point at);
  // Space or Enter on the cursor's square: a tap at its middle; the first
  // press only shows the cursor.
  void actAtCursor();
  // The pointer that pressed on a piece of the human's moved (a drag), and
  // was released: on a framed target the move is played at once, without
  // the animation; anywhere else the piece goes back. A release without a
  // drag on the piece that was already selected clears the selection.
  void dragTo(double x, double y);
  void drop(double x, double y);
  // 'q', 'r', 'b' or 'n' plays the waiting promotion; anything else plays
  // the queen.
  void choosePromotion(char piece);
  // The wheel over the side panel scrolls the move list; false elsewhere.
  bool scrollMoveList(toolkit::Point position, double lines);

  // ---- games from elsewhere --------------------------------------------------
  // Replaces the game with `moves` from the start, on every engine and
  // without animation; the human plays `white`, `engine` answers at its
  // Full level (and thinks at once when it is its turn), or, when
  // `levelNumber` is above 0, that level of the ladder and its engine.
  // False, with the game left new, when an engine refuses a move.
  bool replay(const std::vector<rules::Move>& moves, bool white, i64 engine, i64 levelNumber = 0);

  // ---- drawing helpers -----------------------------------------------------
  // The largest whole square size from 30 to 90 at which everything fits the
  // w x h window (board_geometry.h); 30 when none does.
  void adjustSqSize(i64 w, i64 h);
  void saveSqRect(i64 square, const toolkit::Rect& rect);
  void saveButTxtRect(i64 slot, const toolkit::Rect& rect);
  i64 pieceColAt(i64 square) const;
  i64 pieceTypeAt(i64 square) const;
  const toolkit::Image* imgCoTy(i64 color, i64 type) const;
  static double scale(i64 type) { return geometry::LookOf(type).scale; }
  static double x0(i64 type) { return geometry::LookOf(type).x0; }
  static double y0(i64 type) { return geometry::LookOf(type).y0; }
  // Size factor of the offsets: 1.0 at square size 70.
  double r() const { return geometry::SizeFactor(sqSize); }
  i64 animType() const;
  i64 animCol() const;
  const toolkit::Image* image(ImageSlot slot) const { return images[static_cast<std::size_t>(slot)].get(); }
  // The adapter of engine 1, 2 or 3; null for one that is not built.
  const EngineAdapter* adapterOf(i64 engine) const;

 private:
  EngineAdapter* activeAdapter() const;
  std::vector<EngineAdapter*> adapters() const;
  // A controller command, once its rule has let it act.
  void act(Command which);
  // The commands kept during the pause or animation act, in the order
  // pressed; false when none waits.
  bool actWaiting();
  // A decision's outcome: the engines stop when the game ended, the
  // notice shows, the kept game follows.
  void apply(const GameDecisions::Outcome& outcome);
  // Resign at the second press; the first one asks for it.
  void resign();
  // Claims a draw that can be claimed, else offers one to the engine.
  void draw();
  // The ends that need no claim (a fifth repetition, 75 moves without a
  // capture or a pawn move), and the engine's own claim when it is not
  // better; true when the game ended.
  bool settleWithoutClaim();
  // The engine's latest score for its own side, if it searched this game.
  std::optional<i64> engineScore() const;
  // The side to move's clock runs from the start of its turn; the engine is
  // hurried at its share of the clock; a flag that falls ends the game.
  // True when the game ended.
  bool runClocks();
  // The side to move has made its move: its clock stops and gains the
  // increment.
  void clockMoveMade();
  // The engine's Full level; an engine that is not there selects engine 1.
  // During a think the chosen engine takes over the think at once, without
  // lamp or pause.
  void selectEngine(i64 engine);
  // One level down (-1) or up (+1) the ladder; nothing past the ladder's
  // ends. The notice says what it chose.
  void stepLevel(i64 step);
  // The level or its engine changed: what the panel says of the thinking
  // engine goes, and a notice of the level follows it.
  void levelChanged();
  // Asks the active engine; falls back to engine 1 when engine 3's move is
  // illegal or when an engine's computing call produced no move.
  std::string askActiveEngine();
  // What a new game, a take back and a replaced game leave behind alike.
  void clearBoardState();
  // Starts the human's move from `from` to `to`, asking for the piece first
  // when it promotes.
  void playHumanMove(i64 from, i64 to, bool animate);
  void playNow(bool animate);
  // The board takes taps: not during a think or while the chooser waits,
  // and only on the human's turn.
  bool boardOpen();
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

  std::vector<Command> waiting_;  // pressed during a pause or an animation
  GameDecisions decisions_;
  TimeControl chosenControl_;
  TurnClock turnClock_;
};
