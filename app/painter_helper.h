// The game controller and the screen's model: owns the three engine
// adapters, keeps every flag and counter the screen shows, and advances the
// game one step per displayed frame. Engine 1's adapter is the referee.
// The game itself (its moves, seats, level and judgement), the human's move
// input, the level, the clocks, the ends the players make, the board's
// interaction beyond taps, the thinking line and the last paint's layout
// are classes of their own that it holds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/board_geometry.h"
#include "app/board_interaction.h"
#include "app/chess_game.h"
#include "app/clock_runner.h"
#include "app/command.h"
#include "app/controller_commands.h"
#include "app/engine_set.h"
#include "app/game_browser.h"
#include "app/game_endings.h"
#include "app/game_replay.h"
#include "app/image_slot.h"
#include "app/level_choice.h"
#include "app/move_input.h"
#include "app/notice.h"
#include "app/screen_layout.h"
#include "app/sq_data.h"
#include "app/thinking_line.h"
#include "engines/contracts/engine_adapter.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"

class PainterHelper {
  // The engines, declared first: Zaz, Tarvo and Gorvel below are their
  // adapters under the names the screen reads.
  EngineSet engines_;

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

  // The game being played: humanWhite and activeEngine below are its seat
  // and engine.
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
  std::string resultTxt;
  bool isYourMove = false;
  bool isThinking = false;
  bool aboutClick = false;
  bool pgnViewClick = false;
  // The panel's review control was tapped: the screen, which runs the
  // review, starts or stops it.
  bool reviewClick = false;
  // The review as the screen runs it, for the panel's progress bar.
  struct ReviewProgress {
    bool running = false;
    std::size_t done = 0;
    std::size_t total = 0;
  };
  ReviewProgress reviewProgress;
  // The hint's move, drawn while the game stands where it was asked
  // (`hintPlies` half-moves); the game keeps the hints given.
  std::optional<rules::Move> hintMove;
  std::size_t hintPlies = 0;
  std::array<toolkit::ImagePtr, imageSlotCount> images{};
  i64& activeEngine = chessGame.engine;
  std::unique_ptr<RefereeAdapter>& Zaz = engines_.zaz;
  std::unique_ptr<EngineAdapter>& Tarvo = engines_.tarvo;
  std::unique_ptr<EngineAdapter>& Gorvel = engines_.gorvel;
  std::vector<sqData> sqDatas;
  std::vector<sqData> btDatas;
  i64 selSquare = -1;
  std::vector<i64> targetSqs;
  // The piece the animated move promotes to ('q', 'r', 'b', 'n'), 0 when it
  // promotes nothing or the queen is meant.
  char animPromotion = 0;

  // ---- its parts -------------------------------------------------------------
  MoveInput moveInput{*this};
  LevelChoice levels{*this};
  ClockRunner clocks{*this};
  GameEndings endings{*this};
  // An earlier position shown on the board while the game goes on.
  GameBrowser browser{*this};
  BoardInteraction board;
  // What the panel says of the thinking engine.
  ThinkingLine thinking;
  // A message for the player (a refused typed move, where a game was saved,
  // an error, the level chosen).
  Notice notice;
  // Milliseconds of a steady clock; tests script it.
  std::function<i64()> clockNow;

  // ---- controller ----------------------------------------------------------
  bool shouldRepaint();
  void gameloop();
  void AnimToMove(i64 from, i64 to);
  void MoveAfterAnimation();
  void updateTexts();
  void NewGame();
  void TakeBack();
  std::string get_MoveslistUcis() const;
  // Takes back to the position being viewed, on every engine at once.
  void playOnFromHere();
  // Two people play on at this board: a running search is dropped and no
  // engine moves until one is chosen (which hands it the side to move).
  void playTwoPlayers();
  // `listener` runs after every change the kept game follows: a move
  // played, a take back, a new game, an engine chosen, a game replayed.
  void onGameChanged(std::function<void()> listener) { gameChanged_ = std::move(listener); }
  // The screen changed what the kept game holds (a player's name).
  void notifyChanged() const { changed(); }

