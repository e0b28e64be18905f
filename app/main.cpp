/*
 * Joins the toolkit's events to the game: taps, keys, frame ticks and finished background work
 * arrive here, change the PainterHelper, and are painted from it. Results from the review, the
 * hint search and the engines are posted through the platform first, so that they touch the game
 * on the UI thread. The frame clock stops whenever the game is quiet, so code that changes
 * something outside a tick has to call wake(). The keeper writes the game through the change
 * listener set in start(), and is called directly where a hint or a review adds to the game
 * without that listener.
 */
#include "app/main.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "app/key_commands.h"
#include "app/painter.h"
#include "app/panel_layout.h"
#include "app/pgn_games.h"
#include "app/review/move_judgement.h"
#include "app/review/review_summary.h"
#include "app/position_start.h"
#include "app/rules/pgn_writer.h"
#include "app/rules/san.h"
#include "toolkit/percent_encoding.h"
#include "app/view_game_address.h"

namespace {

// Quiet slate behind the board and the buttons.
constexpr toolkit::Color kBackground = 0xFF2F3B40;

// The table below has exactly imageSlotCount places. One entry too many does not compile, but one
// too few does: the last place would then hold a null file name and slot 0, the white king's.
struct ImageFile {
  const char* file;
  ImageSlot slot;
};

// Load order; each file fills its controller slot.
constexpr std::array<ImageFile, imageSlotCount> kImageFiles = {{
    {"wking.png", ImageSlot(0)},
    {"wqueen.png", ImageSlot(1)},
    {"wrook.png", ImageSlot(2)},
    {"wbishop.png", ImageSlot(3)},
    {"wknight.png", ImageSlot(4)},
    {"wpawn.png", ImageSlot(5)},
    {"bking.png", ImageSlot(6)},
    {"bqueen.png", ImageSlot(7)},
    {"brook.png", ImageSlot(8)},
    {"bbishop.png", ImageSlot(9)},
    {"bknight.png", ImageSlot(10)},
    {"bpawn.png", ImageSlot(11)},
    {"expl1.png", imgExpl1},
    {"expl2.png", imgExpl2},
    {"expl3.png", imgExpl3},
    {"expl4.png", imgExpl4},
    {"red-off-16.png", imgLampOff},
    {"red-on-16.png", imgLampOn},
    {"newgame.png", imgNewGame},
    {"takeback.png", imgTakeBack},
    {"pgnview.png", imgPgnView},
    {"about.png", imgAbout},
    {"zaz.png", imgZaz},
    {"tarvo.png", imgTarvo},
    {"gorvel.png", imgGorvel},
    {"yourmove.png", imgYourMove},
    {"thinking.png", imgThinking},
    {"stalemate.png", imgStaleMate},
    {"check.png", imgCheck},
    {"checkmate_10.png", imgCheckMate10},
    {"checkmate_01.png", imgCheckMate01},
    {"repeating.png", imgRepeating},
}};

}  // namespace

// Uses the given controller, or makes one when it is null. The callbacks capture `this`, so the
// object must stay where it is while they can still run. They read platform_ when called, not
// while the members are being built, so none of them may be called during construction.
GameBoardState::GameBoardState(toolkit::Platform& platform, std::unique_ptr<PainterHelper> controller,
                               CommandLine options)
    : UrlLauncherMixin(platform.urlLauncher(), platform.console()),
      game(controller ? std::move(controller) : std::make_unique<PainterHelper>()),
      // Each position's finding comes on the review's thread.
      review([this] { platform_.post([this] { collectReview(); }); }),
      hint([this] { platform_.post([this] { takeHint(); }); }),
      platform_(platform),
      options_(std::move(options)),
      keeper_(platform.userFiles(), platform.console(), [this](const std::string& text, bool warning) {
        // The keeper has said it on the console.
        show(text, warning ? Notice::Tone::warning : Notice::Tone::information);
        // A failed write can be reported while the clock rests; the wake gets the notice handled
        // without waiting for the next input.
        wake();
      }) {}

