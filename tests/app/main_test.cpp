// The game screen: image loading, the frame clock and the link handler.
#include "app/main.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engines/zaz/zaz_engine.h"
#include "tests/app/fake_adapters.h"
#include "tests/app/fake_platform.h"
#include "toolkit/percent_encoding.h"

namespace {

// The screen here plays against a FakeReferee, so a test says which squares a piece may go to
// (targets) and what the engine answers, with no search running.
class ScreenTest : public ::testing::Test {
 protected:
  // The raw pointers are taken in order: referee before its unique_ptr is moved into the
  // controller, screen and game after show() has taken the screen. None of them owns anything;
  // they are good as long as the platform keeps this screen.
  ScreenTest() {
    auto zaz = std::make_unique<FakeReferee>(log);
    referee = zaz.get();
    auto controller = std::make_unique<PainterHelper>(std::move(zaz), nullptr, nullptr);
    platform.show(std::make_unique<GameBoardState>(platform, std::move(controller)));
    screen = static_cast<GameBoardState*>(platform.screen.get());
    game = screen->game.get();
  }

  // Declared ahead of platform, so it is built first and destroyed last: the referee constructed
  // on it lives inside the platform's screen.
  CallLog log;
  FakeReferee* referee = nullptr;
  FakePlatform platform;
  GameBoardState* screen = nullptr;
  PainterHelper* game = nullptr;
};

// The count covers the whole set, the table a sample of twelve. Completing the sample in reverse
// shows that an image finds its slot by its own request and not by the order of arrival.
TEST_F(ScreenTest, LoadsAll32ImagesIntoTheirSlotsInAnyOrder) {
  struct Expect {
    const char* file;
    ImageSlot slot;
  };
  const Expect table[] = {
      {"wking.png", ImageSlot(0)},
      {"bpawn.png", ImageSlot(11)},
      {"expl3.png", imgExpl3},
      {"red-off-16.png", imgLampOff},
      {"red-on-16.png", imgLampOn},
      {"pgnview.png", imgPgnView},
      {"about.png", imgAbout},
      {"zaz.png", imgZaz},
      {"gorvel.png", imgGorvel},
      {"stalemate.png", imgStaleMate},
      {"checkmate_01.png", imgCheckMate01},
      {"repeating.png", imgRepeating},
  };
  ASSERT_EQ(platform.assetBundle.pending.size(), 32u);
  // rfind with start 0 can match at the first character only, so a result of 0 means the path
  // begins with the folder. The same prefix test is used further down for notices and console
  // lines.
  for (const auto& [path, done] : platform.assetBundle.pending) EXPECT_EQ(path.rfind("assets/images/", 0), 0u) << path;
  // Completed back to front.
  for (auto it = std::rbegin(table); it != std::rend(table); ++it) {
    auto image = std::make_shared<FakeImage>(10, 10, it->file);
    const int redraws = platform.redraws;
    platform.assetBundle.complete(std::string("assets/images/") + it->file, image);
    EXPECT_EQ(game->images[static_cast<std::size_t>(it->slot)], image) << it->file;
    // One redraw for each image that arrives, so a picture shows up without waiting for other
    // input.
    EXPECT_EQ(platform.redraws, redraws + 1);
  }
}

// A null image is how the bundle reports a failed load. The slot stays null, painting has to skip
// it, and a tap must still select a piece.
TEST_F(ScreenTest, AnImageThatFailsLeavesItsSlotEmptyAndTheGamePlayable) {
  platform.assetBundle.complete("assets/images/wpawn.png", nullptr);
  EXPECT_EQ(game->images[5], nullptr);
  RecordingCanvas canvas;
  screen->paint(canvas, {600, 800});
  EXPECT_TRUE(canvas.of("image").empty());
  // Squares count from a1 = 0 along the rank, then up: e2 is 1 * 8 + 4 = 12 and e4 is 3 * 8 + 4 =
  // 28. This entry lets the piece on e2 go to e4, which makes it selectable.
  referee->targets[12] = {28};
  // Read after the paint above, since the tap has to be aimed at the square as it was laid out for
  // that canvas size.
  const toolkit::Rect e2 = *game->sqDatas[12].rect;
  screen->tapDown({e2.left + 5, e2.top + 5});
  EXPECT_EQ(game->selSquare, 12);
}

TEST_F(ScreenTest, EveryFrameRepaintsWhenAskedAndStepsTheGame) {
  ASSERT_NE(platform.lastClock, nullptr);
  EXPECT_TRUE(platform.lastClock->running);
  const int redraws = platform.redraws;
  // A pause of two frames: the first frame takes it to 1 and leaves a repaint due, which the
  // second frame carries out.
  game->waitCnt = 2;
  platform.lastClock->frame();  // needPaint starts true
  EXPECT_EQ(platform.redraws, redraws + 1);
  EXPECT_EQ(game->waitCnt, 1);
  platform.lastClock->frame();  // the pause raised it again
  EXPECT_EQ(platform.redraws, redraws + 2);
  platform.lastClock->complete();
  EXPECT_TRUE(platform.lastClock->running) << "the clock restarts and never stops";
  EXPECT_TRUE(platform.lastClock->repeating);
}

// An idle game costs no frames: once nothing moves the clock rests; a tap,
// or an engine's answer posted from its search thread, runs it again.
TEST_F(ScreenTest, AQuietGameLetsItsClockRestUntilATapOrAnAnswer) {
  FakeClock& clock = *platform.lastClock;
  clock.frame();  // the first paint; then the human is to move
  EXPECT_FALSE(clock.running);
  screen->tapDown({5000, 5000});  // nowhere
  EXPECT_TRUE(clock.running);
  clock.frame();
  EXPECT_FALSE(clock.running);
  // A fatal assertion, because the next statement calls the handler and an unset one must not be
  // called.
  ASSERT_TRUE(game->Zaz->answerReady);
  game->Zaz->answerReady();  // as the search thread calls it
  EXPECT_FALSE(clock.running) << "only the UI thread touches the clock";
  // The handler only posts its work; the clock starts when the posted work is run on the UI side.
  // Starting it straight from the handler would touch the clock from the search thread.
  platform.runPosted();
  EXPECT_TRUE(clock.running);
  // Frames one to three count the pause 3, 2, 1 down to 0 and still leave the clock running. The
  // fourth finds nothing moving and lets it rest, so a rest comes one frame after the last change.
  game->waitCnt = 3;  // something moves: it ticks on
  for (int i = 0; i < 3; ++i) {
    clock.frame();
    EXPECT_TRUE(clock.running);
  }
  clock.frame();
  EXPECT_FALSE(clock.running);
}

// Whoever drives the window waits for these lines before the next input:
// each comes once, when the board takes a move again, never during the
// pauses, animations, lamps and thinks that refuse one.
TEST_F(ScreenTest, TheConsoleSaysOnceEachTimeTheGameComesToRest) {
  FakeClock& clock = *platform.lastClock;
  // A reference, not a copy, so the counts below see lines written after this point.
  const std::vector<std::string>& lines = platform.consoleOut.lines;
  auto said = [&](const std::string& what) { return std::count(lines.begin(), lines.end(), what); };
  // Runs frames until the clock rests; the count of lines said meanwhile
  // before the last frame.
  auto untilRest = [&] {
    // Taken again before every frame, so the result is the number of lines before the last one. If
    // it is one less than the final size, that last frame said exactly one line. With the clock
    // already at rest no frame runs and the current size comes back.
    std::size_t before = lines.size();
    // The bound of 200 turns a clock that never rests into a failed expectation instead of a hang.
    for (int i = 0; i < 200 && clock.running; ++i) {
      before = lines.size();
      clock.frame();
    }
    return before;
  };
  RecordingCanvas canvas;
  screen->paint(canvas, {1280, 720});
  untilRest();
  EXPECT_EQ(said("Your move"), 1) << "at the start";

  referee->targets[12] = {28};
  const toolkit::Rect e2 = *game->sqDatas[12].rect, e4 = *game->sqDatas[28].rect;
  screen->tapDown({e2.left + 5, e2.top + 5});
  untilRest();
  EXPECT_EQ(said("Your move"), 1) << "a selection is no new rest";

  // Queued before the tap that makes the move, because the think that follows within untilRest
  // takes its answer from here.
  referee->answers().push_back("e7e5");
  screen->tapDown({e4.left + 5, e4.top + 5});
  const std::size_t before = untilRest();
  EXPECT_EQ(before, lines.size() - 1) << "said on the last frame only";
  // The human's e2e4 and the queued reply, so the wait really went through both moves.
  EXPECT_EQ(referee->moves, 2);
  EXPECT_EQ(lines.back(), "Your move") << "after the move, its pause, the think and the answer's pause";

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"the engine's lamp and its pause", [&] { game->command(Command::engine1); }},
      {"take back and its pause", [&] { game->command(Command::takeBack); }},
      {"a new game for White and its pause",
       [&] {
         // A new game swaps the human's side, as GameKeysFollowTheButtonsRules shows. Starting
         // from Black gives White, who moves first, so the game comes to rest without an engine
         // move.
         game->humanWhite = false;
         game->command(Command::newGame);
       }},
  };
  for (const Case& c : cases) {
    c.act();
    // The command goes straight to the game and not through the screen, whose input handling is
    // what wakes the clock, so the clock is set going by hand.
    clock.repeat();
    const std::size_t atLastFrame = untilRest();
    EXPECT_EQ(atLastFrame, lines.size() - 1) << c.what;
    EXPECT_EQ(lines.back(), "Your move") << c.what;
  }

  // The referee's comment decides the end of the game: with this one in place the next move is
  // mate, and the closing line replaces "Your move".
  referee->comment = "CheckMate! 1-0";
  screen->tapDown({e2.left + 5, e2.top + 5});
  screen->tapDown({e4.left + 5, e4.top + 5});
  untilRest();
  EXPECT_EQ(lines.back(), "Game over (Checkmate: White wins 1-0)") << "and no think after it";
  // The count began again with the new game, so 1 is White's move alone: no answer was played
  // after the mate.
  EXPECT_EQ(referee->moves, 1);
}

