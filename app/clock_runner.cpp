/*
 * Drives the game's clock from the frame loop and passes the outcome on to the rest of the game.
 * The chosen control is kept apart from the clock's own, so choosing one in mid-game leaves the
 * running clocks alone. Untimed games leave run and moveMade at once.
 */
#include "app/clock_runner.h"

#include <algorithm>
#include <string>

#include "app/painter_helper.h"

void ClockRunner::choose(const TimeControl& control) {
  PainterHelper& g = game_;
  chosen_ = control;
  const bool now = g.chessGame.record().Plies() == 0 && !g.gameOver();
  if (now) g.chessGame.clock.Reset(control);
  const std::string what = control.Timed() ? "on a clock of " + control.Text() : "untimed";
  g.notice.show((now ? "This game is played " : "The next new game is played ") + what, Notice::Tone::information);
  g.needPaint = true;
}

void ClockRunner::chooseNext() {
  const auto& presets = PresetTimeControls();
  const auto at = std::find(presets.begin(), presets.end(), chosen_);
  // A chosen control that is not among the presets also leads to the first one.
  choose(at == presets.end() || at + 1 == presets.end() ? presets[0] : *(at + 1));
}

void ClockRunner::moveMade() {
  ChessClock& clock = game_.chessGame.clock;
  if (clock.control().Timed()) turnClock_.moveMade(clock, game_.clockNow());
}

bool ClockRunner::run() {
  PainterHelper& g = game_;
  ChessClock& clock = g.chessGame.clock;
  if (!clock.control().Timed()) return false;
  const int side = g.chessGame.record().Current().WhiteToMove() ? 0 : 1;
  const TurnClock::Step step = turnClock_.tick(clock, side, !g.moveInput.humanPlays(side), g.clockNow());
  if (step.repaint) g.needPaint = true;
  // A fallen flag returns before the hurry below, so an engine is not hurried in a game that has
  // just ended.
  if (step.flagFell) {
    g.endings.flagFell(side);
    return true;
  }
  if (EngineAdapter* adapter = g.activeAdapter(); step.hurry && adapter != nullptr) adapter->Hurry();
  return false;
}