// The order counts. The clock comes first, because the keeper's messages wake it. The kept game is
// resumed before the change listener is set, so resuming does not write it straight back. The
// options that alter the game come after the listener, so that their changes can reach the keeper.
void GameBoardState::start() {
  animation = platform_.createFrameClock(std::chrono::seconds(1));
  // The clock runs for one second and is started again at each completion, so ticks go on until
  // stop(). The listener belongs to the clock itself, which is why a plain pointer to it is
  // enough.
  toolkit::FrameClock* clock = animation.get();
  animation->addStatusListener([clock](toolkit::ClockStatus status) {
    if (status == toolkit::ClockStatus::completed) clock->repeat();
  });
  animation->addListener([this] { tick(); });
  animation->forward();
  // An engine's answer comes on its search thread; the tick that plays it
  // runs on the UI thread, whose clock may rest meanwhile.
  game->setAnswerListener([this] { platform_.post([this] { wake(); }); });
  // The engines' diagnostics are for a bug report, not for the player.
  if (options_.verbose) {
    // Capturing this reference by reference binds the platform's console itself, not the local
    // name, so the listener may be called after this block has ended.
    toolkit::Console& console = platform_.console();
    game->setDiagnostics([&console](const std::string& line) { console.print(line); });
  }
  for (const std::string& unknown : options_.unknown) platform_.console().print("Ignored the argument " + unknown);
  // The pieces load beside the replay of a kept game: the board waits for
  // both.
  for (const ImageFile& entry : kImageFiles) {
    // Captured by value below, since an image may arrive after the loop has moved on to other
    // entries.
    const auto slot = static_cast<std::size_t>(entry.slot);
    ldImg(std::string("assets/images/") + entry.file, [this, slot](toolkit::ImagePtr image) {
      game->images[slot] = std::move(image);
      platform_.requestRedraw();
    });
  }
  if (!keeper_.keeps()) say("Games are not kept in this session: there is no folder for the game's state");
  // Said at once, even for a new game: a second window's game is not kept.
  keeper_.hold();
  // With the new game option the kept game is not read, but the hold is taken all the same: the
  // first change that is kept replaces it.
  if (!options_.newGame) keeper_.resume(*game);
  game->onGameChanged([this] {
    // A review of another game stops here.
    review.Collect(game->chessGame);
    // Read after Collect(), which may just have stopped the review; read before it, the progress
    // would still show the review as running.
    game->reviewProgress = {review.running(), review.done(), review.total()};
    keeper_.keep(*game);
  });
  review.finished = [this] { sayReviewSummary(); };
  // A file that fails to open leaves `opened` false, and then the review option below does
  // nothing: it would go over a game the user did not name. Without a file the review takes
  // whatever game is on the board.
  const bool opened = !options_.pgnFile.empty() && openPgnFile(options_.pgnFile);
  if (options_.twoPlayers) game->playTwoPlayers();
  if (!options_.fen.empty()) say(StartFromFen(*game, options_.fen));
  if (options_.review && (opened || options_.pgnFile.empty())) startReview();
  if (!options_.clock.empty()) {
    if (const std::optional<TimeControl> control = TimeControl::Read(options_.clock)) {
      game->clocks.choose(*control);
    } else {
      say("--clock " + options_.clock + " is no clock: give minutes+seconds such as 5+3, or none");
    }
  }
}

// The background work is stopped before the clock goes. A wake() that was posted earlier and runs
// after the reset finds no clock and does nothing.
void GameBoardState::dispose() {
  review.Stop();
  hint.Stop();
  game->stopThinking();
  if (animation) animation->stop();
  animation.reset();
}

// A quiet game (nothing moves, nothing thinks, the human to move) lets the
// clock rest, so that an idle window draws no frames; a tap or an engine's
// answer wakes it. While anything moves it ticks every frame as before.
void GameBoardState::tick() {
  if (game->shouldRepaint()) platform_.requestRedraw();
  game->gameloop();
  // After the game step, whose outcome it judges, and before the clock may stop: once it rests, no
  // further tick would come to say it.
  sayRest();
  if (game->quiet()) animation->stop();
}