// The two rectangles share x from 8 to 10, so a tap at 9 hits both. Pressing only records the
// requests; the completed tap opens them, in button order and not in order of pressing.
TEST_F(ScreenTest, OneTapOnBothLinkButtonsOpensViewGameFirstThenAbout) {
  game->saveButTxtRect(5, {0, 0, 10, 10});
  game->saveButTxtRect(6, {8, 0, 18, 10});
  screen->tapDown({9, 5});
  EXPECT_TRUE(platform.launcher.opened.empty()) << "links open on completion only";
  screen->tap({9, 5});
  ASSERT_EQ(platform.launcher.opened.size(), 2u);
  EXPECT_EQ(platform.launcher.opened[0], "file:///game/data/assets/web/view.html?m=&you=w&engine=zaz")
      << "empty before the first move, then your side and the engine";
  EXPECT_EQ(platform.launcher.opened[1], "file:///game/data/assets/web/about.html");
}

TEST_F(ScreenTest, ARequestWhoseTapNeverCompletesWaitsForTheNextCompletedTap) {
  game->saveButTxtRect(5, {0, 0, 10, 10});
  // Played straight into the game record, with no animation or engine, to give the link two moves.
  // Each is written with a trailing underscore, as in e2e4_e7e5_.
  for (const char* move : {"e2e4", "e7e5"}) game->chessGame.Play(*rules::ParseCoordinates(move));
  screen->tapDown({5, 5});  // dragged away: no completion
  EXPECT_TRUE(platform.launcher.opened.empty());
  // This tap lies outside the button, yet it opens the page: the request made by the earlier press
  // is still pending. Opening uses it up, which is why the same tap again adds nothing.
  screen->tap({500, 500});
  ASSERT_EQ(platform.launcher.opened.size(), 1u);
  EXPECT_EQ(platform.launcher.opened[0], "file:///game/data/assets/web/view.html?m=e2e4_e7e5_&you=w&engine=zaz");
  screen->tap({500, 500});
  EXPECT_EQ(platform.launcher.opened.size(), 1u);
}

