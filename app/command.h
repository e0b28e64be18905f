// Everything a key or a button asks of the game, in one table: the buttons'
// taps and the keys both give these commands, and the rule of when each one
// acts lives with it.
#pragma once

enum class Command {
  none,
  newGame,
  takeBack,
  engine1,
  engine2,
  engine3,
  levelDown,  // Ctrl+Minus, on the main keys or the keypad, and the panel's "-"
  levelUp,    // Ctrl+Plus, Ctrl+= or the keypad's +, and the panel's "+"
  viewGame,
  about,
  save,
  open,
  quit,
  resign,        // Ctrl+R and the panel's Resign, pressed twice
  draw,          // Ctrl+D and the panel's draw control: claims a draw that can be claimed, else offers one
  turnBoard,     // Ctrl+F and the panel's Turn: the other side at the bottom
  nextClock,     // the panel's clock control: the next preset time control
  playTyped,     // the move typed so far
  twoPlayers,    // Ctrl+P and the panel's players control: two players, or back to the engine
  turnEachMove,  // Ctrl+T: between two players the board turns after each move
  // Browsing the game's moves on the board; the live game goes on.
  viewBack,         // Alt+Left: one half-move back
  viewForward,      // Alt+Right
  viewBackMove,     // PageUp: one move (two half-moves) back
  viewForwardMove,  // PageDown
  viewStart,        // Alt+Home, Home: the starting position
  viewLive,         // Alt+End, End: the live position
  playOnHere,       // Ctrl+Enter and the panel's control: takes back to the viewed position
  copyGame,         // Ctrl+C: the game as PGN
  copyPosition,     // Ctrl+Shift+C: the shown position's FEN
  paste,            // Ctrl+V: a PGN game or a FEN
  // The board's keys.
  cursorLeft,
  cursorRight,
  cursorUp,
  cursorDown,
  act,    // Space: a tap on the cursor's square
  enter,  // plays the typed move, else acts as Space
  clear,  // Escape: drops the typed move
  erase,  // BackSpace: the typed move's last character, else a take back
};

// Who carries a command out.
enum class CommandOwner {
  controller,  // the game's own: its board, engines and links
  screen,      // the screen's: files, the window, the typed move
  board,       // the board's interaction: the cursor and the typed move
};

struct CommandRule {
  Command command;
  CommandOwner owner;
  // Refused while a pause or a move's animation runs (the buttons' rule);
  // the others act at any moment.
  bool waitsForStill;
  // Pressed while it waits, it is kept and acts once the pause or
  // animation ends, instead of being refused.
  bool keptWhileBusy = false;
};

const CommandRule& RuleOf(Command command);

// The command of button slot 0 (New) .. 6 (About); none for any other slot.
Command ButtonCommand(int slot);