// Prints one console line each time the game comes to rest, either for the human's move or because
// it is over. saidRest_ remembers the last rest said, so that further ticks in the same rest stay
// silent.
void GameBoardState::sayRest() {
  // The rest itself, not the paint: a selection or typed text leaves it as
  // it was, so each rest is said once.
  Rest rest = Rest::moving;
  // Counters still running on an engine's button or lamp count as movement too, so the line waits
  // until they have run out. An engine without an adapter is passed over.
  bool countdown = game->busy();
  for (PainterHelper::i64 engine = 1; engine <= 3; ++engine) {
    const EngineAdapter* adapter = game->adapterOf(engine);
    countdown = countdown || (adapter != nullptr && (adapter->pickCnt > 0 || adapter->thinkCnt > 0));
  }
  if (!countdown && game->gameOver())
    rest = Rest::over;
  else if (!countdown && !game->isThinking && game->isYourMove && game->moveInput.humanToMove())
    rest = Rest::yourMove;
  // Movement forgets what was said. After "Your move", the player's move and the reply set it back
  // to moving, and the next "Your move" is printed although it is the same rest as before.
  if (rest == Rest::moving) saidRest_ = rest;
  // Said when the clock comes to rest, so that the engine step has seen it.
  if (rest == saidRest_ || !game->quiet()) return;
  saidRest_ = rest;
  if (rest == Rest::yourMove) {
    platform_.console().print("Your move");
    return;
  }
  const std::string words = game->chessGame.Words();
  platform_.console().print(words.empty() ? "Game over" : "Game over (" + words + ")");
}

// Restarts the clock after a change made outside a tick. Before start() and after dispose() there
// is no clock, and the call does nothing.
void GameBoardState::wake() {
  if (animation) animation->repeat();
}

void GameBoardState::paint(toolkit::Canvas& canvas, toolkit::Size size) {
  canvas.fillRect(toolkit::Rect::fromLTWH(0, 0, size.width, size.height), kBackground);
  // The painter is a temporary made for each paint, so anything that must last from one frame to
  // the next belongs in the game.
  myPainter(*game).paint(canvas, size);
}

toolkit::Size GameBoardState::minimumSize() const {
  // Asked at every paint; the layout does not change.
  static const toolkit::Size kMinimum = MinimumWindowSize();
  return kMinimum;
}

// The press already acts on the board, which lets a drag begin with it. Links wait for tap(),
// which opens what the press has asked for.
void GameBoardState::tapDown(toolkit::Point position) { myTap(position); }

void GameBoardState::myTap(toolkit::Point position) {
  game->verifyTap(position.x, position.y);
  // The controller can only ask for a review, since the runner lives here. The flag is cleared
  // before acting, so one press toggles once.
  if (game->reviewClick) {
    game->reviewClick = false;
    toggleReview();
  }
  wake();
}

void GameBoardState::tap(toolkit::Point) { openRequestedLinks(); }

// A negative drag square means that no piece is being dragged. Dragging asks for its redraws
// itself and leaves the clock alone; pointerUp() wakes it, because a drop may play a move that
// needs an answer.
void GameBoardState::pointerMove(toolkit::Point position, bool pressed) {
  if (!pressed || game->board.dragSquare() < 0) return;
  game->moveInput.dragTo(position);
  platform_.requestRedraw();
}

void GameBoardState::pointerUp(toolkit::Point position) {
  if (game->board.dragSquare() < 0) return;
  game->moveInput.drop(position);
  platform_.requestRedraw();
  wake();
}

void GameBoardState::scroll(toolkit::Point position, double lines) {
  if (!game->scrollMoveList(position, lines)) return;
  platform_.requestRedraw();
}