TEST(LaunchUrl, AnAddressThatCannotBeOpenedIsOnlyReported) {
  FakeLauncher launcher;
  FakeConsole console;
  UrlLauncherMixin mixin(launcher, console);
  bool done = false;
  mixin.launchURL("mailto:nobody", [&] { done = true; });
  EXPECT_TRUE(launcher.opened.empty());
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0], "Could not launch mailto:nobody");
  // The completion callback runs on failure too, so a caller waiting on it is not left hanging.
  EXPECT_TRUE(done);
}

// The move record travels in the query of the page's address. Underscores must survive as
// separators, while a raw & or # would end the value early; each such byte becomes % and two hex
// digits, so & (0x26) gives %26.
TEST(PercentEncode, KeepsMoveRecordsAndEncodesEverythingElse) {
  EXPECT_EQ(toolkit::percentEncode("e2e4_e7e8q_"), "e2e4_e7e8q_");
  EXPECT_EQ(toolkit::percentEncode("a&b=c#d e/\"<"), "a%26b%3Dc%23d%20e%2F%22%3C");
  EXPECT_EQ(toolkit::percentEncode(""), "");
}

// ---- the keyboard, the kept game and PGN files, with the real referee ----

class KeyScreenTest : public ::testing::Test {
 protected:
  // May be called more than once in a test: each call replaces the screen and fetches the pointers
  // again, so pointers kept from before are stale. The paint lays out the squares, which taps and
  // the cursor's Space need.
  void Show(CommandLine options = {}) {
    auto controller = std::make_unique<PainterHelper>(std::make_unique<ZazEngine>(), nullptr, nullptr);
    platform.show(std::make_unique<GameBoardState>(platform, std::move(controller), std::move(options)));
    screen = static_cast<GameBoardState*>(platform.screen.get());
    game = screen->game.get();
    RecordingCanvas canvas;
    screen->paint(canvas, {1280, 720});
  }
  // Shift and Alt are always off here; a test that needs Shift calls keyDown itself.
  void Key(toolkit::Key key, char c = 0, bool ctrl = false) { screen->keyDown({key, c, ctrl, false, false}); }
  // Text alone only fills the typed move; Enter is what plays it. A refused text stays in place,
  // so the next Type would append to it unless Escape is pressed first.
  void Type(const char* text) {
    screen->textInput(text);
    Key(toolkit::Key::enter);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) platform.lastClock->frame();
  }
  // Thirty frames outlast the ten of a move's animation and the pause after it, so the next typed
  // move is not refused with "Wait for your move".
  void Settle() {
    platform.lastClock->running = true;
    Frames(30);
  }

  FakePlatform platform;
  GameBoardState* screen = nullptr;
  PainterHelper* game = nullptr;
};

