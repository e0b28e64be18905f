// The controller's step-by-step timing, driven by fake adapters.
#include "app/painter_helper.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/pgn_games.h"
#include "tests/app/fake_adapters.h"

namespace {

// Squares count from a1 = 0 along each rank, so the index is rank * 8 + file with both from 0: e2
// is 1 * 8 + 4 = 12 and e7 is 6 * 8 + 4 = 52.
constexpr std::int64_t e2 = 12, e4 = 28, e7 = 52, e5 = 36;

// Builds a controller around three fakes and drives it as the screen would: taps go in through
// verifyTap, time passes through gameloop, and results are read from the controller's fields or
// from the shared call log. The controller owns the fakes; the fixture keeps plain pointers, which
// stay valid as long as game does.
class ControllerTest : public ::testing::Test {
 protected:
  // The pointers have to be taken before the unique_ptrs are moved into the controller. Both
  // engines get the address of the referee's whiteToMove, so the referee must exist first and one
  // flag serves all three fakes.
  ControllerTest() {
    auto zaz = std::make_unique<FakeReferee>(log);
    referee = zaz.get();
    auto tarvoEngine = std::make_unique<FakeEngine>("Tarvo", log, &referee->whiteToMove, 5);
    auto gorvelEngine = std::make_unique<FakeEngine>("Gorvel", log, &referee->whiteToMove, 4);
    tarvo = tarvoEngine.get();
    gorvel = gorvelEngine.get();
    game = std::make_unique<PainterHelper>(std::move(zaz), std::move(tarvoEngine), std::move(gorvelEngine));
    // Squares one unit apart: square i at x = i..i+1, y = 0..1 (shared edges).
    for (std::int64_t i = 0; i < 64; ++i) game->saveSqRect(i, {double(i), 0, double(i) + 1, 1});
    // Slot n covers x from 100 + 10n to 112 + 10n, so neighbours share a strip two units wide:
    // slot 0 ends at 112 while slot 1 starts at 110. One test taps in that strip on purpose.
    for (std::int64_t slot = 0; slot < 8; ++slot)
      game->saveButTxtRect(slot, {100.0 + 10 * slot, 0, 110.0 + 10 * slot + 2, 1});
  }

  // The middle of the square, because a tap exactly on an edge would hit two squares.
  void tapSquare(std::int64_t sq) { game->verifyTap(double(sq) + 0.5, 0.5); }
  // Five units in lies outside both neighbours' overlaps: for slot 1 that is 115, past slot 0's
  // end at 112 and before slot 2's start at 120.
  void tapButton(std::int64_t slot) { game->verifyTap(100.0 + 10 * slot + 5, 0.5); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game->gameloop();
  }
  // Counts exact matches since the fixture was built or since the test last cleared the log; a
  // call logged with its squares must be given with them, as in "Zaz.MakeMove 12 28".
  int count(const std::string& call) const { return int(std::count(log.calls.begin(), log.calls.end(), call)); }
  // The human plays e2e4 and the animation and pause run out.
  void humanPlaysE2E4() {
    // Targets are whatever the test puts here, so a move needs no real position behind it. The ten
    // animation ticks and fifteen pause ticks leave the controller just before its first engine
    // step: the next tick is the engine's first call.
    referee->targets[e2] = {20, e4};
    tapSquare(e2);
    tapSquare(e4);
    ticks(10 + 15);
  }