// Each flag is cleared before its launch, so one request opens one page. When the game view is
// asked for, the about page is not opened here but handed to launchURL() as a callback; that
// callback captures only `this` and can outlive this call.
void GameBoardState::openRequestedLinks() {
  auto openAbout = [this] {
    if (!game->aboutClick) return;
    game->aboutClick = false;
    launchURL(aboutAddress());
  };
  if (game->pgnViewClick) {
    game->pgnViewClick = false;
    const ChessGame& played = game->chessGame;
    launchURL(
        ViewGameAddress(viewGameAddress(), game->get_MoveslistUcis(), game->humanWhite, game->activeEngine,
                        played.StartFen(), {played.twoPlayers, played.whiteName, played.blackName}, ViewEnd(played)),
        openAbout);
    return;
  }
  openAbout();
}

void GameBoardState::launchFailed(const std::string& address) {
  show("The page could not be opened: no web browser took it. Install one, or open " + address + " in yours",
       Notice::Tone::warning);
  wake();
}

// Passes on the text and the tone alone; whatever else the Notice holds is dropped.
void GameBoardState::say(const Notice& notice) { say(notice.text, notice.tone); }

void GameBoardState::show(const std::string& text, Notice::Tone tone) {
  game->notice.show(text, tone);
  game->needPaint = true;
}

// Does what show() does and repeats the text on the console. Use show() for what the console has
// already said or need not hear. An empty text still reaches the notice but prints nothing.
void GameBoardState::say(const std::string& text, Notice::Tone tone) {
  game->notice.show(text, tone);
  game->needPaint = true;
  if (!text.empty()) platform_.console().print("Notice: " + text);
}

// The promotion test has to come before CommandFor(), which would turn Enter and Escape into the
// commands for playing and clearing typed text.
void GameBoardState::keyDown(const toolkit::KeyPress& key) {
  // While the chooser waits, Escape and Enter take the queen; the shortcuts
  // still act, as the buttons do.
  if (game->board.promotionPending() && !key.ctrl && !key.alt &&
      (key.key == toolkit::Key::escape || key.key == toolkit::Key::enter)) {
    game->moveInput.choosePromotion('q');
    wake();
    return;
  }
  const Command command = CommandFor(key);
  if (command == Command::none) return;
  // Returns before the repaint and the wake, which a closing window does not need.
  if (command == Command::quit) {
    platform_.quit();
    return;
  }
  run(command);
  game->needPaint = true;
  wake();
}

// Sends a command to the one owner its rule names. runOnBoard() calls back into this for keys with
// a double meaning, so that the command they turn into finds its own owner.
void GameBoardState::run(Command command) {
  switch (RuleOf(command).owner) {
    case CommandOwner::controller:
      // The links open at once: a key has no tap to complete.
      if (game->command(command)) openRequestedLinks();
      return;
    case CommandOwner::screen:
      runOwn(command);
      return;
    case CommandOwner::board:
      runOnBoard(command);
      return;
  }
}

void GameBoardState::runOwn(Command command) {
  switch (command) {
    case Command::save:
      saveGame();
      break;
    case Command::open:
      openGame();
      break;
    case Command::quit:
      platform_.quit();
      break;
    case Command::playTyped:
      playTypedMove();
      break;
    case Command::copyGame:
      copyToClipboard(GamePgn(*game, today()), "The game is on the clipboard as PGN");
      break;
    case Command::copyPosition:
      // Takes the position being viewed, not the latest one: browsing at ply 10 of a game of 40
      // copies the position at ply 10, while copyGame writes the whole game.
      copyToClipboard(game->chessGame.record().PositionAt(game->browser.ply()).Fen(),
                      "The position is on the clipboard as FEN");
      break;
    case Command::paste:
      pasteFromClipboard();
      break;
    case Command::review:
      toggleReview();
      break;
    case Command::hint:
      askHint();
      break;
    default:
      break;
  }
}