TEST_F(KeyScreenTest, TheKeptGameIsResumedAtStartAndWrittenAfterEachChange) {
  platform.files.kept = {toolkit::FileText::Status::read, "",
                         "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4 e7e5\n", ""};
  Show();
  EXPECT_EQ(game->Zaz->movesStr, "e2e4_e7e5_");
  EXPECT_EQ(platform.files.keptWrites, 0) << "resuming writes nothing";
  Type("Nf3");
  // The animation counts down from 10, and the move is recorded and kept when it ends, so fewer
  // frames would find no write yet.
  Frames(10);
  EXPECT_EQ(platform.files.keptWrites, 1);
  EXPECT_NE(platform.files.kept.text.find("moves e2e4 e7e5 g1f3\n"), std::string::npos) << platform.files.kept.text;
  // With the real engine, White's move sets off a search; it is ended here so that it does not run
  // on past the test.
  game->stopThinking();
}

TEST_F(KeyScreenTest, NewLeavesTheKeptGameUnreadAndAFileOnTheCommandLineIsOpened) {
  platform.files.kept = {toolkit::FileText::Status::read, "",
                         "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4\n", ""};
  CommandLine fresh;
  fresh.newGame = true;
  Show(fresh);
  EXPECT_EQ(game->Zaz->movesStr, "");
  // Starting fresh must not treat the kept file as damaged and set it aside either.
  EXPECT_TRUE(platform.files.movedAside.empty());

  platform.files.files["/games/a.pgn"] = "1. d4 d5 2. c4 *\n";
  CommandLine file;
  file.pgnFile = "/games/a.pgn";
  Show(file);
  EXPECT_EQ(game->Zaz->movesStr, "d2d4_d7d5_c2c4_");
  // After three half-moves Black is to move, and the human takes the side to move.
  EXPECT_FALSE(game->humanWhite);
  EXPECT_EQ(game->notice.text, "Opened a.pgn: 3 half-moves, you play black");
  EXPECT_NE(platform.files.kept.text.find("human black"), std::string::npos) << "the opened game is kept";
}

