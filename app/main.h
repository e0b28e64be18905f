// The application's entry, its root and its one screen.
#pragma once

#include <memory>
#include <string>

#include "app/command.h"
#include "app/command_line.h"
#include "app/game_keeper.h"
#include "app/painter_helper.h"
#include "app/review/game_review.h"
#include "app/url_launcher_mixin.h"
#include "toolkit/platform.h"

// The screen's live object: owns the controller for the whole run, drives it
// from the frame clock and turns taps into controller calls.
class GameBoardState : public toolkit::Screen, private UrlLauncherMixin {
 public:
  // `game` is the controller (the real engines unless a test passes one).
  // `options`: the command line's new game or PGN file.
  GameBoardState(toolkit::Platform& platform, std::unique_ptr<PainterHelper> game = nullptr, CommandLine options = {});

  void start() override;
  void dispose() override;
  void paint(toolkit::Canvas& canvas, toolkit::Size size) override;
  void tapDown(toolkit::Point position) override;
  void tap(toolkit::Point position) override;
  // Keys act during a think as the buttons do; see key_commands.h.
  void keyDown(const toolkit::KeyPress& key) override;
  void textInput(std::string_view text) override;
  // A press on one of the human's pieces drags it; the release drops it.
  void pointerMove(toolkit::Point position, bool pressed) override;
  void pointerUp(toolkit::Point position) override;
  // The wheel scrolls the side panel's move list.
  void scroll(toolkit::Point position, double lines) override;
  toolkit::Size minimumSize() const override;

  void myTap(toolkit::Point position);
  void ldImg(const std::string& path, std::function<void(toolkit::ImagePtr)> done);
  std::string viewGameAddress() const;
  std::string aboutAddress() const;

  std::unique_ptr<PainterHelper> game;
  std::unique_ptr<toolkit::FrameClock> animation;
  // The review of the game on the board; it stops with the screen.
  review::GameReview review;

  // Starts the review of the game on the board (the positions it has no
  // evaluation of): `--review` calls it, and so do the panel's control and
  // key. Its findings reach the game, the kept game and the saved PGN as
  // they come; once it is complete the console tells its summary.
  void startReview();

 private:
  void tick();
  // Once a move, a pause, a lamp or a think is over and the board takes
  // the player's move again, says "Your move" on the console, once ("Game
  // over" and the verdict at the end): a script that drives the window
  // waits for it, since a tap or key during a pause is dropped.
  void sayRest();
  // Runs the frame clock again after it rested in a quiet game.
  void wake();
  void openRequestedLinks();
  // Shows `text` as the notice (what the console has said already).
  void show(const std::string& text, Notice::Tone tone);
  // Shows `text` as the notice, and on the console.
  void say(const std::string& text, Notice::Tone tone = Notice::Tone::warning);
  void say(const Notice& notice);
  // The View or About page found no browser: the window says what to do.
  void launchFailed(const std::string& address) override;
  // A key's command, carried out by its owner (command.h).
  void run(Command command);
  void runOwn(Command command);
  void runOnBoard(Command command);
  void playTypedMove();
  // "white Alice", "black Bob" or a side alone (no name).
  void nameTyped(const std::string& rest);
  // Today as PGN writes a date.
  static std::string today();
  // `text` to the clipboard; the notice says `done`, or why not.
  void copyToClipboard(std::string text, std::string done);
  // A PGN game or a FEN from the clipboard, as a file is opened.
  void pasteFromClipboard();
  void saveGame();
  void openGame();
  // True when the file was opened.
  bool openPgnFile(const std::string& path);
  // A game opened with a review is kept with it.
  void keepReview();
  // Hands the review's findings to the game, on the game's thread.
  void collectReview();
  void sayReviewSummary();

  toolkit::Platform& platform_;
  CommandLine options_;
  GameKeeper keeper_;
  enum class Rest { moving, yourMove, over };
  Rest saidRest_ = Rest::moving;
};

// The game screen component: creating it creates its state.
class Painter {
 public:
  static std::unique_ptr<GameBoardState> createState(toolkit::Platform& platform, CommandLine options = {}) {
    return std::make_unique<GameBoardState>(platform, nullptr, std::move(options));
  }
};

// The application root: its only page is the game screen.
class MyApp {
 public:
  void run(toolkit::Platform& platform, CommandLine options = {}) {
    platform.show(Painter::createState(platform, std::move(options)));
  }
};

namespace app {
// Starts the application with MyApp as its root; `argv` holds `argc`
// arguments, the program's name not among them.
int main(toolkit::Platform& platform, int argc = 0, const char* const* argv = nullptr);
}  // namespace app