void GameBoardState::runOnBoard(Command command) {
  BoardInteraction& board = game->board;
  switch (command) {
    case Command::cursorLeft:
      board.moveCursor(-1, 0, game->seatWhite());
      break;
    case Command::cursorRight:
      board.moveCursor(1, 0, game->seatWhite());
      break;
    case Command::cursorUp:
      board.moveCursor(0, 1, game->seatWhite());
      break;
    case Command::cursorDown:
      board.moveCursor(0, -1, game->seatWhite());
      break;
    case Command::act:
      // A space that typeSpace() takes belongs to the typed text, as in "clock 7+2"; otherwise the
      // key acts at the cursor's square.
      if (!board.typeSpace()) game->moveInput.actAtCursor();
      break;
    case Command::enter:
      run(board.typedMove.empty() ? Command::act : Command::playTyped);
      break;
    case Command::clear:
      board.typedMove.clear();
      game->notice.clear();
      break;
    case Command::erase:
      // Backspace first shortens the typed text and takes a move back only when none is left. The
      // test is also needed because pop_back() on an empty string is undefined.
      if (board.typedMove.empty()) {
        run(Command::takeBack);
      } else {
        board.typedMove.pop_back();
      }
      break;
    default:
      break;
  }
}

void GameBoardState::textInput(std::string_view text) {
  // While the chooser waits, Q R B N choose its piece.
  if (game->board.promotionPending()) {
    for (char c : text) {
      // Setting bit 0x20 folds capitals to lower case: 'Q' is 0x51 and becomes 0x71, 'q'. The
      // first letter that fits decides; other text is dropped while the chooser waits and never
      // reaches the typed move.
      const char piece = static_cast<char>(c | 0x20);
      if (piece == 'q' || piece == 'r' || piece == 'b' || piece == 'n') {
        game->moveInput.choosePromotion(piece);
        wake();
        return;
      }
    }
    return;
  }
  if (game->board.type(text)) game->notice.clear();
  game->needPaint = true;
  wake();
}

// Tries the words clock, name and fen before reading the text as a move. rfind(word, 0) == 0 asks
// whether the text begins with the word. Refused input stays typed, so that the player can correct
// it.
void GameBoardState::playTypedMove() {
  const std::string typed = game->board.typedMove;
  // "clock 7+2" chooses a time control, as the panel's clock control does.
  if (typed.rfind("clock", 0) == 0) {
    // The argument is a set of characters, not a word: in "clock 7+2" the first one outside it is
    // the 7 at index 6, leaving "7+2"; "clock none" leaves "none". For "clock" alone the search
    // gives npos, which min() turns into the length, because substr(npos) would throw.
    const std::size_t rest = std::min(typed.find_first_not_of("clock "), typed.size());
    const std::optional<TimeControl> control = TimeControl::Read(std::string_view(typed).substr(rest));
    if (!control) {
      say("Type clock and minutes+seconds, such as clock 7+2, or clock none");
      return;
    }
    game->clocks.choose(*control);
    game->board.typedMove.clear();
    return;
  }
  // "name white Alice" names a player for the PGN and the panel.
  if (typed.rfind("name", 0) == 0) {
    // "name white Alice" passes on "white Alice"; "name" alone passes on an empty text, which
    // nameTyped() answers with the usage.
    nameTyped(typed.substr(std::min(typed.find_first_not_of(' ', 4), typed.size())));
    return;
  }
  // "fen FEN" starts a game from that position, as --fen and a pasted FEN do.
  if (typed.rfind("fen", 0) == 0) {
    const std::string fen = typed.substr(std::min(typed.find_first_not_of(' ', 3), typed.size()));
    if (fen.empty()) {
      say("Type fen and the position, such as fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1");
      return;
    }
    const Notice started = StartFromFen(*game, fen);
    // A refused position stays typed, to be corrected.
    if (started.tone == Notice::Tone::information) game->board.typedMove.clear();
    say(started);
    return;
  }
  // playTyped() returns the reason for a refusal, and an empty text when the move was played.
  if (std::string refused = game->moveInput.playTyped(typed); !refused.empty()) {
    say(refused);
    return;
  }
  game->board.typedMove.clear();
  game->notice.clear();
}

