/*
 * Answers two lookups from fixed tables: which command a button slot gives, and which rule a
 * command follows. A caller can go from slot to command to rule, so a button and a key that give
 * the same command share one rule. Neither lookup fails: an unlisted command gets the first row's
 * rule, and a slot out of range gives none.
 */
#include "app/command.h"

#include <array>

namespace {

// The fields are command, owner, waitsForStill and keptWhileBusy; rows that leave out the last get
// false. Only the engine and level commands set it, so pressed during an animation they are kept,
// while newGame is refused. The size is written out, so a new command needs both a row and a
// higher count.
constexpr std::array<CommandRule, 38> kRules = {{
    {Command::none, CommandOwner::controller, false},
    {Command::newGame, CommandOwner::controller, true},
    {Command::takeBack, CommandOwner::controller, true},
    {Command::engine1, CommandOwner::controller, true, true},
    {Command::engine2, CommandOwner::controller, true, true},
    {Command::engine3, CommandOwner::controller, true, true},
    {Command::levelDown, CommandOwner::controller, true, true},
    {Command::levelUp, CommandOwner::controller, true, true},
    {Command::viewGame, CommandOwner::controller, true},
    {Command::about, CommandOwner::controller, true},
    {Command::save, CommandOwner::screen, false},
    {Command::open, CommandOwner::screen, false},
    {Command::quit, CommandOwner::screen, false},
    {Command::resign, CommandOwner::controller, true},
    {Command::draw, CommandOwner::controller, true},
    {Command::turnBoard, CommandOwner::controller, false},
    {Command::nextClock, CommandOwner::controller, true},
    {Command::playTyped, CommandOwner::screen, false},
    {Command::twoPlayers, CommandOwner::controller, true},
    {Command::turnEachMove, CommandOwner::controller, false},
    {Command::viewBack, CommandOwner::controller, false},
    {Command::viewForward, CommandOwner::controller, false},
    {Command::viewBackMove, CommandOwner::controller, false},
    {Command::viewForwardMove, CommandOwner::controller, false},
    {Command::viewStart, CommandOwner::controller, false},
    {Command::viewLive, CommandOwner::controller, false},
    {Command::playOnHere, CommandOwner::controller, true},
    {Command::copyGame, CommandOwner::screen, false},
    {Command::copyPosition, CommandOwner::screen, false},
    {Command::paste, CommandOwner::screen, false},
    {Command::cursorLeft, CommandOwner::board, false},
    {Command::cursorRight, CommandOwner::board, false},
    {Command::cursorUp, CommandOwner::board, false},
    {Command::cursorDown, CommandOwner::board, false},
    {Command::act, CommandOwner::board, false},
    {Command::enter, CommandOwner::board, false},
    {Command::clear, CommandOwner::board, false},
    {Command::erase, CommandOwner::board, false},
}};

}  // namespace

// Searches by command, so the rows may stand in any order except the first, which is the fallback.
// The reference points into the constant table and stays valid while the program runs.
const CommandRule& RuleOf(Command command) {
  for (const CommandRule& rule : kRules)
    if (rule.command == command) return rule;
  return kRules[0];
}

// The range is checked before the cast, since a negative slot would turn into a huge index. Slot 4
// gives engine3; -1 and 7 both give none.
Command ButtonCommand(int slot) {
  constexpr std::array<Command, 7> kButtons = {Command::newGame, Command::takeBack, Command::engine1, Command::engine2,
                                               Command::engine3, Command::viewGame, Command::about};
  return slot >= 0 && slot < 7 ? kButtons[static_cast<std::size_t>(slot)] : Command::none;
}