// `--review FILE.pgn` with a review in the file: it opens with it, nothing
// is searched, the kept game takes it, and the console tells the summary.
TEST_F(KeyScreenTest, AFileReviewedAlreadyOpensWithItsReviewAndItsSummaryIsTold) {
  platform.files.files["/games/r.pgn"] =
      "{[%eval 0.20]} 1. e4 {[%eval 0.30]} e5 {[%eval 0.25]} 2. Qh5 {[%eval -0.10]} Nc6 {[%eval 0.00]} "
      "3. Bc4 {[%eval 0.05]} Nf6 $4 {[%eval #1]} {Better: Qe7} 4. Qxf7# 1-0\n";
  CommandLine options;
  options.pgnFile = "/games/r.pgn";
  options.review = true;
  Show(options);
  // Whatever needs no search is done even by a stopped review.
  screen->review.Stop();
  platform.runPosted();
  const std::vector<std::string>& lines = platform.consoleOut.lines;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].rfind("Review: White: 0 inaccuracies, 0 mistakes, 0 blunders; accuracy ", 0), 0u)
      << lines[lines.size() - 2];
  // Black's one blunder is 3... Nf6, which goes from 0.05 to mate in one. White's Qh5, from 0.25
  // to -0.10, is too small a loss to count. Only the start of the line is compared, which leaves
  // the accuracy figure open.
  EXPECT_EQ(lines.back().rfind("Review: Black: 0 inaccuracies, 0 mistakes, 1 blunder; accuracy ", 0), 0u)
      << lines.back();
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("Reviewing", 0), std::string::npos) << line;
  // Seven half-moves give eight positions, the starting one first. The better move Qe7 is noted
  // after Nf6 in the file but belongs to the position before it, hence 0.05/d8e7. The mated
  // position has no evaluation and is kept as -/-.
  EXPECT_NE(platform.files.kept.text.find("\nreview 0.20/- 0.30/- 0.25/- -0.10/- 0.00/- 0.05/d8e7 #1/- -/-\n"),
            std::string::npos)
      << platform.files.kept.text;
}

TEST_F(KeyScreenTest, AFenOnTheCommandLineStartsANewGameThereOrIsRefusedWithItsReason) {
  platform.files.kept = {toolkit::FileText::Status::read, "",
                         "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4\n", ""};
  CommandLine refused;
  // The right K needs a white rook on h1, and this position has just the two kings.
  refused.fen = "4k3/8/8/8/8/8/8/4K3 w K - 0 1";
  Show(refused);
  EXPECT_EQ(game->Zaz->movesStr, "e2e4_") << "the game on the board stays";
  const std::string why = "The position cannot be played: castling right 'K' without king and rook at home";
  EXPECT_EQ(game->notice.text, why);
  EXPECT_EQ(game->notice.tone, Notice::Tone::warning);
  EXPECT_NE(std::find(platform.consoleOut.lines.begin(), platform.consoleOut.lines.end(), "Notice: " + why),
            platform.consoleOut.lines.end());

  CommandLine fen;
  fen.fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
  Show(fen);
  EXPECT_EQ(game->chessGame.StartFen(), fen.fen);
  EXPECT_FALSE(game->humanWhite) << "the human plays the side to move";
  EXPECT_EQ(game->notice.text, "A new game from the position given: you play black");
  // The start position is kept with an empty move list, so the game can be resumed from there
  // before anyone has moved.
  EXPECT_NE(platform.files.kept.text.find("start " + fen.fen + "\nmoves\n"), std::string::npos)
      << platform.files.kept.text;
  Type("e5");
  Frames(10);
  // Only the first move is compared, as the real engine may already have added its reply.
  EXPECT_EQ(game->Zaz->movesStr.substr(0, 5), "e7e5_");
  game->stopThinking();
}