// Splits at the first space: "white Alice " gives the side "white" and the name "Alice", without
// the spaces around it; spaces inside a name stay. With "white" alone the name is empty, which
// removes the player's name. The side has to be in lower case.
void GameBoardState::nameTyped(const std::string& rest) {
  const std::size_t space = std::min(rest.find(' '), rest.size());
  const std::string side = rest.substr(0, space);
  std::string name = rest.substr(std::min(rest.find_first_not_of(' ', space), rest.size()));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (side != "white" && side != "black") {
    say("Type name white or name black and the player's name, such as name white Alice");
    return;
  }
  ChessGame& played = game->chessGame;
  (side == "white" ? played.whiteName : played.blackName) = name;
  game->board.typedMove.clear();
  say(name.empty()      ? "The " + side + " player has no name now"
      : side == "white" ? "White is " + name
                        : "Black is " + name,
      Notice::Tone::information);
  // The name was set directly in the ChessGame, so the controller has to be told; otherwise the
  // change listener would not run and the name would not be kept.
  game->notifyChanged();
}

std::string GameBoardState::today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 mean January 2000. Without a local
  // time the date is written with PGN's question marks for unknown.
  return local == nullptr ? "????.??.??" : rules::PgnDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
}

void GameBoardState::copyToClipboard(std::string text, std::string done) {
  // The answer may come after this function has returned, so the success text is moved into the
  // callback. An empty error means that the copy worked.
  platform_.clipboard().copy(std::move(text), [this, done = std::move(done)](const std::string& error) {
    if (error.empty()) {
      say(done, Notice::Tone::information);
    } else {
      say("Nothing was copied: " + error);
    }
    wake();
  });
}

void GameBoardState::pasteFromClipboard() {
  platform_.clipboard().paste([this](std::optional<std::string> text) {
    say(text ? PasteGame(*game, *text) : Notice{"The clipboard holds no text to paste", Notice::Tone::warning, false});
    wake();
  });
}

void GameBoardState::saveGame() {
  // The PGN is made before savePgn() is entered, so the file holds the game as it stood at the
  // command, even if a move is played before the callback comes.
  platform_.userFiles().savePgn(GamePgn(*game, today()), [this](const toolkit::SavedFile& saved) {
    if (saved.ok()) {
      say("Saved to " + saved.path, Notice::Tone::information);
    } else {
      say("The game could not be saved: " + saved.error);
    }
    wake();
  });
}

void GameBoardState::openGame() {
  platform_.userFiles().openPgn([this](const toolkit::FileText& file) {
    say(OpenPgnGame(*game, file));
    keepReview();
    wake();
  });
}

bool GameBoardState::openPgnFile(const std::string& path) {
  const Notice notice = OpenPgnGame(*game, platform_.userFiles().readPgn(path));
  say(notice);
  keepReview();
  // A notice without text counts as not opened, just as a warning does; start() relies on this to
  // decide on the review.
  return !notice.text.empty() && notice.tone == Notice::Tone::information;
}

void GameBoardState::keepReview() {
  // The game was kept as it was put on the board, before its review.
  if (!game->chessGame.analysis().empty()) keeper_.keep(*game);
}

void GameBoardState::startReview() {
  const std::size_t searches = review.Start(game->chessGame);
  // A game of 40 plies has 41 positions, the start included. Start() returns how many of them it
  // will search; with none to search nothing is printed, but the progress is still refreshed
  // below.
  if (searches > 0)
    platform_.console().print("Reviewing " + std::to_string(searches) + " of " +
                              std::to_string(game->chessGame.record().Plies() + 1) + " positions with Tarvo at depth " +
                              std::to_string(review::ReviewRunner::kDepth));
  collectReview();
}

