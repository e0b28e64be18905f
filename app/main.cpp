#include "app/main.h"

#include <array>
#include <chrono>

#include "app/painter.h"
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
    {"wking.png", ImageSlot(0)},    {"wqueen.png", ImageSlot(1)},   {"wrook.png", ImageSlot(2)},
    {"wbishop.png", ImageSlot(3)},  {"wknight.png", ImageSlot(4)},  {"wpawn.png", ImageSlot(5)},
    {"bking.png", ImageSlot(6)},    {"bqueen.png", ImageSlot(7)},   {"brook.png", ImageSlot(8)},
    {"bbishop.png", ImageSlot(9)},  {"bknight.png", ImageSlot(10)}, {"bpawn.png", ImageSlot(11)},
    {"expl1.png", imgExpl1},        {"expl2.png", imgExpl2},        {"expl3.png", imgExpl3},
    {"expl4.png", imgExpl4},        {"red-off-16.png", imgLampOff}, {"red-on-16.png", imgLampOn},
    {"newgame.png", imgNewGame},    {"takeback.png", imgTakeBack},  {"pgnview.png", imgPgnView},
    {"about.png", imgAbout},        {"zaz.png", imgZaz},            {"tarvo.png", imgTarvo},
    {"gorvel.png", imgGorvel},      {"yourmove.png", imgYourMove},  {"thinking.png", imgThinking},
    {"stalemate.png", imgStaleMate}, {"check.png", imgCheck},       {"checkmate_10.png", imgCheckMate10},
    {"checkmate_01.png", imgCheckMate01}, {"repeating.png", imgRepeating},
}};

}  // namespace

GameBoardState::GameBoardState(toolkit::Platform& platform, std::unique_ptr<PainterHelper> controller)
    : UrlLauncherMixin(platform.urlLauncher(), platform.console()),
      game(controller ? std::move(controller) : std::make_unique<PainterHelper>()),
      platform_(platform) {}

void GameBoardState::start() {
  animation = platform_.createFrameClock(std::chrono::seconds(1));
  toolkit::FrameClock* clock = animation.get();
  animation->addStatusListener([clock](toolkit::ClockStatus status) {
    if (status == toolkit::ClockStatus::completed) clock->repeat();
  });
  animation->addListener([this] { tick(); });
  animation->forward();
  // An engine's answer comes on its search thread; the tick that plays it
  // runs on the UI thread, whose clock may rest meanwhile.
  game->setAnswerListener([this] { platform_.post([this] { wake(); }); });
  for (const ImageFile& entry : kImageFiles) {
    const auto slot = static_cast<std::size_t>(entry.slot);
    ldImg(std::string("assets/images/") + entry.file, [this, slot](toolkit::ImagePtr image) {
      game->images[slot] = std::move(image);
      platform_.requestRedraw();
    });
  }
}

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
  if (game->pgnViewClick) {
    game->pgnViewClick = false;
    launchURL(ViewGameAddress(viewGameAddress(), game->get_MoveslistUcis(), game->humanWhite, game->activeEngine),
              openAbout);
    return;
  }
  openAbout();
}

void GameBoardState::ldImg(const std::string& path, std::function<void(toolkit::ImagePtr)> done) {
  platform_.assets().loadImage(path, std::move(done));
}

std::string GameBoardState::viewGameAddress() const {
  const std::string configured = BRELO_VIEW_GAME_URL;
  return configured.empty() ? platform_.assets().fileUrl("assets/web/view.html") + "?m=" : configured;
}

std::string GameBoardState::aboutAddress() const {
  const std::string configured = BRELO_ABOUT_URL;
  return configured.empty() ? platform_.assets().fileUrl("assets/web/about.html") : configured;
}

namespace app {

int main(toolkit::Platform& platform) {
  MyApp().run(platform);
  return 0;
}

}  // namespace app