// A second window says so from its first frame, a new game too, and its
// moves never reach the kept file.
TEST_F(KeyScreenTest, ASecondWindowSaysAtOnceThatItsGameIsNotKept) {
  platform.files.hold = {toolkit::KeptGameHold::Status::heldElsewhere, ""};
  platform.files.kept = {toolkit::FileText::Status::read, "",
                         "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4\n", ""};
  CommandLine fresh;
  fresh.newGame = true;
  Show(fresh);
  EXPECT_EQ(game->notice.text,
            "Another Brelo Chess window keeps its game in /state/brelo-chess/game.txt: this game is not kept");
  EXPECT_EQ(game->notice.tone, Notice::Tone::warning);
  Type("e4");
  Frames(10);
  EXPECT_EQ(game->Zaz->movesStr.substr(0, 5), "e2e4_");
  // The move was played on the board, yet neither the count nor the text of the kept file changes,
  // so the other window's game is not overwritten.
  EXPECT_EQ(platform.files.keptWrites, 0);
  EXPECT_EQ(platform.files.kept.text, "brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4\n");
  game->stopThinking();
}

TEST_F(KeyScreenTest, TypedTextIsEditedAndEnterPlaysItAsTapsWould) {
  Show();
  screen->textInput("e 5");
  EXPECT_EQ(game->board.typedMove, "e5") << "Space is a key, not text";
  Key(toolkit::Key::backspace);
  screen->textInput("4");
  EXPECT_EQ(game->board.typedMove, "e4");
  Key(toolkit::Key::escape);
  EXPECT_EQ(game->board.typedMove, "");

  Type("e5");
  EXPECT_EQ(game->notice.text, "e5 is not a legal move here");
  EXPECT_EQ(platform.consoleOut.lines.back(), "Notice: e5 is not a legal move here");
  EXPECT_EQ(game->board.typedMove, "e5") << "kept to be corrected";
  EXPECT_EQ(game->animCnt, 0);
  Key(toolkit::Key::escape);

  // Put to rest by hand, so that the check below can tell that the key itself started the clock.
  platform.lastClock->running = false;
  Type("e4");
  EXPECT_EQ(game->board.typedMove, "");
  EXPECT_EQ(game->notice.text, "");
  EXPECT_EQ(game->animCnt, 10);
  EXPECT_EQ(game->animFrom, 12);
  EXPECT_EQ(game->animTo, 28);
  EXPECT_TRUE(platform.lastClock->running) << "the key wakes the resting clock";
  Type("d4");
  EXPECT_EQ(game->notice.text, "Wait for your move") << "during the animation";
}

TEST_F(KeyScreenTest, CopyAndPasteRoundTripTheGameAndThePositionAndRefuseAsAFileIs) {
  CommandLine two;
  // With two players both sides can be typed and no engine moves in between, which keeps the
  // copied text exact.
  two.twoPlayers = true;
  Show(two);
  ASSERT_TRUE(game->chessGame.twoPlayers);
  for (const char* move : {"e4", "c5", "Nf3"}) {
    Type(move);
    Settle();
  }
  Key(toolkit::Key::letter, 'c', true);
  ASSERT_TRUE(platform.clip.text);
  EXPECT_NE(platform.clip.text->find("[White \"White\"]"), std::string::npos) << *platform.clip.text;
  EXPECT_NE(platform.clip.text->find("1. e4 c5 2. Nf3 *"), std::string::npos) << *platform.clip.text;
  EXPECT_EQ(game->notice.text, "The game is on the clipboard as PGN");
  const std::string pgn = *platform.clip.text;
  screen->keyDown({toolkit::Key::letter, 'c', true, true, false});
  // Shift copies the position. The counters read 1 and 2 because Nf3 is neither a capture nor a
  // pawn move and Black has still to complete move 2.
  EXPECT_EQ(*platform.clip.text, "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");

  game->NewGame();
  Settle();
  // The position copied last has replaced the game on the clipboard, so the saved PGN is put back
  // before pasting.
  platform.clip.text = pgn;
  Key(toolkit::Key::letter, 'v', true);
  EXPECT_EQ(game->Zaz->movesStr, "e2e4_c7c5_g1f3_");
  EXPECT_EQ(game->notice.text, "Opened the pasted game: 3 half-moves, two players, Black to move");

  // Refused as a file is, and the game stays.
  const struct {
    const char* pasted;
    const char* notice;
  } refused[] = {
      {"1. e4 e5 2. Ke3 *", "the pasted game refused: line 1: move 2. Ke3 is not a legal move here"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "The position cannot be play"},
      {"   ", "The clipboard holds no text to paste"},
  };
  for (const auto& r : refused) {
    platform.clip.text = r.pasted;
    Key(toolkit::Key::letter, 'v', true);
    // Compared only over the length of the expected text, so a row may give just the beginning of
    // its notice.
    EXPECT_EQ(game->notice.text.substr(0, std::string(r.notice).size()), r.notice) << r.pasted;
    EXPECT_EQ(game->Zaz->movesStr, "e2e4_c7c5_g1f3_") << r.pasted;
  }
  // No text at all, as opposed to the blanks in the table; both get the same notice.
  platform.clip.text.reset();
  Key(toolkit::Key::letter, 'v', true);
  EXPECT_EQ(game->notice.text, "The clipboard holds no text to paste");
  // The standard start as a FEN is a new game.
  platform.clip.text = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n";
  Key(toolkit::Key::letter, 'v', true);
  EXPECT_EQ(game->Zaz->movesStr, "");
  platform.clip.error = "the clipboard is in use";
  Key(toolkit::Key::letter, 'c', true);
  EXPECT_EQ(game->notice.text, "Nothing was copied: the clipboard is in use");
}

