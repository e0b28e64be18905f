// The application's entry, its root and its one screen.
#pragma once

#include <memory>
#include <string>

#include "app/painter_helper.h"
#include "app/url_launcher_mixin.h"
#include "toolkit/platform.h"

// The screen's live object: owns the controller for the whole run, drives it
// from the frame clock and turns taps into controller calls.
class GameBoardState : public toolkit::Screen, private UrlLauncherMixin {
 public:
  // `game` is the controller (the real engines unless a test passes one).
  GameBoardState(toolkit::Platform& platform, std::unique_ptr<PainterHelper> game = nullptr);

  void start() override;
  void dispose() override;
  void paint(toolkit::Canvas& canvas, toolkit::Size size) override;
  void tapDown(toolkit::Point position) override;
  void tap(toolkit::Point position) override;
  // A press on one of the human's pieces drags it; the release drops it.
  void pointerMove(toolkit::Point position, bool pressed) override;
  void pointerUp(toolkit::Point position) override;
  // The wheel scrolls the side panel's move list.
  void scroll(toolkit::Point position, double lines) override;

  void myTap(toolkit::Point position);
  void ldImg(const std::string& path, std::function<void(toolkit::ImagePtr)> done);
  std::string viewGameAddress() const;
  std::string aboutAddress() const;

  std::unique_ptr<PainterHelper> game;
  std::unique_ptr<toolkit::FrameClock> animation;

 private:
  void tick();
  // Runs the frame clock again after it rested in a quiet game.
  void wake();
  void openRequestedLinks();

  toolkit::Platform& platform_;
};

// The game screen component: creating it creates its state.
class Painter {
 public:
  static std::unique_ptr<GameBoardState> createState(toolkit::Platform& platform) {
    return std::make_unique<GameBoardState>(platform);
  }
};

// The application root: its only page is the game screen.
class MyApp {
 public:
  void run(toolkit::Platform& platform) { platform.show(Painter::createState(platform)); }
};

namespace app {
// Starts the application with MyApp as its root.
int main(toolkit::Platform& platform);
}  // namespace app