  // Declared first so that it is destroyed last: game, and with it the fakes that were given the
  // log, goes before it.
  CallLog log;
  FakeReferee* referee = nullptr;
  FakeEngine* tarvo = nullptr;
  FakeEngine* gorvel = nullptr;
  std::unique_ptr<PainterHelper> game;
};

// Follows one move through its two counters. animCnt runs from 10 to 0, the move is then played
// and waitCnt starts at 15, and the status text is read when waitCnt reaches 3, that is on pause
// tick 12.
TEST_F(ControllerTest, HumanMoveAnimatesTenTicksThenPausesFifteenWithTextsOnTheTwelfth) {
  referee->targets[e2] = {20, e4};
  tapSquare(e2);
  EXPECT_EQ(game->selSquare, e2);
  tapSquare(e4);
  EXPECT_EQ(game->animCnt, 10);
  // The origin square is hidden while the piece travels, which is why the referee must restore it
  // before the move can be made.
  EXPECT_EQ(referee->hiddenSq, e2);
  EXPECT_EQ(game->selSquare, -1);
  EXPECT_TRUE(game->targetSqs.empty());

  ticks(9);
  EXPECT_EQ(count("Zaz.MakeMove 12 28"), 0) << "the move is played when animCnt reaches 0";
  ticks(1);
  EXPECT_EQ(game->animCnt, 0);
  EXPECT_EQ(game->waitCnt, 15);
  // Restored before it is played, then all three adapters in order.
  auto at = std::find(log.calls.begin(), log.calls.end(), "Zaz.RestorePieceSq");
  // An ASSERT, since the lines below read the entries after this one and must not start from
  // end().
  ASSERT_NE(at, log.calls.end());
  EXPECT_EQ(*(at + 1), "Zaz.MakeMove 12 28");
  EXPECT_EQ(*(at + 2), "Tarvo.MakeMove 12 28");
  EXPECT_EQ(*(at + 3), "Gorvel.MakeMove 12 28");

  ticks(11);
  EXPECT_EQ(count("Zaz.Comment"), 0);
  ticks(1);  // the 12th pause tick brings waitCnt to 3
  EXPECT_EQ(game->waitCnt, 3);
  EXPECT_EQ(count("Zaz.Comment"), 1);
  // These ticks bring waitCnt from 3 to 0. Even the tick that ends the pause does not ask an
  // engine; that is left to the next one.
  ticks(3);
  EXPECT_EQ(count("Zaz.Calculate"), 0) << "no engine is asked during the pause";
}

// An engine is polled once per tick, and the fakes give their move on the third call. Until then
// isThinking holds and nothing is animated; the answer then goes through the same animation and
// pause as a human move.
TEST_F(ControllerTest, EngineAnswersOnItsThirdCallAndTheMoveIsAnimated) {
  humanPlaysE2E4();
  referee->answers().push_back("e7e5");
  ticks(1);
  EXPECT_TRUE(game->isThinking);
  EXPECT_FALSE(game->isYourMove);
  ticks(1);
  EXPECT_TRUE(game->isThinking);
  EXPECT_EQ(game->animCnt, 0);
  ticks(1);
  EXPECT_FALSE(game->isThinking);
  EXPECT_EQ(game->animCnt, 10);
  EXPECT_EQ(game->animFrom, e7);
  EXPECT_EQ(game->animTo, e5);
  EXPECT_EQ(count("Zaz.Calculate"), 3);
  ticks(10);
  EXPECT_EQ(count("Gorvel.MakeMove 52 36"), 1);
  ticks(15);
  // The pause has ended but the turn is worked out in the next step, so one more tick is needed
  // before isYourMove is true.
  ticks(1);
  EXPECT_TRUE(game->isYourMove);
  // Each adapter keeps the game in its own notation: the referee puts an underscore after every
  // move, Gorvel joins the moves without a separator.
  EXPECT_EQ(referee->movesStr, "e2e4_e7e5_");
  EXPECT_EQ(game->get_MoveslistUcis(), "e2e4_e7e5_");
  EXPECT_EQ(gorvel->movesStr, "e2e4e7e5");
}

// A think repaints when it starts and when its move comes, not on every
// frame it goes on: the frames leave the engine the processor.
TEST_F(ControllerTest, AThinkThatGoesOnIsNotRepaintedEveryFrame) {
  humanPlaysE2E4();
  // Reading the flag also clears it. This call uses up the repaint left over from the human's
  // move, so the first value recorded below belongs to the start of the think.
  game->shouldRepaint();
  referee->answers().push_back("e7e5");
  std::vector<bool> repaints;
  for (int tick = 0; tick < 3; ++tick) {
    game->gameloop();
    repaints.push_back(game->shouldRepaint());
  }
  EXPECT_EQ(repaints, (std::vector<bool>{true, false, true})) << "thinking shown, unchanged, the move";
}

// Button slot n + 1 chooses engine n, so slot 3 is engine 2. The lamp counter pickCnt runs out
// first, and the tick that brings it to 0 starts the pause of 15.
TEST_F(ControllerTest, EngineButtonLightsTwentyTicksThenPausesFifteen) {
  tapButton(3);
  EXPECT_EQ(game->activeEngine, 2);
  EXPECT_EQ(tarvo->pickCnt, 20);
  ticks(19);
  EXPECT_EQ(tarvo->pickCnt, 1);
  EXPECT_EQ(game->waitCnt, 0);
  ticks(1);
  EXPECT_EQ(tarvo->pickCnt, 0);
  EXPECT_EQ(game->waitCnt, 15);
  ticks(15);
  EXPECT_EQ(count("Tarvo.Calculate"), 0);
  // No move has been played, yet the engine step asks the active engine as soon as the pause is
  // over.
  ticks(1);
  EXPECT_EQ(count("Tarvo.Calculate"), 1);
}

// A new game pauses for 10 ticks, not 15, but the texts are again read when waitCnt reaches 3: 10
// - 7 = 3, so on the seventh tick.
TEST_F(ControllerTest, NewGameSwitchesColourAndTheEngineOpensAfterThePause) {
  tapButton(0);
  EXPECT_FALSE(game->humanWhite);
  EXPECT_EQ(game->waitCnt, 10);
  EXPECT_EQ(count("Zaz.NewGame"), 1);
  EXPECT_EQ(count("Tarvo.NewGame"), 1);
  EXPECT_EQ(count("Gorvel.NewGame"), 1);
  referee->answers().push_back("e2e4");
  ticks(6);
  EXPECT_EQ(count("Zaz.Comment"), 0);
  ticks(1);  // 7th tick
  EXPECT_EQ(count("Zaz.Comment"), 1);
  ticks(3);
  EXPECT_EQ(count("Zaz.Calculate"), 0);
  // Three engine calls, the third of which brings the opening move e2e4 and starts its animation.
  ticks(3);
  EXPECT_EQ(game->animFrom, e2);
  EXPECT_EQ(game->animCnt, 10);
}

// With the human to move, one press undoes the engine's answer and the human's move before it, so
// that the human is to move again.
TEST_F(ControllerTest, TakeBackRemovesTwoHalfMovesFromEveryAdapter) {
  humanPlaysE2E4();
  referee->answers().push_back("e7e5");
  // Three calls until the answer, ten ticks of animation and fifteen of pause: the engine's move
  // is on the board and the controller accepts taps again.
  ticks(3 + 10 + 15);
  ASSERT_EQ(referee->moves, 2);
  tapButton(1);
  EXPECT_EQ(referee->moves, 0);
  EXPECT_EQ(referee->movesStr, "");
  EXPECT_EQ(tarvo->movesStr, "");
  EXPECT_EQ(gorvel->movesStr, "");
  EXPECT_EQ(count("Gorvel.TakeBack"), 2);
  EXPECT_EQ(game->waitCnt, 10);
}

// While the engine thinks, the last half move is the player's own. Undoing two would leave the
// engine to move, so only one goes: three half moves become two.
TEST_F(ControllerTest, TakeBackDuringTheEnginesThinkTakesBackThePlayersMoveOnly) {
  humanPlaysE2E4();
  referee->answers().push_back("e7e5");
  ticks(3 + 10 + 15);
  ASSERT_EQ(referee->moves, 2);
  referee->targets[2 * 8 + 3] = {3 * 8 + 3};  // d3d4
  tapSquare(2 * 8 + 3);
  tapSquare(3 * 8 + 3);
  // The animation, the pause and one engine call, so that the think has begun but has not yet
  // brought a move.
  ticks(10 + 15 + 1);
  ASSERT_TRUE(game->isThinking);
  ASSERT_EQ(referee->moves, 3);
  tapButton(1);
  EXPECT_EQ(referee->moves, 2) << "the engine's e7e5 stays";
  EXPECT_EQ(referee->movesStr, "e2e4_e7e5_");
  EXPECT_EQ(count("Gorvel.TakeBack"), 1);
  EXPECT_TRUE(referee->isItMyMove(game->humanWhite)) << "the player is to move again";
  EXPECT_FALSE(game->isThinking);
}

// With no move to undo no adapter is called, but the press still clears the selection and starts
// the pause of 10.
TEST_F(ControllerTest, TakeBackAtTheStartChangesNothingButPauses) {
  referee->targets[e2] = {e4};
  tapSquare(e2);
  tapButton(1);
  EXPECT_EQ(count("Zaz.UndoMove"), 0);
  EXPECT_EQ(game->selSquare, -1);
  EXPECT_EQ(game->waitCnt, 10);
}

// Engines 2 and 3 (buttons 3 and 4) alike, with every form of answer an
// engine gives: a plain move, engine 3's whole line, a promotion with its
// letter.
struct RejectedAnswer {
  std::int64_t engine;
  const char* answer;  // not legal for the referee
  // Becomes part of the test's name, so it must contain no spaces and must differ between the
  // answers of one engine.
  const char* form;
};

// googletest finds this through the type's namespace and prints the text in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RejectedAnswer& r, std::ostream* os) { *os << "engine " << r.engine << ", " << r.form; }

class RejectedAnswerTest : public ControllerTest, public ::testing::WithParamInterface<RejectedAnswer> {};

// The referee checks an engine's move before it is animated. A refused move makes engine 1 active
// within the same tick, so the game does not stall and the refused engine is not asked a second
// time.
TEST_P(RejectedAnswerTest, ARefusedEngineMoveHandsTheTurnToEngineOne) {
  const std::int64_t engine = GetParam().engine;
  const std::string answer = GetParam().answer;
  FakeEngine* fake = engine == 2 ? tarvo : gorvel;
  tapButton(engine + 1);
  // Runs out the lamp and the pause that the button started; otherwise the taps of the human's
  // move would be ignored.
  ticks(20 + 15);
  humanPlaysE2E4();
  fake->answers.push_back(answer);
  ticks(2);
  EXPECT_EQ(count("Zaz.Calculate"), 0);
  ticks(1);
  // Only origin and target are checked, the first four characters: "b2b1q" is asked as "b2b1", and
  // the whole line "e7e4 g1f3 b8c6 " as "e7e4".
  EXPECT_EQ(count("Zaz.areMovesOk " + answer.substr(0, 4)), 1);
  EXPECT_EQ(game->activeEngine, 1);
  EXPECT_EQ(count("Zaz.Calculate"), 1) << "engine 1 is asked in the same step";
  EXPECT_TRUE(game->isThinking);
  EXPECT_EQ(game->animCnt, 0);
  referee->answers().push_back("e7e5");
  // Two ticks are enough, because engine 1 already had its first call in the tick that refused the
  // other engine's move.
  ticks(2);
  EXPECT_EQ(game->animFrom, e7);
  EXPECT_EQ(fake->calculateCalls, 3) << "the engine is not asked again";
}

INSTANTIATE_TEST_SUITE_P(
    EnginesTwoAndThree, RejectedAnswerTest,
    ::testing::Values(RejectedAnswer{2, "e7e4", "plain_move"}, RejectedAnswer{2, "e7e4 g1f3 b8c6 ", "whole_line"},
                      RejectedAnswer{2, "b2b1q", "promotion"}, RejectedAnswer{3, "e7e4", "plain_move"},
                      RejectedAnswer{3, "e7e4 g1f3 b8c6 ", "whole_line"}, RejectedAnswer{3, "b2b1q", "promotion"}),
    [](const ::testing::TestParamInfo<RejectedAnswer>& info) {
      // Names must be unique within the suite, hence the engine's number together with the form:
      // "engine2_promotion" and "engine3_promotion".
      return "engine" + std::to_string(info.param.engine) + "_" + info.param.form;
    });

// No answer is queued for Tarvo, so its third call brings no move. That is treated like a refused
// move: engine 1 takes over in the same tick and needs two more for its answer.
TEST_F(ControllerTest, AnEngineWhoseComputingCallFindsNothingGivesWayToEngineOne) {
  tapButton(3);
  ticks(20 + 15);
  humanPlaysE2E4();
  ticks(3);  // Tarvo: "*", "*", then "*" again from its computing call
  EXPECT_EQ(game->activeEngine, 1);
  EXPECT_EQ(count("Zaz.Calculate"), 1);
  referee->answers().push_back("e7e5");
  ticks(2);
  EXPECT_EQ(game->animCnt, 10);
}

TEST_F(ControllerTest, CheckMateStopsTheEngineStepAndOnlyButtonsRespond) {
  humanPlaysE2E4();
  referee->comment = "CheckMate! 1-0";
  game->updateTexts();
  EXPECT_TRUE(game->isCheckMate);
  EXPECT_EQ(game->resultTxt, "1-0");
  const int asked = count("Zaz.Calculate");
  ticks(5);
  EXPECT_EQ(count("Zaz.Calculate"), asked);
  // White to move and a piece with a target would normally allow a selection, so that only the
  // checkmate can explain why the tap does nothing.
  referee->whiteToMove = true;
  referee->targets[e2] = {e4};
  tapSquare(e2);
  EXPECT_EQ(game->selSquare, -1);
  tapButton(6);
  EXPECT_TRUE(game->aboutClick);
}

// The flags come from the wording alone, and some words contain others: "CheckMate!" must not
// count as a check, nor "Mate in 1 move!Check!" as a checkmate. The result is the score that
// follows a mate or stalemate, and stays empty otherwise.
TEST(UpdateTexts, ReadsTheStatusText) {
  struct Case {
    const char* comment;
    bool check, mate, stalemate, repetition;
    const char* result;
  };
  const Case cases[] = {
      {"", false, false, false, false, ""},
      {"Check!", true, false, false, false, ""},
      {"Mate in 1 move!Check!", true, false, false, false, ""},
      {"CheckMate! 0-1", false, true, false, false, "0-1"},
      {"CheckMate! 1-0", false, true, false, false, "1-0"},
      {"StaleMate! 1/2-1/2", false, false, true, false, "1/2-1/2"},
      {"3 fold Repetition", false, false, false, true, ""},
      {"50 Move rule", false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    // A new log, referee and controller for each case, so that no flag carries over from the row
    // before.
    CallLog log;
    auto zaz = std::make_unique<FakeReferee>(log);
    zaz->comment = c.comment;
    PainterHelper game(std::move(zaz), nullptr, nullptr);
    game.updateTexts();
    EXPECT_EQ(game.isCheck, c.check) << c.comment;
    EXPECT_EQ(game.isCheckMate, c.mate) << c.comment;
    EXPECT_EQ(game.isStaleMate, c.stalemate) << c.comment;
    EXPECT_EQ(game.isRepetition, c.repetition) << c.comment;
    EXPECT_EQ(game.resultTxt, c.result) << c.comment;
  }
}

// The referee's comment is emptied before the texts are read again, so the flag that is still set
// at the end is the one the controller kept from the first reading.
TEST_F(ControllerTest, RepetitionStaysSetThroughNewGameAndTakeBack) {
  referee->comment = "3 fold Repetition";
  game->updateTexts();
  referee->comment = "";
  game->NewGame();
  game->TakeBack();
  game->updateTexts();
  EXPECT_TRUE(game->isRepetition);
}

TEST_F(ControllerTest, TapsAreIgnoredWhilePausingOrAnimatingButtonsToo) {
  referee->targets[e2] = {e4};
  // Pointers to members let one body test both counters: either one above 0 blocks the squares and
  // the buttons. The counter is set by hand because no tick runs here to change it.
  for (auto [what, counter] : {std::pair{"pause", &PainterHelper::waitCnt}, {"animation", &PainterHelper::animCnt}}) {
    (*game).*counter = 3;
    tapSquare(e2);
    tapButton(0);
    tapButton(6);
    EXPECT_EQ(game->selSquare, -1) << what;
    EXPECT_EQ(count("Zaz.NewGame"), 0) << what;
    EXPECT_FALSE(game->aboutClick) << what;
    (*game).*counter = 0;
  }
}

// While an engine thinks the board stays locked and every button acts:
// View and About leave the think alone, New and Back stop it and act as on
// the human's turn, another engine's button hands the think over at once
// (no lamp countdown, no pause) and the thinking engine's own button changes
// nothing.
TEST_F(ControllerTest, DuringAThinkTheBoardIsLockedAndTheButtonsAct) {
  struct Case {
    std::int64_t slot;
    const char* stopped;  // the adapter that is stopped, "" for none
    // The engine active after the press. It stays 2 unless the button chooses another engine; New
    // and Back keep it.
    std::int64_t engineAfter;
    bool newGame, takeBack, link;
  };
  const Case cases[] = {
      {0, "Tarvo.Stop", 2, true, false, false},
      {1, "Tarvo.Stop", 2, false, true, false},
      {2, "Tarvo.Stop", 1, false, false, false},
      {3, "", 2, false, false, false},
      {4, "Tarvo.Stop", 3, false, false, false},
      {5, "", 2, false, false, true},
      {6, "", 2, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button slot " + std::to_string(c.slot));
    log.calls.clear();
    game->NewGame();
    // Each new game swaps the colours, so a second one gives White back to the human when the
    // first took it away.
    if (!game->humanWhite) game->NewGame();
    // Set directly and not by a button, which avoids the lamp and its pause. The level has to be
    // set along with the engine so that the two agree.
    game->activeEngine = 2;
    game->chessGame.level = ladder::FullLevel(2);
    ticks(10);
    humanPlaysE2E4();
    ticks(2);  // Tarvo counts down: "*", "*"
    ASSERT_TRUE(game->isThinking);
    // The fake's count stands at 2 after its first call and 1 after the second, so the next call
    // would bring the answer. A later value of 2 therefore means a search that has just begun.
    ASSERT_EQ(tarvo->thinkCnt, 1);
    const int tarvoAsked = tarvo->calculateCalls;
    // Gives the square a target, so that the tap fails because of the lock and not for want of a
    // move.
    referee->targets[52] = {36};
    tapSquare(52);
    EXPECT_EQ(game->selSquare, -1) << "the board is locked";
    // Cleared again so that the counts below cover the button press alone, without the new games
    // and moves of the setup.
    log.calls.clear();
    tapButton(c.slot);
    // Tests the first character: an empty name means that no stop is expected.
    EXPECT_EQ(count("Tarvo.Stop"), *c.stopped ? 1 : 0);
    EXPECT_EQ(game->activeEngine, c.engineAfter);
    EXPECT_EQ(count("Zaz.NewGame"), c.newGame ? 1 : 0);
    // During the think Back takes back the player's own move only.
    EXPECT_EQ(count("Gorvel.TakeBack"), c.takeBack ? 1 : 0);
    EXPECT_EQ(game->pgnViewClick || game->aboutClick, c.link);
    // The adapters have different types, so a braced list needs the casts to their common base.
    for (EngineAdapter* adapter : {static_cast<EngineAdapter*>(referee), static_cast<EngineAdapter*>(tarvo),
                                   static_cast<EngineAdapter*>(gorvel)})
      EXPECT_EQ(adapter->pickCnt, 0) << "no lamp countdown";
    // The link flags stay set until someone clears them and would otherwise count for the next
    // case.
    game->pgnViewClick = game->aboutClick = false;
    // New and Back end the think and start a pause, so the checks of a think that goes on do not
    // apply to them.
    if (c.newGame || c.takeBack) {
      EXPECT_FALSE(game->isThinking);
      EXPECT_EQ(game->waitCnt, 10);
      continue;
    }
    EXPECT_TRUE(game->isThinking);
    ticks(1);
    if (c.engineAfter == 2) {
      EXPECT_EQ(tarvo->calculateCalls, tarvoAsked + 1) << "Tarvo thinks on";
    } else {
      EXPECT_EQ(tarvo->calculateCalls, tarvoAsked);
      // Engine 1 belongs to the referee, so its countdown is found in the fake engine inside it.
      FakeEngine& chosen = c.engineAfter == 1 ? referee->engine : *gorvel;
      EXPECT_EQ(chosen.thinkCnt, 2) << "the chosen engine counts down at once";
    }
    game->stopThinking();
  }
}

// Covers the press alone. verifyTap selects or switches but leaves the selection when the tap hits
// nothing playable; clearing it is the work of moveInput.drop, tested further down.
TEST_F(ControllerTest, SelectionMovesToAnotherPieceWithMovesAndNeverClears) {
  referee->targets[e2] = {e4};
  referee->targets[11] = {27};
  tapSquare(e2);
  tapSquare(40);  // empty or immovable: nothing
  EXPECT_EQ(game->selSquare, e2);
  tapSquare(e2);  // the selected piece again
  EXPECT_EQ(game->selSquare, e2);
  tapSquare(11);
  EXPECT_EQ(game->selSquare, 11);
  EXPECT_EQ(game->targetSqs, std::vector<std::int64_t>{27});
}

TEST_F(ControllerTest, APieceOfTheSideNotToMoveIsNotSelectableButButtonsWork) {
  referee->whiteToMove = false;
  referee->targets[e2] = {e4};
  tapSquare(e2);
  EXPECT_EQ(game->selSquare, -1);
  tapButton(5);
  EXPECT_TRUE(game->pgnViewClick);
}

// Squares include both of their edges and are checked in rising order. One tap at x = 4 therefore
// selects the piece on square 3 and then, on square 4, finds a target of that selection.
TEST_F(ControllerTest, ATapOnASharedEdgeActsOnBothSquaresLowerFirst) {
  referee->targets[3] = {4};
  game->verifyTap(4.0, 0.5);  // the edge between squares 3 and 4
  EXPECT_EQ(game->animCnt, 10) << "selected on 3, then moved to 4";
  EXPECT_EQ(game->animFrom, 3);
  EXPECT_EQ(game->animTo, 4);
}

TEST_F(ControllerTest, ATapInTheOverlapOfTwoButtonsPressesBothLowerSlotFirst) {
  // A move has to be on the board, or a missing UndoMove would prove nothing: it shows that the
  // new game came first and left the take back nothing to undo.
  humanPlaysE2E4();
  ASSERT_EQ(referee->moves, 1);
  game->verifyTap(111.0, 0.5);  // slots 0 and 1 overlap at 110..112
  EXPECT_EQ(count("Zaz.NewGame"), 1);
  EXPECT_EQ(count("Zaz.UndoMove"), 0) << "take back came second, in the new game";
}

// No rectangle has been saved, so a tap has nothing to hit, even with a movable piece on the
// board.
TEST(VerifyTap, BeforeTheFirstPaintNothingResponds) {
  CallLog log;
  auto zaz = std::make_unique<FakeReferee>(log);
  zaz->targets[12] = {28};
  PainterHelper game(std::move(zaz), nullptr, nullptr);
  for (double x : {0.0, 50.0, 300.0, 600.0}) game.verifyTap(x, x);
  EXPECT_EQ(game.selSquare, -1);
  EXPECT_TRUE(log.calls.empty() || log.calls == std::vector<std::string>{});
  EXPECT_TRUE(game.humanWhite);
}

TEST(MissingEngines, TheirButtonsSelectEngineOne) {
  CallLog log;
  PainterHelper game(std::make_unique<FakeReferee>(log), nullptr, nullptr);
  for (std::int64_t slot : {3, 4}) {
    game.saveButTxtRect(slot, {0, 0, 10, 10});
    // Not a valid engine, so that the 1 expected below can only come from the press. The lamp is
    // reset too, as the first round leaves it at 20.
    game.activeEngine = 0;
    game.Zaz->pickCnt = 0;
    game.verifyTap(5, 5);
    EXPECT_EQ(game.activeEngine, 1);
    EXPECT_EQ(game.Zaz->pickCnt, 20);
    // Both rounds use the same rectangle; without the reset the second tap would press slot 3 as
    // well as slot 4.
    game.btDatas[static_cast<std::size_t>(slot)].rect.reset();
  }
}

// The level of play: the ladder's levels and the engine buttons.
class LevelTest : public ControllerTest {
 protected:
  // Any number other than 2 or 3 means engine 1, whose level is held by the engine inside the
  // referee.
  const EngineLevel& levelOf(std::int64_t engine) const {
    return engine == 2 ? tarvo->level : engine == 3 ? gorvel->level : referee->engine.level;
  }
  // Engine 1's lamp counter is on the referee itself, unlike its level.
  std::int64_t pickCntOf(std::int64_t engine) const {
    return engine == 2 ? tarvo->pickCnt : engine == 3 ? gorvel->pickCnt : referee->pickCnt;
  }
};

TEST_F(LevelTest, TheGameStartsAtEngineOnesFullLevel) {
  EXPECT_EQ(game->chessGame.level, ladder::FullLevel(1));
  EXPECT_EQ(game->activeEngine, 1);
  EXPECT_TRUE(referee->engine.level.Full());
}

TEST_F(LevelTest, ChoosingALevelChoosesItsEngineWithItsLampAndItsSettings) {
  for (const ladder::Level& l : ladder::Levels()) {
    SCOPED_TRACE("level " + std::to_string(l.number));
    game->levels.select(l.number);
    EXPECT_EQ(game->chessGame.level, l.number);
    EXPECT_EQ(game->activeEngine, l.engine);
    EXPECT_EQ(levelOf(l.engine), l.settings);
    EXPECT_EQ(pickCntOf(l.engine), 20);
    // Lets the lamp and the pause run out so that every level is chosen from rest.
    ticks(20 + 15);
  }
}

// Levels are numbered from 1 to the size of the ladder, and numbers outside are clamped: 0 gives
// 1, 1000 gives the top.
TEST_F(LevelTest, ANumberOffTheLadderChoosesTheNearestLevel) {
  game->levels.select(0);
  EXPECT_EQ(game->chessGame.level, 1);
  game->levels.select(1000);
  EXPECT_EQ(game->chessGame.level, static_cast<std::int64_t>(ladder::Levels().size()));
}

TEST_F(LevelTest, AnEngineButtonChoosesThatEnginesFullLevel) {
  for (std::int64_t engine : {1, 2, 3}) {
    SCOPED_TRACE("engine " + std::to_string(engine));
    // The engine's weakest level first, so that its settings are not Full.
    for (const ladder::Level& l : ladder::Levels()) {
      if (l.engine == engine) {
        game->levels.select(l.number);
        break;
      }
    }
    ticks(20 + 15);
    // Makes sure the engine is really below Full first; otherwise the button could do nothing and
    // the test would still pass.
    ASSERT_FALSE(levelOf(engine).Full());
    tapButton(engine + 1);
    EXPECT_EQ(game->activeEngine, engine);
    EXPECT_EQ(game->chessGame.level, ladder::FullLevel(engine));
    EXPECT_TRUE(levelOf(engine).Full());
    ticks(20 + 15);
  }
}

TEST_F(LevelTest, TheFallBackToEngineOneGoesToItsFullLevel) {
  game->levels.select(1);  // engine 1 below its Full level
  ticks(20 + 15);
  // The level just below engine 3's Full one; the ASSERT confirms that it still belongs to engine
  // 3.
  game->levels.select(ladder::FullLevel(3) - 1);
  ASSERT_EQ(game->activeEngine, 3);
  ticks(20 + 15);
  humanPlaysE2E4();
  gorvel->answers.push_back("e7e4");  // refused by the referee
  ticks(3);
  EXPECT_EQ(game->activeEngine, 1);
  // The fall back does not return to level 1, which engine 1 played earlier in this test.
  EXPECT_EQ(game->chessGame.level, ladder::FullLevel(1));
  EXPECT_TRUE(referee->engine.level.Full());
}

// The first level whose upper neighbour plays `sameEngine` ? the same : another engine.
std::int64_t StepFrom(bool sameEngine) {
  const auto& levels = ladder::Levels();
  // Written as i + 1 < size() because the body reads the next level, and because size() - 1 would
  // wrap around on an empty ladder.
  for (std::size_t i = 0; i + 1 < levels.size(); ++i)
    if ((levels[i].engine == levels[i + 1].engine) == sameEngine) return levels[i].number;
  // Levels start at 1, so 0 can tell the caller that the ladder has no such step.
  return 0;
}

TEST_F(LevelTest, AStepGoesOneLevelAlongTheLadderAndNothingPastItsEnds) {
  const std::int64_t top = static_cast<std::int64_t>(ladder::Levels().size());
  game->levels.select(1);
  ticks(20 + 15);
  int kept = 0;
  // Counts how often the controller reports a changed game. A step refused at either end must not
  // report one, which leaves top - 1 reports for the climb from 1 to top.
  game->onGameChanged([&kept] { ++kept; });
  game->command(Command::levelDown);
  EXPECT_EQ(game->chessGame.level, 1) << "the bottom end";
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(game->notice.text, "Level 1 is the lowest of the ladder") << "a step that cannot act says so";
  EXPECT_FALSE(game->levels.canStep(-1));
  for (std::int64_t to = 2; to <= top; ++to) {
    SCOPED_TRACE("up to level " + std::to_string(to));
    game->command(Command::levelUp);
    const ladder::Level& l = ladder::LevelAt(to);
    EXPECT_EQ(game->chessGame.level, to);
    EXPECT_EQ(game->activeEngine, l.engine) << "the step chooses the level's engine, its frame moves";
    EXPECT_EQ(levelOf(l.engine), l.settings);
    EXPECT_EQ(pickCntOf(l.engine), 20) << "its lamp, as for its button";
    EXPECT_EQ(game->notice.text,
              "Level " + std::to_string(to) + ": " + EngineName(l.engine) + ", " + ladder::SettingsText(l.settings));
    // Brings the controller to rest, so that the next step acts at once instead of being kept for
    // the end of the pause.
    ticks(20 + 15);
  }
  EXPECT_EQ(kept, top - 1) << "the kept game follows each step once";
  EXPECT_FALSE(game->levels.canStep(1));
  game->command(Command::levelUp);
  EXPECT_EQ(game->chessGame.level, top) << "the top end";
  EXPECT_EQ(game->notice.text, "Level " + std::to_string(top) + " is the highest of the ladder");
  EXPECT_EQ(kept, top - 1);
  game->command(Command::levelDown);
  EXPECT_EQ(game->chessGame.level, top - 1);
}

TEST_F(LevelTest, AStepWaitsOutAPauseAndAnAnimationAsTheButtonsDo) {
  const std::int64_t from = game->chessGame.level;
  humanPlaysE2E4();
  // Starts a pause of 10 ticks without a lamp, so the steps below meet the pause alone.
  game->TakeBack();  // a take back's pause
  ASSERT_GT(game->waitCnt, 0);
  game->command(Command::levelDown);
  game->command(Command::levelUp);
  EXPECT_EQ(game->chessGame.level, from);
  ticks(10);
  referee->targets[e2] = {e4};
  tapSquare(e2);
  tapSquare(e4);
  ASSERT_GT(game->animCnt, 0);
  game->command(Command::levelDown);
  EXPECT_EQ(game->chessGame.level, from);
}

// Presses 0.3 to 0.5 s apart: the second falls in the pause after the
// first one's lamp. Kept, it acts when the pause ends, key or tap alike.
TEST_F(LevelTest, AChoiceOrStepPressedInThePauseActsWhenItEnds) {
  const std::int64_t from = game->chessGame.level;
  game->command(Command::levelUp);
  // The twentieth tick ends the lamp and sets the pause to 15; the next one leaves 14.
  ticks(20 + 1);
  ASSERT_GT(game->waitCnt, 0) << "the pause after the lamp";
  EXPECT_TRUE(game->command(Command::levelUp)) << "kept, not refused";
  EXPECT_EQ(game->chessGame.level, from + 1);
  ticks(14);
  EXPECT_EQ(game->chessGame.level, from + 1) << "the pause runs out first";
  // The fourteen ticks before brought the pause to 0. The kept step acts on the tick after that,
  // as an engine's first call would.
  ticks(1);
  EXPECT_EQ(game->chessGame.level, from + 2);
  ticks(20 + 15);
  // An engine button tapped in the pause, then another: the last one wins.
  game->command(Command::engine1);
  ticks(20 + 1);
  tapButton(3);
  tapButton(4);
  EXPECT_EQ(game->activeEngine, 1);
  // Fourteen ticks for the rest of the pause and one for the kept choice. Slot 4 replaced slot 3,
  // so engine 3 is chosen without passing through engine 2.
  ticks(15);
  EXPECT_EQ(game->activeEngine, 3);
  // New game is still refused in a pause.
  ticks(20 + 1);
  EXPECT_FALSE(game->command(Command::newGame));
}

// During a think a step drops the running search: the chosen level's engine
// counts down on the next tick at its settings, without lamp or pause,
// whether the step stays with the thinking engine or crosses to another.
TEST_F(LevelTest, AStepDuringAThinkStopsTheSearchAndTheNewLevelThinksAtOnce) {
  // Both kinds of step are looked up in the ladder, so the test does not depend on which level
  // numbers belong to which engine.
  for (bool sameEngine : {true, false}) {
    SCOPED_TRACE(sameEngine ? "the same engine" : "another engine");
    const std::int64_t from = StepFrom(sameEngine);
    ASSERT_NE(from, 0) << "the ladder has such a step";
    game->NewGame();
    if (!game->humanWhite) game->NewGame();
    ticks(10);
    game->levels.select(from);
    ticks(20 + 15);
    humanPlaysE2E4();
    // Two calls leave the thinker one short of its answer; a search that was merely carried on
    // would give its move on the next tick.
    ticks(2);
    ASSERT_TRUE(game->isThinking);
    const std::int64_t thinker = game->activeEngine;
    log.calls.clear();
    game->command(Command::levelUp);
    const ladder::Level& to = ladder::LevelAt(from + 1);
    EXPECT_EQ(game->chessGame.level, to.number);
    EXPECT_EQ(game->activeEngine, to.engine);
    EXPECT_EQ(count(std::string(thinker == 2 ? "Tarvo" : thinker == 3 ? "Gorvel" : "Zaz") + ".Stop"), 1);
    EXPECT_EQ(pickCntOf(to.engine), 0) << "no lamp countdown";
    EXPECT_TRUE(game->isThinking);
    ticks(1);
    FakeEngine& chosen = to.engine == 2 ? *tarvo : to.engine == 3 ? *gorvel : referee->engine;
    // After one tick a fresh countdown stands at 2. When the engine stays the same, this value
    // shows that the old search was dropped and not continued.
    EXPECT_EQ(chosen.thinkCnt, 2) << "the chosen level counts down at once";
    // The level the search was started with, not just the one now set on the engine.
    EXPECT_EQ(chosen.searchLevel, to.settings);
    game->stopThinking();
  }
}

TEST_F(LevelTest, ThePanelsMinusAndPlusStepTheLevel) {
  // Placed beyond the last button, which ends at 182, with a gap from 210 to 220, so that a tap
  // can hit only one of the two or neither.
  game->layout().levelDown = toolkit::Rect{200, 0, 210, 1};
  game->layout().levelUp = toolkit::Rect{220, 0, 230, 1};
  const std::int64_t from = game->chessGame.level;
  game->verifyTap(225, 0.5);
  EXPECT_EQ(game->chessGame.level, from + 1);
  ticks(20 + 15);
  game->verifyTap(205, 0.5);
  EXPECT_EQ(game->chessGame.level, from);
  ticks(20 + 15);
  game->verifyTap(215, 0.5);  // between them
  EXPECT_EQ(game->chessGame.level, from);
}

// With engine 2 absent its level cannot be played, so both the engine and the level fall back; the
// level does not stay at the number that was asked for.
TEST(MissingEngines, TheirLevelsChooseEngineOnesFullLevel) {
  CallLog log;
  PainterHelper game(std::make_unique<FakeReferee>(log), nullptr, nullptr);
  game.levels.select(ladder::FullLevel(2));
  EXPECT_EQ(game.activeEngine, 1);
  EXPECT_EQ(game.chessGame.level, ladder::FullLevel(1));
}

}  // namespace

// Engine 2 thinks beside the game and answers only when the test lets it;
// engines 1 and 3 answer on their third call.
struct SlowThinkGame {
  // Set up like ControllerTest, but engine 2 is a SlowEngine and the buttons are eight units wide,
  // so that they do not overlap and a tap presses exactly one.
  SlowThinkGame() {
    auto zaz = std::make_unique<FakeReferee>(log);
    referee = zaz.get();
    auto tarvoEngine = std::make_unique<SlowEngine>("Tarvo", log, &referee->whiteToMove);
    auto gorvelEngine = std::make_unique<FakeEngine>("Gorvel", log, &referee->whiteToMove, 4);
    tarvo = tarvoEngine.get();
    gorvel = gorvelEngine.get();
    game = std::make_unique<PainterHelper>(std::move(zaz), std::move(tarvoEngine), std::move(gorvelEngine));
    for (std::int64_t i = 0; i < 64; ++i) game->saveSqRect(i, {double(i), 0, double(i) + 1, 1});
    for (std::int64_t slot = 0; slot < 8; ++slot)
      game->saveButTxtRect(slot, {100.0 + 10 * slot, 0, 108.0 + 10 * slot, 1});
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game->gameloop();
  }
  void tapButton(std::int64_t slot) { game->verifyTap(100.0 + 10 * slot + 4, 0.5); }

  CallLog log;
  FakeReferee* referee = nullptr;
  SlowEngine* tarvo = nullptr;
  FakeEngine* gorvel = nullptr;
  std::unique_ptr<PainterHelper> game;
};

// Stopped while it searches (its move comes after the stop) or once its move
// waits for the next tick: whichever button stopped it, that move is never
// played, and what follows is the chosen engine's or the new position's.
TEST(SlowThink, AStoppedSearchsAnswerNeverReachesTheBoard) {
  // The two moments at which a stop can come: before the search has its move, or after the move is
  // ready but before a tick has fetched it.
  enum class When { searching, answerWaits };
  for (When when : {When::searching, When::answerWaits}) {
    // In this order: engine 1, engine 3, new game and take back.
    for (std::int64_t slot : {2, 4, 0, 1}) {
      SCOPED_TRACE((when == When::searching ? "searching, slot " : "answer waits, slot ") + std::to_string(slot));
      SlowThinkGame fresh;
      auto& game = fresh.game;
      SlowEngine& slow = *fresh.tarvo;
      game->activeEngine = 2;
      // One answer for each search: e7e5 belongs to the search that is stopped and must not
      // appear, g1f3 to the one that follows in a new game.
      slow.answers = {"e7e5", "g1f3"};
      fresh.referee->answers().push_back("d7d5");
      fresh.gorvel->answers.push_back("c7c5");
      // The referee would take every one of them.
      for (const char* move : {"e7e5", "g1f3", "c7c5"}) fresh.referee->legalAnswers[move] = true;
      fresh.referee->targets[12] = {28};
      game->verifyTap(12.5, 0.5);
      game->verifyTap(28.5, 0.5);
      // The animation, the pause and three engine calls, after which the worker is searching and
      // waits for open().
      fresh.ticks(10 + 15 + 3);
      ASSERT_TRUE(slow.worker.Busy());
      ASSERT_TRUE(game->isThinking);
      if (when == When::answerWaits) {
        // Lets the search finish and waits for its answer without running a tick, so the move is
        // ready while the controller has not yet seen it.
        slow.open();
        ASSERT_TRUE(slow.awaitAnswer(1));
      }
      fresh.tapButton(slot);
      EXPECT_FALSE(slow.worker.Busy());
      switch (slot) {
        case 2:
        case 4:
          // The chosen engine starts its own countdown at once, so its third call brings the move
          // with no lamp or pause before it.
          fresh.ticks(3);
          ASSERT_EQ(game->animCnt, 10);
          fresh.ticks(10 + 15);
          EXPECT_EQ(fresh.referee->movesStr, slot == 2 ? "e2e4_d7d5_" : "e2e4_c7c5_");
          break;
        case 0: {
          // The human now plays Black: engine 2 opens the new game.
          fresh.ticks(10 + 3);
          // The stopped search may already have counted as an answer, so the wait below is for one
          // more than the present number and not for a fixed one.
          const int heard = slow.answersReady;
          slow.open();
          ASSERT_TRUE(slow.awaitAnswer(heard + 1));
          fresh.ticks(1);
          ASSERT_EQ(game->animCnt, 10);
          fresh.ticks(10 + 15);
          EXPECT_EQ(fresh.referee->movesStr, "g1f3_");
          break;
        }
        case 1:
          // Far longer than the pause of 10, so that a late answer would have time to show itself.
          fresh.ticks(100);
          // The only move was the player's own, and a take back during the think removes just that
          // one.
          EXPECT_EQ(fresh.referee->movesStr, "");
          EXPECT_FALSE(game->isThinking) << "the human's turn again";
          break;
      }
      EXPECT_EQ(fresh.referee->movesStr.find("e7e5"), std::string::npos);
    }
  }
}

// When the game rests, and when it does not, frame by frame as the screen
// drives it.
TEST_F(ControllerTest, TheGameIsQuietOnlyWhenNothingMovesOrWaits) {
  // One frame asks for the repaint, which clears it, and then steps the game. Without the first
  // call a pending repaint would keep the game from ever being quiet.
  auto frames = [this](int n) {
    for (int i = 0; i < n; ++i) {
      game->shouldRepaint();
      game->gameloop();
    }
  };
  EXPECT_FALSE(game->quiet()) << "the first paint waits";
  frames(1);
  EXPECT_TRUE(game->quiet()) << "the human to move";
  referee->targets[e2] = {e4};
  tapSquare(e2);
  EXPECT_FALSE(game->quiet()) << "the selection waits to be painted";
  frames(1);
  EXPECT_TRUE(game->quiet()) << "a piece selected";
  tapSquare(e4);
  referee->answers().push_back("e7e5");
  // 54 frames: the human's animation and pause, three engine calls, the engine's animation and
  // pause, and one more step in which the turn passes back to the human.
  for (int frame = 0; frame < 10 + 15 + 3 + 10 + 15 + 1; ++frame) {
    EXPECT_FALSE(game->quiet()) << "frame " << frame << ": a move, a pause or a think";
    frames(1);
  }
  EXPECT_TRUE(game->quiet());
  tapButton(3);
  // 36 frames: the lamp, the pause and the step after it.
  for (int frame = 0; frame < 20 + 15 + 1; ++frame) {
    EXPECT_FALSE(game->quiet()) << "lamp and pause, frame " << frame;
    frames(1);
  }
  EXPECT_TRUE(game->quiet());
  referee->comment = "CheckMate! 0-1";
  game->updateTexts();
  EXPECT_TRUE(game->quiet()) << "the game is over";
}

namespace {

// A press through verifyTap both selects the piece and starts a drag; dragTo moves it and drop
// ends it. A drop on a target plays the move immediately in every adapter, and one elsewhere keeps
// the selection.
TEST_F(ControllerTest, DraggingAPieceToATargetPlaysItAtOnceAndElsewherePutsItBack) {
  referee->targets[e2] = {20, e4};
  game->verifyTap(e2 + 0.5, 0.5);  // the press
  ASSERT_EQ(game->board.dragSquare(), e2);
  // The middle of square 40, which is not among the targets.
  game->moveInput.dragTo({40.5, 0.5});
  EXPECT_TRUE(game->board.dragShown());
  game->moveInput.drop({40.5, 0.5});  // no target there
  EXPECT_EQ(game->board.dragSquare(), -1);
  EXPECT_EQ(game->selSquare, e2) << "back on its square, still selected";
  EXPECT_EQ(count("Zaz.MakeMove 12 28"), 0);

  game->verifyTap(e2 + 0.5, 0.5);
  game->moveInput.dragTo({e4 + 0.5, 0.5});
  game->moveInput.drop({e4 + 0.5, 0.5});
  EXPECT_EQ(game->animCnt, 0) << "a dropped piece is not animated";
  EXPECT_EQ(count("Zaz.MakeMove 12 28"), 1);
  EXPECT_EQ(count("Tarvo.MakeMove 12 28"), 1);
  EXPECT_EQ(count("Gorvel.MakeMove 12 28"), 1);
  // Only the animation is left out; the pause is the same 15 ticks, so the engine's turn comes as
  // it does after a tapped move.
  EXPECT_EQ(game->waitCnt, 15) << "the pause before the engine's answer, as after an animation";
  EXPECT_EQ(game->chessGame.lastFrom(), e2);
  EXPECT_EQ(game->chessGame.lastTo(), e4);
}

TEST_F(ControllerTest, TappingTheSelectedPieceAgainClearsTheSelection) {
  referee->targets[e2] = {20, e4};
  tapSquare(e2);
  game->moveInput.drop({e2 + 0.5, 0.5});
  EXPECT_EQ(game->selSquare, e2) << "the first tap selects";
  tapSquare(e2);
  // The same release does two things: after the press that made the selection it keeps it, and
  // after a press on a piece already selected it clears it.
  game->moveInput.drop({e2 + 0.5, 0.5});
  EXPECT_EQ(game->selSquare, -1);
  EXPECT_TRUE(game->targetSqs.empty());
}

TEST_F(ControllerTest, TheLastMoveFollowsTakeBackAndNewGame) {
  humanPlaysE2E4();
  EXPECT_EQ(game->chessGame.lastFrom(), e2);
  EXPECT_EQ(game->chessGame.lastTo(), e4);
  game->TakeBack();
  // Square -1 means that there is no last move to mark.
  EXPECT_EQ(game->chessGame.lastFrom(), -1);
  humanPlaysE2E4();
  game->NewGame();
  EXPECT_EQ(game->chessGame.lastTo(), -1);
}

}  // namespace

namespace {

// The engine scores from its own side in hundredths, so the sign is turned round: -85 for the
// engine is "+0.85" for the human. Zero is written with a plus. A mate of -3 is one the engine
// suffers, hence "mate in 3", while 2 is one it gives, "mated in 2".
TEST(ThinkingScore, IsWrittenFromTheHumansSide) {
  struct Case {
    bool mate;
    std::int64_t engineScore;
    const char* text;
  };
  for (const Case& c : {Case{false, -85, "+0.85"}, Case{false, 120, "-1.20"}, Case{false, 0, "+0.00"},
                        Case{false, -5, "+0.05"}, Case{true, -3, "mate in 3"}, Case{true, 2, "mated in 2"}}) {
    ThinkingInfo info;
    info.mate = c.mate;
    info.score = c.engineScore;
    EXPECT_EQ(ThinkingLine::ScoreText(info), c.text) << c.engineScore;
  }
}

TEST_F(ControllerTest, TheThinkingEnginesLineIsShownInSanAndKeptAfterItAnswers) {
  humanPlaysE2E4();
  game->activeEngine = 2;
  tarvo->answers = {"e7e5"};
  referee->legalAnswers["e7e5"] = true;
  // Depth, mate flag, score and line. The last entry is not a move, so the text has to stop after
  // the two before it.
  tarvo->progress.Publish({5, false, -85, {"e7e5", "g1f3", "zz99"}});
  ticks(1);
  EXPECT_EQ(game->thinking.score(), "depth 5   +0.85");
  EXPECT_EQ(game->thinking.line(), "e5 Nf3") << "as far as the line is legal";
  // The two calls left until the answer, then the animation and the pause of the engine's move.
  ticks(2 + 10 + 15);
  EXPECT_EQ(game->thinking.line(), "e5 Nf3") << "kept after the answer";
  game->NewGame();
  EXPECT_EQ(game->thinking.line(), "");
}

// The panel shows the engine that thinks now: what another engine said goes
// when an engine is chosen, a level stepped, a move taken back; a notice of
// the level follows the level however it changes.
TEST_F(ControllerTest, ThePanelForgetsAnotherEnginesLineAndTheLevelNoticeFollowsTheLevel) {
  // Each entry pairs a label for failure messages with an action, so that three different commands
  // go through the same check.
  const struct {
    const char* what;
    std::function<void(PainterHelper&)> act;
  } changes[] = {
      {"engine 3 chosen", [](PainterHelper& g) { g.command(Command::engine3); }},
      {"a level stepped", [](PainterHelper& g) { g.command(Command::levelUp); }},
      {"a take back", [](PainterHelper& g) { g.command(Command::takeBack); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    game->NewGame();
    if (!game->humanWhite) game->NewGame();
    ticks(10);
    humanPlaysE2E4();
    // Published before the tick below, which copies it into the panel; the list after the score is
    // the line, here a single move.
    tarvo->progress.Publish({5, false, -85, {"e7e5"}});
    game->activeEngine = 2;
    ticks(1);
    ASSERT_EQ(game->thinking.line(), "e5");
    game->stopThinking();
    change.act(*game);
    EXPECT_EQ(game->thinking.line(), "");
    EXPECT_EQ(game->thinking.score(), "");
    // Longer than the lamp and pause of a chosen engine, 20 + 15 ticks, so the engine step runs
    // again and could bring back old progress if it were still held.
    ticks(40);
    EXPECT_EQ(game->thinking.score(), "") << "nor does it come back from the stopped search";
  }
  game->command(Command::levelDown);
  ASSERT_TRUE(game->notice.ofLevel);
  game->command(Command::engine2);
  // A search from position 0 can match only at the very start, so a result of 0 means that the
  // notice begins with this text, whatever settings follow.
  EXPECT_EQ(game->notice.text.rfind("Level " + std::to_string(ladder::FullLevel(2)) + ": Tarvo", 0), 0u)
      << game->notice.text;
}

}  // namespace