TEST_F(KeyScreenTest, TypedNamesGoToThePgnAndTheKeptGame) {
  CommandLine two;
  two.twoPlayers = true;
  Show(two);
  // Text input drops spaces, so the words are parted by pressing the Space key, as a real keyboard
  // would send them.
  screen->textInput("name");
  Key(toolkit::Key::space);
  screen->textInput("white");
  Key(toolkit::Key::space);
  screen->textInput("Alice");
  Key(toolkit::Key::space);
  screen->textInput("Liddell");
  Key(toolkit::Key::enter);
  EXPECT_EQ(game->chessGame.whiteName, "Alice Liddell");
  EXPECT_EQ(game->notice.text, "White is Alice Liddell");
  EXPECT_NE(platform.files.kept.text.find("white-name Alice Liddell\n"), std::string::npos) << platform.files.kept.text;
  EXPECT_NE(platform.files.kept.text.find("players two\n"), std::string::npos);
  Type("nameblue");
  EXPECT_EQ(game->notice.text, "Type name white or name black and the player's name, such as name white Alice");
  // The refused text is still in the line and is cleared before the shortcut.
  Key(toolkit::Key::escape);
  Key(toolkit::Key::letter, 'c', true);
  EXPECT_NE(platform.clip.text->find("[White \"Alice Liddell\"]\n[Black \"Black\"]"), std::string::npos);
}

TEST_F(KeyScreenTest, TheCursorFollowsTheTurnedBoardAndSpaceTapsItsSquare) {
  Show();
  Key(toolkit::Key::up);
  EXPECT_EQ(game->board.cursorSq, 12) << "the first arrow shows it on e2";
  // From e2 (12) four presses reach a2 (8), and the other five do nothing: the cursor neither
  // wraps to h1 (7) nor leaves its rank.
  for (int i = 0; i < 9; ++i) Key(toolkit::Key::left);
  EXPECT_EQ(game->board.cursorSq, 8) << "it stops at the edge";
  Key(toolkit::Key::right);
  Key(toolkit::Key::up);
  EXPECT_EQ(game->board.cursorSq, 17);
  Key(toolkit::Key::down);
  Key(toolkit::Key::space);
  EXPECT_EQ(game->selSquare, 9) << "b2 selected";
  Key(toolkit::Key::up);
  Key(toolkit::Key::up);
  // With nothing typed, Enter acts as a tap on the cursor's square. Two steps up from b2 (9) is 9
  // + 16 = 25, b4.
  Key(toolkit::Key::enter);
  EXPECT_EQ(game->animTo, 25) << "b2-b4";

  // Seen from Black's side the steps are reversed: up takes e2 (12) to e1 (4), and right takes
  // that to d1 (3).
  game->humanWhite = false;
  game->board.cursorSq = 12;
  Key(toolkit::Key::up);
  Key(toolkit::Key::right);
  EXPECT_EQ(game->board.cursorSq, 3) << "up and right on the turned board go to rank 1 and the d-file";
}

