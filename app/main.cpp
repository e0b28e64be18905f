/*
 * Runs the game screen: platform events become calls on the controller, and paint draws the
 * controller's state. start wires up the clock, the answer callback, the kept game and the images,
 * in that order. From then on tick steps the controller and asks for redraws, and it stops the
 * clock once the game is quiet. Code that changes the game outside a tick therefore has to call
 * wake or ask for a redraw itself. Web pages are requested by flags on the controller, which
 * openRequestedLinks clears and acts on.
 */
#include "app/main.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "app/key_commands.h"
#include "app/painter.h"
#include "app/pgn_games.h"
#include "app/rules/pgn_writer.h"
#include "toolkit/percent_encoding.h"
#include "app/view_game_address.h"

namespace {

// Quiet slate behind the board and the buttons.
constexpr toolkit::Color kBackground = 0xFF2F3B40;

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

// A null controller is replaced by a default one, so game is set from here on. The platform is
// held by reference and has to outlive the screen.
GameBoardState::GameBoardState(toolkit::Platform& platform, std::unique_ptr<PainterHelper> controller,
                               CommandLine options)
    : UrlLauncherMixin(platform.urlLauncher(), platform.console()),
      game(controller ? std::move(controller) : std::make_unique<PainterHelper>()),
      platform_(platform),
      options_(std::move(options)),
      keeper_(platform.userFiles(), platform.console()) {}

void GameBoardState::start() {
  animation = platform_.createFrameClock(std::chrono::seconds(1));
  // forward runs the clock through its first second; the listener below then switches it to
  // repeating, and it goes on until tick stops it.
  toolkit::FrameClock* clock = animation.get();
  animation->addStatusListener([clock](toolkit::ClockStatus status) {
    if (status == toolkit::ClockStatus::completed) clock->repeat();
  });
  animation->addListener([this] { tick(); });
  animation->forward();
  // An engine's answer comes on its search thread; the tick that plays it
  // runs on the UI thread, whose clock may rest meanwhile.
  game->setAnswerListener([this] { platform_.post([this] { wake(); }); });
  for (const std::string& unknown : options_.unknown) platform_.console().print("Ignored the argument " + unknown);
  if (!options_.newGame) keeper_.resume(*game);
  // Set after resume, so that putting the kept game back on the board cannot start a write of the
  // same game. The command line's file is opened after this line, with keeping already in force.
  game->gameChanged = [this] { keeper_.keep(*game); };
  if (!options_.pgnFile.empty()) openPgnFile(options_.pgnFile);
  for (const ImageFile& entry : kImageFiles) {
    // Copied into the callback, which may run after the loop has moved on. Until an image arrives
    // its slot stays without a picture, and each arrival asks for a redraw.
    const auto slot = static_cast<std::size_t>(entry.slot);
    ldImg(std::string("assets/images/") + entry.file, [this, slot](toolkit::ImagePtr image) {
      game->images[slot] = std::move(image);
      platform_.requestRedraw();
    });
  }
}

// The search is stopped before the clock goes. wake tests animation for null, so an answer that
// was already posted finds no clock to start.
void GameBoardState::dispose() {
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
  // Asked after gameloop, so that the clock rests on the state this tick leaves behind and not on
  // the one it found.
  if (game->quiet()) animation->stop();
}

void GameBoardState::wake() {
  if (animation) animation->repeat();
}

void GameBoardState::paint(toolkit::Canvas& canvas, toolkit::Size size) {
  canvas.fillRect(toolkit::Rect::fromLTWH(0, 0, size.width, size.height), kBackground);
  myPainter(*game).paint(canvas, size);
}

void GameBoardState::tapDown(toolkit::Point position) { myTap(position); }

void GameBoardState::myTap(toolkit::Point position) {
  game->verifyTap(position.x, position.y);
  wake();
}

// The press has already reached the controller through tapDown; the completed tap only opens the
// pages whose flags are set by now.
void GameBoardState::tap(toolkit::Point) { openRequestedLinks(); }

void GameBoardState::pointerMove(toolkit::Point position, bool pressed) {
  if (!pressed || game->dragSquare < 0) return;
  game->dragTo(position.x, position.y);
  platform_.requestRedraw();
}

void GameBoardState::pointerUp(toolkit::Point position) {
  if (game->dragSquare < 0) return;
  game->drop(position.x, position.y);
  platform_.requestRedraw();
  // A drop can leave something to play out, which takes ticks. pointerMove only shifts the
  // picture, so a redraw is enough there.
  wake();
}

void GameBoardState::scroll(toolkit::Point position, double lines) {
  if (!game->scrollMoveList(position, lines)) return;
  platform_.requestRedraw();
}

void GameBoardState::openRequestedLinks() {
  auto openAbout = [this] {
    if (!game->aboutClick) return;
    game->aboutClick = false;
    launchURL(aboutAddress());
  };
  // Each flag is cleared before its launch, so one request opens one page. With both set, the game
  // view goes first and openAbout is handed to launchURL as its callback instead of being called
  // here.
  if (game->pgnViewClick) {
    game->pgnViewClick = false;
    launchURL(ViewGameAddress(viewGameAddress(), game->get_MoveslistUcis(), game->humanWhite, game->activeEngine),
              openAbout);
    return;
  }
  openAbout();
}

void GameBoardState::say(const std::string& text) {
  game->notice = text;
  // This alone draws nothing while the clock rests; the notice appears when a tick sees the need,
  // so callers that may find the clock resting wake it afterwards.
  game->needPaint = true;
  if (!text.empty()) platform_.console().print("Notice: " + text);
}

void GameBoardState::keyDown(const toolkit::KeyPress& key) {
  // While the chooser waits, Escape and Enter take the queen; the shortcuts
  // still act, as the buttons do.
  if (game->promotionPending() && !key.ctrl && !key.alt &&
      (key.key == toolkit::Key::escape || key.key == toolkit::Key::enter)) {
    game->choosePromotion('q');
    wake();
    return;
  }
  switch (CommandFor(key)) {
    case KeyCommand::none:
      return;
    case KeyCommand::newGame:
      game->pressButton(0);
      break;
    case KeyCommand::takeBack:
      game->pressButton(1);
      break;
    case KeyCommand::engine1:
    case KeyCommand::engine2:
    case KeyCommand::engine3:
      // The engine buttons are 2 to 4, so engine3 gives 2 + 2 = 4. This counts on engine1, engine2
      // and engine3 standing next to each other in KeyCommand.
      game->pressButton(2 + static_cast<int>(CommandFor(key)) - static_cast<int>(KeyCommand::engine1));
      break;
    case KeyCommand::levelDown:
      game->stepLevel(-1);
      break;
    case KeyCommand::levelUp:
      game->stepLevel(1);
      break;
    case KeyCommand::viewGame:
      game->pressButton(5);
      // No tap follows a key press, so the request is carried out right away.
      openRequestedLinks();
      break;
    case KeyCommand::about:
      game->pressButton(6);
      openRequestedLinks();
      break;
    case KeyCommand::save:
      saveGame();
      break;
    case KeyCommand::open:
      openGame();
      break;
    case KeyCommand::quit:
      platform_.quit();
      return;
    case KeyCommand::cursorLeft:
      moveCursor(-1, 0);
      break;
    case KeyCommand::cursorRight:
      moveCursor(1, 0);
      break;
    case KeyCommand::cursorUp:
      moveCursor(0, 1);
      break;
    case KeyCommand::cursorDown:
      moveCursor(0, -1);
      break;
    case KeyCommand::act:
      actAtCursor();
      break;
    case KeyCommand::enter:
      if (game->typedMove.empty()) {
        actAtCursor();
      } else {
        playTypedMove();
      }
      break;
    case KeyCommand::clear:
      game->typedMove.clear();
      game->notice.clear();
      break;
    case KeyCommand::erase:
      if (game->typedMove.empty()) {
        game->pressButton(1);
      } else {
        game->typedMove.pop_back();
      }
      break;
  }
  game->needPaint = true;
  wake();
}

void GameBoardState::textInput(std::string_view text) {
  // While the chooser waits, Q R B N choose its piece.
  if (game->promotionPending()) {
    for (char c : text) {
      // Setting bit 0x20 makes an ASCII capital small, 'Q' (0x51) becoming 'q' (0x71), so either
      // case works. The first fitting letter decides and the rest of the text is dropped.
      const char piece = static_cast<char>(c | 0x20);
      if (piece == 'q' || piece == 'r' || piece == 'b' || piece == 'n') {
        game->choosePromotion(piece);
        wake();
        return;
      }
    }
    return;
  }
  // A move is a few plain characters; Space is a key of its own.
  constexpr std::size_t kLongestMove = 12;
  const bool starting = game->typedMove.empty();
  for (char c : text) {
    // Keeps printable ASCII without the space. The bytes of other UTF-8 characters fail one of the
    // two tests whether char is signed or not.
    if (c <= ' ' || c > '~') continue;
    if (game->typedMove.size() < kLongestMove) game->typedMove += c;
  }
  if (starting && !game->typedMove.empty()) game->notice.clear();
  game->needPaint = true;
  wake();
}

void GameBoardState::playTypedMove() {
  // A copy, so the text stays whole whatever playTyped does to the field. After a refusal the
  // field is left filled, and the player can correct the move.
  const std::string typed = game->typedMove;
  if (std::string refused = game->playTyped(typed); !refused.empty()) {
    say(refused);
    return;
  }
  game->typedMove.clear();
  game->notice.clear();
}

// The cursor moves as the arrows point on the screen, where the board may
// be turned; the first arrow only shows it, on the human's king's pawn.
void GameBoardState::moveCursor(int right, int up) {
  using i64 = PainterHelper::i64;
  if (game->cursorSq < 0) {
    game->cursorSq = game->humanWhite ? 12 : 52;
    return;
  }
  // On a turned board the right arrow leads to a lower file: from 52 it gives file 4 - 1 = 3 on
  // rank 6, which is square 51.
  if (!game->humanWhite) {
    right = -right;
    up = -up;
  }
  // File and rank are clamped apart, so the cursor stops at an edge; adding 1 to square 7 would
  // carry it to the far side of the next rank.
  const i64 file = std::clamp<i64>(game->cursorSq % 8 + right, 0, 7);
  const i64 rank = std::clamp<i64>(game->cursorSq / 8 + up, 0, 7);
  game->cursorSq = file + 8 * rank;
}

void GameBoardState::actAtCursor() {
  // With no cursor yet, this call only makes it appear and taps nothing.
  if (game->cursorSq < 0) {
    moveCursor(0, 0);
    return;
  }
  const auto& rect = game->sqDatas[static_cast<std::size_t>(game->cursorSq)].rect;
  // The rect is where the square was drawn, so a turned board needs no extra care here. Without a
  // rect there is nothing to tap.
  if (rect) game->verifyTap((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
}

void GameBoardState::saveGame() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // localtime can return null, and the date is then written with PGN's question marks. tm_year
  // counts from 1900 and tm_mon from 0, hence the additions.
  const std::string date =
      local == nullptr ? "????.??.??" : rules::PgnDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
  platform_.userFiles().savePgn(GamePgn(*game, date), [this](const toolkit::SavedFile& saved) {
    say(saved.ok() ? "Saved to " + saved.path : "The game could not be saved: " + saved.error);
    // The result may come long after the key press, when the clock has gone to rest.
    wake();
  });
}

void GameBoardState::openGame() {
  platform_.userFiles().openPgn([this](const toolkit::FileText& file) {
    say(OpenPgnGame(*game, file));
    wake();
  });
}

void GameBoardState::openPgnFile(const std::string& path) {
  say(OpenPgnGame(*game, platform_.userFiles().readPgn(path)));
}

void GameBoardState::ldImg(const std::string& path, std::function<void(toolkit::ImagePtr)> done) {
  platform_.assets().loadImage(path, std::move(done));
}

std::string GameBoardState::viewGameAddress() const {
  const std::string configured = BRELO_VIEW_GAME_URL;
  // The local page gets "?m=" added here, while a configured address is passed on as it stands and
  // must bring its own query start.
  return configured.empty() ? platform_.assets().fileUrl("assets/web/view.html") + "?m=" : configured;
}

std::string GameBoardState::aboutAddress() const {
  const std::string configured = BRELO_ABOUT_URL;
  return configured.empty() ? platform_.assets().fileUrl("assets/web/about.html") : configured;
}

namespace app {

int main(toolkit::Platform& platform, int argc, const char* const* argv) {
  MyApp().run(platform, ReadCommandLine(argc, argv));
  return 0;
}

}  // namespace app