  // ---- commands --------------------------------------------------------------
  // A command of the controller's under its rule (controller_commands.h).
  bool command(Command which) { return commands_.run(which); }
  // A pause or a move's animation runs: taps and the still-waiting commands
  // are refused.
  bool busy() const { return waitCnt > 0 || animCnt > 0; }
  // Checkmate, stalemate, a dead position, an end the players made, or a
  // game as long as a game keeps: only the buttons act.
  bool gameOver() const {
    return isCheckMate || isStaleMate || isDeadPosition_ || chessGame.settled() || chessGame.Full();
  }
  // White is drawn at the bottom: the human's side, unless the player
  // turned the board. Between two players White is at the bottom, or the
  // side to move when the board turns after each move.
  bool whiteAtBottom() const { return seatWhite() != board.turned; }
  // The side at the bottom before the player turns the board.
  bool seatWhite() const;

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
  // `sink` gets every engine's diagnostic lines; set it before the first
  // search.
  void setDiagnostics(std::function<void(const std::string&)> sink);
  // Nothing moves and nothing will until a tap or an engine's answer: no
  // pause, animation, lamp or think, no repaint waiting, and the human to
  // move (or the game over). The screen lets its frame clock rest meanwhile.
  bool quiet() const;

  // ---- taps ------------------------------------------------------------------
  void verifyTap(double x, double y);
  // The wheel over the side panel scrolls the move list; false elsewhere.
  bool scrollMoveList(toolkit::Point position, double lines);

  // ---- games from elsewhere --------------------------------------------------
  // Puts a game on the board at once (game_replay.h).
  bool replay(const std::vector<rules::Move>& moves, bool white, i64 engine, i64 levelNumber = 0,
              const rules::Position& start = rules::Position()) {
    return replay_.replay(moves, white, engine, levelNumber, start);
  }

  // ---- drawing helpers -----------------------------------------------------
  // The largest whole square size from 30 to 90 at which everything fits the
  // w x h window (board_geometry.h); 30 when none does.
  void adjustSqSize(i64 w, i64 h);
  void saveSqRect(i64 square, const toolkit::Rect& rect);
  void saveButTxtRect(i64 slot, const toolkit::Rect& rect);
  // Where the last paint put the panel and its controls; the painter
  // records it.
  ScreenLayout& layout() { return layout_; }
  const ScreenLayout& layout() const { return layout_; }
  // The piece on the board as it is shown: the live game's, or the viewed
  // position's.
  i64 pieceColAt(i64 square) const;
  i64 pieceTypeAt(i64 square) const;
  // The squares of the shown position's last move; -1 for none.
  i64 shownLastFrom() const { return browser.viewing() ? browser.lastFrom() : chessGame.lastFrom(); }
  i64 shownLastTo() const { return browser.viewing() ? browser.lastTo() : chessGame.lastTo(); }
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
  // The parts act on the controller's state as its own steps do.
  friend class MoveInput;
  friend class LevelChoice;
  friend class ClockRunner;
  friend class GameEndings;
  friend class GameReplay;

  // A pawn of type 5 that reaches the last rank on `to`.
  static bool promotesOn(i64 type, i64 to) { return type == 5 && (to / 8 == 0 || to / 8 == 7); }
  EngineAdapter* activeAdapter() const;
  std::vector<EngineAdapter*> adapters() const;
  // Asks the active engine; falls back to engine 1 when engine 3's move is
  // illegal or when an engine's computing call produced no move.
  std::string askActiveEngine();
  // The move in animFrom and animTo is played (MoveAfterAnimation), and the
  // pause after a move begins.
  void finishMove();
  // What a new game, a take back and a replaced game leave behind alike.
  void clearBoardState();
  // `halfMoves` off every engine and the game at once; the pause follows.
  void takeBackPlies(int halfMoves);
  void changed() const {
    if (gameChanged_) gameChanged_();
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

  bool isDeadPosition_ = false;
  ScreenLayout layout_;
  std::function<void()> gameChanged_;
  ControllerCommands commands_{*this};
  GameReplay replay_{*this};
};