TEST_F(KeyScreenTest, ShortcutsSaveOpenAndQuit) {
  Show();
  Type("e4");
  Settle();
  // Ended before saving, so that no engine move arrives between the save and the comparison of the
  // moves below.
  game->stopThinking();
  Key(toolkit::Key::letter, 's', true);
  ASSERT_EQ(platform.files.saved.size(), 1u);
  EXPECT_NE(platform.files.saved[0].find("1. e4"), std::string::npos) << platform.files.saved[0];
  EXPECT_NE(platform.files.saved[0].find("[White \"You\"]"), std::string::npos);
  // The result of a save arrives later through a callback; the notice is checked only once that
  // answer has been given.
  platform.files.answer();
  EXPECT_EQ(game->notice.text, "Saved to /home/you/Documents/Brelo Chess 1.pgn");

  // Taken from the game and not written out, since the engine may have replied during Settle.
  const std::string before = game->Zaz->movesStr;
  Key(toolkit::Key::letter, 'o', true);
  ASSERT_TRUE(platform.files.chooserAnswer);
  platform.files.chooserAnswer({toolkit::FileText::Status::read, "/x/bad.pgn", "1. e5 *\n", ""});
  EXPECT_EQ(game->notice.text.rfind("bad.pgn refused: line 1: move 1. e5", 0), 0u) << game->notice.text;
  EXPECT_EQ(game->Zaz->movesStr, before);

  Key(toolkit::Key::letter, 'q', true);
  EXPECT_EQ(platform.quits, 1);
}

TEST_F(KeyScreenTest, GameKeysFollowTheButtonsRules) {
  Show();
  game->waitCnt = 5;
  Key(toolkit::Key::letter, 'n', true);
  EXPECT_TRUE(game->humanWhite) << "nothing during a pause, as for a tap";
  game->waitCnt = 0;
  // Set by hand, with no search behind it. A pause blocks the key but a think does not: the new
  // game ends the think and gives the human the other side.
  game->isThinking = true;
  Key(toolkit::Key::letter, 'n', true);
  EXPECT_FALSE(game->humanWhite) << "a new game during a think";
  EXPECT_FALSE(game->isThinking);
  // The new game brings a pause of its own, which would swallow the next key.
  game->waitCnt = 0;
  Key(toolkit::Key::digit, '1', true);
  EXPECT_EQ(game->Zaz->pickCnt, 20);
}

}  // namespace

namespace {

TEST_F(ScreenTest, APageThatCannotBeOpenedIsSaidInTheWindowWithWhatToDo) {
  // The launcher refuses from here on. The notice must then carry the page's location, so the user
  // can open it by hand; its folder is not compared, only the file name.
  platform.launcher.launches = false;
  game->saveButTxtRect(6, {0, 0, 10, 10});
  screen->tapDown({5, 5});
  screen->tap({5, 5});
  EXPECT_EQ(game->notice.tone, Notice::Tone::warning);
  EXPECT_EQ(game->notice.text.rfind("The page could not be opened: no web browser took it. Install one, or open ", 0),
            0u)
      << game->notice.text;
  EXPECT_NE(game->notice.text.find("about.html"), std::string::npos) << game->notice.text;
}

TEST(ScreenWithoutStateFolder, SaysGamesAreNotKeptInOneLine) {
  CallLog log;
  FakePlatform platform;
  // Set before the screen is built, since the notice is expected with no frame run and no input
  // given.
  platform.files.keptPath = "";
  auto controller = std::make_unique<PainterHelper>(std::make_unique<FakeReferee>(log), nullptr, nullptr);
  platform.show(std::make_unique<GameBoardState>(platform, std::move(controller)));
  const auto* screen = static_cast<GameBoardState*>(platform.screen.get());
  EXPECT_EQ(screen->game->notice.text, "Games are not kept in this session: there is no folder for the game's state");
}

}  // namespace