void GameBoardState::askHint() {
  if (game->gameOver() || !game->moveInput.humanToMove()) {
    say("A hint is for your move");
    return;
  }
  ChessGame& played = game->chessGame;
  // Consent is given for the side to move only, so the other player has to ask on their own move.
  // The request that completes the agreement does not start a search; the player asks once more.
  if (!played.HintsAllowed()) {
    const bool white = played.record().Current().WhiteToMove();
    const std::string side = white ? "White" : "Black", other = white ? "Black" : "White";
    played.AllowHints(white);
    say(played.HintsAllowed()
            ? "Both players turned hints on: Ctrl+H again for one"
            : side + " turned hints on; they come once " + other + " does so too with Ctrl+H on " + other + "'s move",
        Notice::Tone::information);
    return;
  }
  hint.Start(game->chessGame.record());
  show("Tarvo looks for a move", Notice::Tone::information);
}

// Take() is given the record as it stands now, not as it was when the hint was asked for. Without
// a move from it nothing changes, and the notice stays too.
void GameBoardState::takeHint() {
  const rules::Game& record = game->chessGame.record();
  const std::optional<rules::Move> move = hint.Take(record);
  if (!move) return;
  game->hintMove = move;
  // The number of plies ties the hint to this point of the game, so that it can be told from a
  // later one.
  game->hintPlies = record.Plies();
  game->chessGame.NoteHint(*move);
  // Called directly, because nothing here tells the change listener that the hint was noted. The
  // SAN below is read from the current position, as the hinted move has not been played.
  keeper_.keep(*game);
  say("Hint: " + rules::ToSan(record.Current(), *move) +
          " (hints this game: " + std::to_string(game->chessGame.HintCount()) + ")",
      Notice::Tone::information);
  wake();
}

void GameBoardState::toggleReview() {
  if (!review.running()) {
    startReview();
    return;
  }
  // Stopped first, then collected: the findings made so far are kept, and the counts printed
  // afterwards are final.
  review.Stop();
  collectReview();
  platform_.console().print("Review stopped: " + std::to_string(review.done()) + " of " +
                            std::to_string(review.total()) + " positions");
}

// Moves finished findings into the game. The file is written only when Collect() reports
// something, while the progress and the window are refreshed either way, as starting and stopping
// a review also come through here.
void GameBoardState::collectReview() {
  if (review.Collect(game->chessGame)) keeper_.keep(*game);
  game->reviewProgress = {review.running(), review.done(), review.total()};
  game->needPaint = true;
  platform_.requestRedraw();
  wake();
}

// Judges every move from the record and the analysis, then prints one line for each side, on the
// console only.
void GameBoardState::sayReviewSummary() {
  const rules::Game& record = game->chessGame.record();
  const review::ReviewSummary summary =
      review::Summarize(record, review::JudgeMoves(record, game->chessGame.analysis()));
  platform_.console().print("Review: " + review::SummaryLine("White", summary.white));
  platform_.console().print("Review: " + review::SummaryLine("Black", summary.black));
}

void GameBoardState::ldImg(const std::string& path, std::function<void(toolkit::ImagePtr)> done) {
  platform_.assets().loadImage(path, std::move(done));
}

// An address set at build time is used as it is. The page shipped with the assets gets "?m=" at
// its end, to which the moves are added; a configured address gets no such ending here.
std::string GameBoardState::viewGameAddress() const {
  const std::string configured = BRELO_VIEW_GAME_URL;
  return configured.empty() ? platform_.assets().fileUrl("assets/web/view.html") + "?m=" : configured;
}

std::string GameBoardState::aboutAddress() const {
  const std::string configured = BRELO_ABOUT_URL;
  return configured.empty() ? platform_.assets().fileUrl("assets/web/about.html") : configured;
}

namespace app {

// Returns 0 whatever the arguments were; unknown ones are reported in start(). The MyApp object is
// a temporary that is gone once run() returns.
int main(toolkit::Platform& platform, int argc, const char* const* argv) {
  MyApp().run(platform, ReadCommandLine(argc, argv));
  return 0;
}

}  // namespace app
