/*
 * Turns a command into calls on the game behind `game_`; the only state held here is the queue of
 * commands pressed too early. run checks the command's rule and then acts, queues or refuses, and
 * actWaiting later empties the queue through the same act. act itself checks no rule, so a caller
 * that goes to it directly must have passed the rule first.
 */
#include "app/controller_commands.h"

#include <cstdint>

#include "app/painter_helper.h"

bool ControllerCommands::run(Command which) {
  const CommandRule& rule = RuleOf(which);
  if (rule.owner != CommandOwner::controller || which == Command::none) return false;
  // Comes before the busy check, so even a command that is then kept or refused breaks the two
  // presses of Resign.
  if (which != Command::resign) game_.endings.forgetResign();
  if (rule.waitsForStill && game_.busy()) {
    if (!rule.keptWhileBusy) return false;
    waiting_.push_back(which);
    return true;
  }
  act(which);
  return true;
}

bool ControllerCommands::actWaiting() {
  if (waiting_.empty()) return false;
  // Moved to a local list and cleared before acting, so a command queued while these run waits for
  // the next call instead of changing the list being walked.
  const std::vector<Command> due = std::move(waiting_);
  waiting_.clear();
  for (Command which : due) act(which);
  game_.needPaint = true;
  return true;
}

void ControllerCommands::act(Command which) {
  switch (which) {
    case Command::newGame:
      game_.NewGame();
      break;
    case Command::takeBack:
      game_.TakeBack();
      break;
    case Command::engine1:
    case Command::engine2:
    case Command::engine3:
      // Counts from engine1, so engine3 gives 1 + 2 = 3; the three enumerators must stay
      // consecutive and in this order.
      game_.levels.selectEngine(1 + static_cast<std::int64_t>(which) - static_cast<std::int64_t>(Command::engine1));
      break;
    case Command::levelDown:
      game_.levels.step(-1);
      break;
    case Command::levelUp:
      game_.levels.step(1);
      break;
    case Command::viewGame:
      game_.pgnViewClick = true;
      break;
    case Command::about:
      game_.aboutClick = true;
      break;
    case Command::resign:
      game_.endings.resign();
      break;
    case Command::draw:
      game_.endings.draw();
      break;
    case Command::turnBoard:
      game_.board.turned = !game_.board.turned;
      game_.needPaint = true;
      break;
    case Command::nextClock:
      game_.clocks.chooseNext();
      break;
    case Command::twoPlayers:
      // A second press leaves two-player mode by selecting the level the game still holds.
      if (game_.chessGame.twoPlayers)
        game_.levels.select(game_.chessGame.level);
      else
        game_.playTwoPlayers();
      break;
    case Command::viewBack:
      game_.browser.step(-1);
      break;
    case Command::viewForward:
      game_.browser.step(1);
      break;
    case Command::viewBackMove:
      game_.browser.step(-2);
      break;
    case Command::viewForwardMove:
      game_.browser.step(2);
      break;
    case Command::viewStart:
      if (game_.chessGame.record().Plies() > 0) game_.browser.toStart();
      break;
    case Command::viewLive:
      game_.browser.toLive();
      break;
    case Command::playOnHere:
      game_.playOnFromHere();
      break;
    case Command::turnEachMove:
      game_.chessGame.turnEachMove = !game_.chessGame.turnEachMove;
      game_.notice.show(game_.chessGame.turnEachMove ? "Between two players the board turns after each move"
                                                     : "Between two players White stays at the bottom",
                        Notice::Tone::information);
      game_.needPaint = true;
      game_.notifyChanged();
      break;
    default:
      break;
  }
}
