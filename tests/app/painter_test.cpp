// The screen's geometry, drawn on a recording canvas.
#include "app/painter.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

#include "app/side_panel.h"
#include "tests/app/fake_adapters.h"
#include "tests/app/fake_platform.h"

namespace {

using Rect = toolkit::Rect;

// Strokes in this colour mark the active engine's button. One test filters them out to count only
// the frames on squares, another picks them out to check the mark itself.
constexpr toolkit::Color kActiveEngineFrame = 0xFFFFC107;

// Puts coordinate moves ("e2e4 e7e5") on the game's sheet, as played.
void playOnSheet(PainterHelper& game, const std::string& moves) {
  // Splits on whitespace, so an empty string plays nothing. Each word has to be a readable
  // coordinate move, because the parse result is dereferenced at once.
  std::istringstream in(moves);
  for (std::string word; in >> word;) game.chessGame.Play(*rules::ParseCoordinates(word));
}

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.left, expected.left, 1e-9) << what;
  EXPECT_NEAR(actual.top, expected.top, 1e-9) << what;
  EXPECT_NEAR(actual.right, expected.right, 1e-9) << what;
  EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9) << what;
}

// Fixture with one game around a fake referee and no engines. Image slots start empty; a test that
// looks for pictures must call giveImages() before it paints.
class PainterTest : public ::testing::Test {
 protected:
  PainterTest() {
    // The raw pointer is taken before the referee is moved into the game. The game owns it from
    // then on, so `referee` may be used only while `game` lives.
    auto zaz = std::make_unique<FakeReferee>(log);
    referee = zaz.get();
    game = std::make_unique<PainterHelper>(std::move(zaz), nullptr, nullptr);
  }
  // Every slot gets an image of the size the game's files have.
  void giveImages() {
    for (std::size_t i = 0; i < images.size(); ++i) {
      // The sizes matter to the expected rectangles: 60 for the first sixteen slots, which hold
      // the pieces, 226 for the status pictures, 16 from the lamps on and 100 for the rest. The
      // status range is tested before the lamps, so it wins if the conditions overlap.
      const int size = i < 16 ? 60 : (i >= imgYourMove && i <= imgRepeating) ? 226 : i >= imgLampOn ? 16 : 100;
      images[i] = std::make_shared<FakeImage>(size, size);
      // Game and fixture share the same image object, which lets drawnImage() recognise a slot by
      // its address.
      game->images[i] = images[i];
    }
  }
  // Canvas and painter are new at each call, so what carries over from one paint to the next is
  // what the game holds: sqSize and the recorded rectangles.
  RecordingCanvas paint(double w, double h) {
    RecordingCanvas canvas;
    myPainter(*game).paint(canvas, {w, h});
    return canvas;
  }
  // Gives the first drawing of the slot's image, or null if it wasn't drawn. The pointer goes into
  // canvas.ops, so it is valid only until that canvas is assigned again or destroyed.
  const RecordingCanvas::Op* drawnImage(const RecordingCanvas& canvas, std::size_t slot) {
    for (const auto& op : canvas.ops)
      if (op.kind == "image" && op.image == images[slot].get()) return &op;
    return nullptr;
  }

  // Declared before `game` so that it is destroyed after it: the referee the game owns was built
  // on this log.
  CallLog log;
  FakeReferee* referee = nullptr;
  std::unique_ptr<PainterHelper> game;
  std::array<toolkit::ImagePtr, imageSlotCount> images{};
};

TEST(SquareSize, FitsTheWindow) {
  struct Case {
    double w, h, sqSize;
  };
  // In a wide window the height sets the size when it is the tighter side: 600 less two margins of
  // 10 leaves 580, or 72 whole pixels for each of 8 squares. The last two cases pin the bounds: 30
  // even where the board can't fit 120 x 90, and 90 however large the window.
  for (const Case& c : {Case{800, 600, 72}, Case{600, 650, 68}, Case{620, 700, 70}, Case{1280, 720, 87},
                        Case{120, 90, 30}, Case{3000, 2500, 90}}) {
    CallLog log;
    PainterHelper game(std::make_unique<FakeReferee>(log), nullptr, nullptr);
    RecordingCanvas canvas;
    myPainter(game).paint(canvas, {c.w, c.h});
    EXPECT_EQ(game.sqSize, c.sqSize) << c.w << " x " << c.h;
    // The same window settles the same way at the next paint.
    myPainter(game).paint(canvas, {c.w, c.h});
    // sqSize is kept in the game between paints, so a second paint could start from the first
    // one's result. It has to arrive at the same number instead of creeping.
    EXPECT_EQ(game.sqSize, c.sqSize) << c.w << " x " << c.h;
  }
}

// Whatever the window, as long as the smallest layout fits it: the board
// keeps 10 px to the window's edge at the top and left and on its far side
// (the bottom in a wide window, the right in an upright one), and every
// square, button and picture lies inside the window. The status picture's
// lower part is transparent and may pass the bottom edge.
TEST(SquareSize, NothingIsClippedAtAnySizeTheLayoutsAllow) {
  struct Limit {
    const char* what;
    double w, h, sqSize;
  };
  // Pairs on either side of a boundary. At 1000 x 740 the board takes 10 + 8 * 90 + 10 = 740 and
  // just fits; at 739 it drops to 89. A square window counts as upright, so 700 x 700 and 701 x
  // 700 use different layouts and get 75 and 71.
  const Limit limits[] = {
      {"1280 x 720: 14 px below the board", 1280, 720, 87},
      {"the smallest wide window", 293, 260, 30},
      {"the smallest upright window", 263, 280, 30},
      {"square: upright", 700, 700, 75},
      {"one wider: wide", 701, 700, 71},
      {"wide, just tall enough for 90", 1000, 740, 90},
      {"wide, one short of it", 1000, 739, 89},
      {"upright, just wide enough for 90", 790, 1000, 90},
      {"upright, one short of it", 789, 1000, 89},
      {"huge", 3000, 2500, 90},
  };
  for (const Limit& limit : limits) {
    CallLog log;
    PainterHelper game(std::make_unique<FakeReferee>(log), nullptr, nullptr);
    RecordingCanvas canvas;
    myPainter(game).paint(canvas, {limit.w, limit.h});
    EXPECT_EQ(game.sqSize, limit.sqSize) << limit.what;
  }
  // The steps 11 and 13 are odd, so widths and heights pass through every remainder modulo 8 and
  // rounding to whole squares is tried in each position.
  for (double w = 263; w <= 1500; w += 11) {
    for (double h = 260; h <= 1200; h += 13) {
      if ((w > h && w < 293) || (w <= h && h < 280)) continue;  // below the smallest layout
      CallLog log;
      auto referee = std::make_unique<FakeReferee>(log);
      // Pieces on the four corners a1, h1, a8 and h8 put pictures at the board's extremes, where
      // clipping would show first.
      for (std::int64_t sq : {0, 7, 56, 63}) referee->pieces[sq] = {0, 0};
      PainterHelper game(std::move(referee), nullptr, nullptr);
      for (std::size_t i = 0; i < game.images.size(); ++i) game.images[i] = std::make_shared<FakeImage>(100, 100);
      game.images[imgYourMove] = std::make_shared<FakeImage>(226, 226);
      // The status slot gets a rectangle only when there is a status to show. Without this flag
      // btDatas[7].rect would be empty when it is dereferenced below.
      game.isYourMove = true;
      RecordingCanvas canvas;
      myPainter(game).paint(canvas, {w, h});
      const std::string at = std::to_string(int(w)) + " x " + std::to_string(int(h));
      const double boardEnd = 10 + 8 * game.sqSize;
      EXPECT_EQ(game.sqDatas[56].rect->top, 10) << at;
      // The far side is the right edge in an upright window and the bottom in a wide one. At 1280
      // x 720 the board ends at 10 + 8 * 87 = 706, and 716 is within 720.
      EXPECT_LE(boardEnd + 10, w <= h ? w : h) << at;
      // The tolerance is only on the right and bottom, whose values are sums of fractions.
      // bottomToo is false for the status slot and its picture, which may hang below the window.
      auto inside = [&](const toolkit::Rect& rect, bool bottomToo, const std::string& what) {
        EXPECT_GE(rect.left, 0) << what << " at " << at;
        EXPECT_GE(rect.top, 0) << what << " at " << at;
        EXPECT_LE(rect.right, w + 1e-9) << what << " at " << at;
        if (bottomToo) {
          EXPECT_LE(rect.bottom, h + 1e-9) << what << " at " << at;
        }
      };
      for (std::size_t sq = 0; sq < 64; ++sq) inside(*game.sqDatas[sq].rect, true, "square " + std::to_string(sq));
      for (std::size_t slot = 0; slot < 7; ++slot)
        inside(*game.btDatas[slot].rect, true, "button " + std::to_string(slot));
      inside(*game.btDatas[7].rect, false, "status");
      for (const auto& op : canvas.of("image")) inside(op.rect, op.image != game.image(imgYourMove), "a picture");
    }
  }
}

TEST_F(PainterTest, UprightWindowAtSquareSize70) {
  giveImages();
  referee->pieces[12] = {0, 5};  // white pawn on e2
  game->isYourMove = true;
  const RecordingCanvas canvas = paint(620, 700);
  ASSERT_EQ(game->sqSize, 70);
  // Squares count from a1 = 0 along the ranks, so 12 is file 4, rank 1. With White at the bottom
  // that gives left 10 + 4 * 70 = 290 and top 10 + 6 * 70 = 430.
  expectRect(*game->sqDatas[12].rect, {290, 430, 360, 500}, "square e2");
  const auto* pawn = drawnImage(canvas, 5);
  ASSERT_NE(pawn, nullptr);
  // The piece is 49 px wide, 0.7 of the square, and starts 10 px right of and 12 px below the
  // square's corner. Other tests reuse this rectangle for e2.
  expectRect(pawn->rect, {300, 442, 349, 491}, "white pawn on e2");
  expectRect(*game->btDatas[0].rect, {4, 564, 88, 648}, "button slot 0");
  // drawnImage() returns the first match, so this pins the unlit lamp that is painted first, the
  // one on slot 2.
  const auto* lamp = drawnImage(canvas, imgLampOff);
  ASSERT_NE(lamp, nullptr);
  expectRect(lamp->rect, {186.2, 610.4, 200.6, 624.8}, "slot 2's lamp");
  expectRect(*game->btDatas[7].rect, {488, 540, 614, 666}, "status slot 7");
  // Buttons are drawn at their natural size / 1.2, centred.
  const auto* newGame = drawnImage(canvas, imgNewGame);
  ASSERT_NE(newGame, nullptr);
  // The picture is 83.3 px wide and the cell around it 84, that is 1.2 squares of 70. The two
  // sizes come from different sources and agree only roughly.
  EXPECT_NEAR(newGame->rect.width(), 100 / 1.2, 1e-9);
}

TEST_F(PainterTest, WideWindowPutsTheButtonsInAColumn) {
  paint(800, 600);
  ASSERT_EQ(game->sqSize, 72);
  // With squares of 72 this is 1 + 0.2 / 18, about 1.011, so the inset 4 * r is about 4.04 px. The
  // column starts at 8 * 72 = 576, slot 1 lies one square down, and a cell is 72 * 1.2 = 86.4 px
  // on a side.
  const double r = 1 - (7 - 7.2) / 18;
  expectRect(*game->btDatas[1].rect, {576 + 4 * r, 72 + 4 * r, 576 + 4 * r + 72 * 1.2, 72 + 4 * r + 72 * 1.2},
             "slot 1");
}

TEST_F(PainterTest, TurnedBoardHasH8AtTheBottomLeft) {
  game->humanWhite = false;
  paint(620, 700);
  // Turning mirrors both axes: h8 takes the corner a1 has for White, with its top at 10 + 7 * 70 =
  // 500, and a1 goes to the top right.
  expectRect(*game->sqDatas[63].rect, {10, 500, 80, 570}, "h8");
  expectRect(*game->sqDatas[0].rect, {500, 10, 570, 80}, "a1");
}

TEST_F(PainterTest, SquareColoursAndFrames) {
  giveImages();
  referee->pieces[12] = {0, 5};
  game->selSquare = 12;
  // e3 once and e4 twice. The repeated target is deliberate: the painter draws a frame for each
  // entry and doesn't merge equal squares.
  game->targetSqs = {20, 28, 28};
  const RecordingCanvas canvas = paint(620, 700);
  int light = 0, dark = 0;
  for (const auto& op : canvas.of("fill")) {
    if (op.color == 0xFFF0EFCA) ++light;
    if (op.color == 0xFF643D2B) ++dark;
  }
  // Half of the 64 squares each. This holds because no move has been played, so no square carries
  // the last-move tint.
  EXPECT_EQ(light, 32);
  EXPECT_EQ(dark, 32);
  std::vector<RecordingCanvas::Op> frames;
  for (const auto& op : canvas.of("stroke"))
    if (op.color != kActiveEngineFrame) frames.push_back(op);
  // Ranks are drawn from the top: e4's two target frames (one per move), e3's, then e2's piece.
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(frames[i].color, 0xFFEB0047u);
  expectRect(frames[0].rect, *game->sqDatas[28].rect, "target e4");
  expectRect(frames[1].rect, *game->sqDatas[28].rect, "target e4 again");
  expectRect(frames[2].rect, *game->sqDatas[20].rect, "target e3");
  EXPECT_EQ(frames[3].color, 0xFF0056EBu);  // around the piece, not the square
  expectRect(frames[3].rect, {300, 442, 349, 491}, "selection frame");
  for (const auto& frame : frames) EXPECT_EQ(frame.width, 3.0);
}

TEST_F(PainterTest, ExplosionOnlyOverACapturedPiece) {
  giveImages();
  struct Case {
    const char* what;
    bool targetOccupied;
    std::int64_t animCnt;
    std::optional<std::size_t> frame;
  };
  // animCnt counts down to the end of the flight, so a smaller number means a later frame. The
  // explosion starts at 7, and an empty target square gives none at a count where a capture would
  // be showing one.
  const Case cases[] = {
      {"capture, early", true, 8, std::nullopt},
      {"capture", true, 7, imgExpl1},
      {"capture", true, 4, imgExpl2},
      {"capture", true, 3, imgExpl3},
      {"capture, last tick", true, 1, imgExpl4},
      {"en passant or castling: empty target", false, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    referee->pieces.clear();
    referee->pieces[36] = {0, 5};                        // white pawn e5
    if (c.targetOccupied) referee->pieces[43] = {1, 4};  // black knight d6
    // Hides the piece on its starting square as during a real flight. It is paired with
    // RestorePieceSq() at the end of the loop, so each case starts with nothing hidden.
    referee->HidePieceSq(36);
    game->animFrom = 36;
    game->animTo = 43;
    game->animCnt = c.animCnt;
    const RecordingCanvas canvas = paint(620, 700);
    for (std::size_t slot :
         {std::size_t(imgExpl1), std::size_t(imgExpl2), std::size_t(imgExpl3), std::size_t(imgExpl4)}) {
      const bool drawn = drawnImage(canvas, slot) != nullptr;
      // An empty optional equals no slot, so the cases without a frame require that none of the
      // four pictures is drawn.
      EXPECT_EQ(drawn, c.frame == slot) << c.what << " animCnt " << c.animCnt << " slot " << slot;
    }
    referee->RestorePieceSq();
  }
}

TEST_F(PainterTest, FlyingPieceMovesATenthPerTick) {
  giveImages();
  referee->pieces[12] = {0, 5};
  referee->HidePieceSq(12);
  game->animFrom = 12;
  game->animTo = 28;
  game->animCnt = 10;
  auto canvas = paint(620, 700);
  ASSERT_NE(drawnImage(canvas, 5), nullptr);
  expectRect(drawnImage(canvas, 5)->rect, {300, 442, 349, 491}, "t = 0");
  game->animCnt = 5;
  canvas = paint(620, 700);
  // Half the count is half the way: e2 to e4 is two squares or 140 px, so the pawn stands 70 px
  // higher, with its top at 442 - 70 = 372.
  expectRect(drawnImage(canvas, 5)->rect, {300, 372, 349, 421}, "t = 0.5");
}

TEST_F(PainterTest, EmptyImageSlotsDrawNothingButRectanglesAreRecorded) {
  referee->pieces[12] = {0, 5};
  // Makes the eighth button slot, the status, take part; otherwise its rectangle would stay empty
  // and the loop over 8 slots would fail.
  game->isYourMove = true;
  const RecordingCanvas canvas = paint(620, 700);
  EXPECT_TRUE(canvas.of("image").empty());
  // The recorded rectangles are what taps are aimed at, so the board and buttons must have theirs
  // before the pictures have arrived.
  for (std::size_t slot = 0; slot < 8; ++slot) EXPECT_TRUE(game->btDatas[slot].rect.has_value()) << slot;
  for (std::size_t sq = 0; sq < 64; ++sq) EXPECT_TRUE(game->sqDatas[sq].rect.has_value()) << sq;
}

TEST_F(PainterTest, StatusImageFollowsThePriorityRules) {
  giveImages();
  struct Case {
    bool repetition, yourMove, stalemate, check, mate;
    const char* result;
    bool thinking;
    std::optional<std::size_t> expected;
  };
  // Several flags are set at once to show which wins: your move beats repetition, check and
  // stalemate beat your move, mate beats check, and thinking beats check. For mate the result text
  // picks between the two pictures.
  const Case cases[] = {
      {false, false, false, false, false, "", false, std::nullopt},
      {true, false, false, false, false, "", false, imgRepeating},
      {true, true, false, false, false, "", false, imgYourMove},
      {false, true, false, true, false, "", false, imgCheck},
      {false, true, true, false, false, "1/2-1/2", false, imgStaleMate},
      {false, false, false, true, true, "1-0", false, imgCheckMate10},
      {false, false, false, false, true, "0-1", false, imgCheckMate01},
      {false, false, false, true, false, "", true, imgThinking},
  };
  for (const Case& c : cases) {
    game->isRepetition = c.repetition;
    game->isYourMove = c.yourMove;
    game->isStaleMate = c.stalemate;
    game->isCheck = c.check;
    game->isCheckMate = c.mate;
    game->resultTxt = c.result;
    game->isThinking = c.thinking;
    // Clears what the previous case left, so that a rectangle found after the paint was set by
    // this paint.
    game->btDatas[7].rect.reset();
    const RecordingCanvas canvas = paint(620, 700);
    for (std::size_t slot = imgYourMove; slot <= imgRepeating; ++slot)
      EXPECT_EQ(drawnImage(canvas, slot) != nullptr, c.expected == slot) << "slot " << slot;
    EXPECT_EQ(game->btDatas[7].rect.has_value(), c.expected.has_value());
  }
}

// The engine that answers the human carries a steady lit frame around its
// button's cell, in both layouts, from the first paint (before any image),
// and no other button does; the busy lamp is another matter.
TEST_F(PainterTest, TheActiveEngineButtonCarriesAFrame) {
  // The pass without images has to come first, since giveImages() isn't undone afterwards.
  for (bool withImages : {false, true}) {
    if (withImages) giveImages();
    for (auto [w, h] : {std::pair{620.0, 700.0}, {800.0, 600.0}}) {
      for (std::int64_t engine = 1; engine <= 3; ++engine) {
        game->activeEngine = engine;
        // With engine 2 or 3 active the referee's own countdown runs, so a frame that followed the
        // lamp instead of activeEngine would land on the wrong button.
        game->Zaz->thinkCnt = engine == 1 ? 0 : 2;  // another engine's lamp lit
        const RecordingCanvas canvas = paint(w, h);
        std::vector<RecordingCanvas::Op> marks;
        for (const auto& op : canvas.of("stroke"))
          if (op.color == kActiveEngineFrame) marks.push_back(op);
        const std::string what = std::to_string(int(w)) + " x " + std::to_string(int(h)) + ", engine " +
                                 std::to_string(engine) + (withImages ? "" : ", no images yet");
        ASSERT_EQ(marks.size(), 1u) << what;
        // Engines 1 to 3 have the button slots 2 to 4.
        const Rect slot = *game->btDatas[static_cast<std::size_t>(engine + 1)].rect;
        const double a = game->sqSize;
        // The frame is inset by a tenth of a square on each side. The cell is 1.2 squares wide, so
        // the frame is exactly one square wide: 84 - 14 = 70 at size 70.
        expectRect(marks[0].rect,
                   {slot.left + 0.1 * a, slot.top + 0.1 * a, slot.right - 0.1 * a, slot.bottom - 0.1 * a}, what);
        EXPECT_EQ(marks[0].width, 3.0) << what;
      }
    }
  }
}

TEST_F(PainterTest, LampLightsWhileTheEngineCountsDown) {
  giveImages();
  // Either counter alone lights the lamp, so each is tried with the other at zero, and then both
  // at zero turn it off.
  game->Zaz->pickCnt = 5;
  auto canvas = paint(620, 700);
  EXPECT_NE(drawnImage(canvas, imgLampOn), nullptr);
  game->Zaz->pickCnt = 0;
  game->Zaz->thinkCnt = 2;
  canvas = paint(620, 700);
  EXPECT_NE(drawnImage(canvas, imgLampOn), nullptr);
  game->Zaz->thinkCnt = 0;
  canvas = paint(620, 700);
  EXPECT_EQ(drawnImage(canvas, imgLampOn), nullptr);
}

}  // namespace

namespace {

constexpr toolkit::Color kLastMoveLight = 0xFFF3E17A;
constexpr toolkit::Color kLastMoveDark = 0xFFAD8630;

// The fill of the square drawn at `rect`, the last one drawn there.
toolkit::Color squareFill(const RecordingCanvas& canvas, const Rect& rect) {
  toolkit::Color color = 0;
  for (const auto& op : canvas.of("fill"))
    if (op.rect == rect) color = op.color;
  return color;
}

TEST_F(PainterTest, TheLastMovesSquaresAreTintedApartByShadeAndTheTintTurnsWithTheBoard) {
  // A single step is chosen so that the two squares differ in shade and both tints are seen in one
  // paint.
  game->chessGame.Play({12, 20, 0});  // e2 light, e3 dark
  RecordingCanvas canvas = paint(1280, 720);
  EXPECT_EQ(squareFill(canvas, *game->sqDatas[12].rect), kLastMoveLight);
  EXPECT_EQ(squareFill(canvas, *game->sqDatas[20].rect), kLastMoveDark);
  EXPECT_EQ(squareFill(canvas, *game->sqDatas[28].rect), 0xFFF0EFCA) << "e4 keeps its colour";
  // Copied by value, since the next paint records a new rectangle in the same place.
  const Rect e2White = *game->sqDatas[12].rect;
  game->humanWhite = false;
  canvas = paint(1280, 720);
  EXPECT_NE(*game->sqDatas[12].rect, e2White) << "e2 is elsewhere on the turned board";
  EXPECT_EQ(squareFill(canvas, *game->sqDatas[12].rect), kLastMoveLight);
}

// Letters along the bottom edge, numbers along the left one, in the other
// shade's colour; for Black the bottom row reads h to a and the column 8 to 1.
TEST_F(PainterTest, CoordinatesStandOnTheEdgeSquaresAndTurnWithTheBoard) {
  for (const bool white : {true, false}) {
    game->humanWhite = white;
    const RecordingCanvas canvas = paint(1280, 720);
    std::string bottom, left;
    // Letters are told from numbers by their right alignment. The strings are joined in drawing
    // order, so this also fixes that order: files from left to right and ranks from top to bottom.
    for (const auto& op : canvas.of("text")) {
      if (op.rect.left > 10 + 8 * game->sqSize) continue;  // the panel's
      if (op.align == toolkit::TextAlign::right)
        bottom += op.text;
      else
        left += op.text;
    }
    EXPECT_EQ(bottom, white ? "abcdefgh" : "hgfedcba");
    EXPECT_EQ(left, white ? "87654321" : "12345678");
  }
}

TEST_F(PainterTest, ThePromotionChooserShowsQueenRookBishopKnightFromThePromotionSquare) {
  giveImages();
  referee->pieces[48] = {0, 5};  // a white pawn on a7
  referee->targets[48] = {56};
  // Taps are resolved against painted squares, so a paint has to come before the first one.
  paint(1280, 720);
  game->verifyTap(game->sqDatas[48].rect->left + 5, game->sqDatas[48].rect->top + 5);
  // The first tap selects the pawn and this one names a8. The move then waits for the choice of
  // piece instead of starting.
  game->verifyTap(game->sqDatas[56].rect->left + 5, game->sqDatas[56].rect->top + 5);
  ASSERT_TRUE(game->board.promotionPending());
  const RecordingCanvas canvas = paint(1280, 720);
  // a8, a7, a6 and a5: the chooser runs from the promotion square towards the middle of the board,
  // one square for each piece.
  const std::int64_t squares[4] = {56, 48, 40, 32};
  for (std::int64_t k = 0; k < 4; ++k) {
    const Rect cell = *game->sqDatas[static_cast<std::size_t>(squares[k])].rect;
    // No queen, rook, bishop or knight stands on this board, so a picture of one can only come
    // from the chooser. The slots after the king follow the order of the choices.
    const RecordingCanvas::Op* piece = drawnImage(canvas, static_cast<std::size_t>(imgWhiteKing + 1 + k));
    ASSERT_NE(piece, nullptr) << k;
    EXPECT_TRUE(cell.contains({(piece->rect.left + piece->rect.right) / 2, (piece->rect.top + piece->rect.bottom) / 2}))
        << "piece " << k << " over its square";
  }
  // The knight's square chooses the knight.
  const Rect knight = *game->sqDatas[32].rect;
  game->verifyTap(knight.left + 5, knight.top + 5);
  EXPECT_FALSE(game->board.promotionPending());
  EXPECT_EQ(game->animPromotion, 'n');
}

TEST_F(PainterTest, ThePanelListsTheMovesAndShowsTheTypedMoveAndTheNotice) {
  playOnSheet(*game, "e2e4 e7e5 g1f3");
  game->board.typedMove = "Nc6";
  game->notice.show("Saved to game.pgn");
  const RecordingCanvas canvas = paint(1280, 720);
  std::vector<std::string> texts;
  // Text starting right of the board belongs to the panel. This keeps the coordinates on the edge
  // squares out of the list.
  for (const auto& op : canvas.of("text"))
    if (op.rect.left > 10 + 8 * game->sqSize) texts.push_back(op.text);
  for (const char* want : {"ZAZ", "1.", "e4", "e5", "2.", "Nf3", "Move: Nc6", "Saved to game.pgn"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(want)), texts.end()) << want;
  // The last move is marked: bold on its own background.
  bool marked = false;
  for (const auto& op : canvas.of("text"))
    marked = marked || (op.text == "Nf3" && op.font.weight == toolkit::FontWeight::bold);
  EXPECT_TRUE(marked);
}

// Whether `text` is well-formed UTF-8 (no character cut short).
bool WholeUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST_F(PainterTest, ALineCutToThePanelEndsInAWholeCharacterAndTheEllipsis) {
  // Characters of two, three and one bytes: a cut made by counting bytes would split one of the
  // longer ones.
  for (const char* letter : {"\xC3\xA9", "\xE2\x99\x98", "e"}) {  // é, ♘, e
    game->notice.clear();
    // No spaces, so the line has nowhere to wrap between words and must be cut.
    for (int i = 0; i < 3000; ++i) game->notice.text += letter;
    const RecordingCanvas canvas = paint(1280, 720);
    bool cut = false;
    for (const auto& op : canvas.of("text")) {
      EXPECT_TRUE(WholeUtf8(op.text)) << op.text;
      // These three bytes are the ellipsis in UTF-8.
      cut = cut || op.text.find("\xE2\x80\xA6") != std::string::npos;
    }
    EXPECT_TRUE(cut) << letter;
  }
}

// A notice wider than the panel wraps over lines and is shown whole, in the
// calm colour for information and the warning colour for a refusal.
TEST_F(PainterTest, ANoticeWrapsWholeInTheColourOfItsTone) {
  const std::string text =
      "Saved to /home/you/Documents/Brelo Chess 2027-01-03 00-21-10.pgn, beside the games you saved before it";
  for (const Notice::Tone tone : {Notice::Tone::information, Notice::Tone::warning}) {
    game->notice.show(text, tone);
    const RecordingCanvas canvas = paint(1280, 720);
    std::string shown;
    std::set<toolkit::Color> colours;
    std::size_t lines = 0;
    for (const auto& op : canvas.of("text")) {
      // Leaves out the board's coordinates and the panel's upper part, so that what remains is the
      // notice. No moves are played here, which keeps the move list from adding text.
      if (op.rect.left < 10 + 8 * game->sqSize || op.rect.top < 200) continue;
      shown += (shown.empty() ? "" : " ") + op.text;
      colours.insert(op.color);
      ++lines;
    }
    // The lines are joined with one space, so this equality holds only if the text breaks at its
    // spaces and no word is lost, repeated or shortened.
    EXPECT_EQ(shown, text);
    EXPECT_GT(lines, 1u);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(*colours.begin(), tone == Notice::Tone::warning ? 0xFFFF8A80u : 0xFF9CCC65u);
  }
}

// The level under the engine line in both layouts, with "-" and "+" beside
// it, faint at the ladder's ends; a tap on a painted control steps it.
TEST(PanelLevel, ShowsTheLevelUnderTheEngineWithItsControlsAndTheirTapsStepIt) {
  constexpr toolkit::Color kEnabled = 0xFF3C4C54, kDisabled = 0xFF2E3A40;
  const std::int64_t top = static_cast<std::int64_t>(ladder::Levels().size());
  struct Layout {
    const char* what;
    double w, h;
  };
  for (const Layout& layout : {Layout{"wide", 1280, 720}, Layout{"upright", 620, 1000}}) {
    // The bottom, middle and top of the ladder: "-" is faint at the first, "+" at the last, and
    // neither in between.
    for (std::int64_t number : {std::int64_t{1}, (top + 1) / 2, top}) {
      SCOPED_TRACE(std::string(layout.what) + ", level " + std::to_string(number));
      CallLog log;
      auto zaz = std::make_unique<FakeReferee>(log);
      FakeReferee* referee = zaz.get();
      PainterHelper game(std::move(zaz), std::make_unique<FakeEngine>("Tarvo", log, &referee->whiteToMove),
                         std::make_unique<FakeEngine>("Gorvel", log, &referee->whiteToMove));
      game.levels.select(number);
      for (int i = 0; i < 20 + 15; ++i) game.gameloop();
      RecordingCanvas canvas;
      myPainter(game).paint(canvas, {layout.w, layout.h});
      ASSERT_TRUE(game.layout().panel && game.layout().levelDown && game.layout().levelUp);
      const ladder::Level& level = ladder::LevelAt(number);
      // A level without a positive rating is shown by its number alone.
      const std::string label = level.rating > 0 ? ladder::LevelLabel(level) : "Level " + std::to_string(number);
      const RecordingCanvas::Op* engineLine = nullptr;
      const RecordingCanvas::Op* levelLine = nullptr;
      for (const auto& op : canvas.ops) {
        if (op.kind != "text") continue;
        // Matches the start of the text, since the engine line may go on after the name, and keeps
        // the first such line.
        if (op.text.rfind(SidePanel::engineName(level.engine), 0) == 0 && !engineLine) engineLine = &op;
        if (op.text == label) levelLine = &op;
      }
      ASSERT_TRUE(engineLine && levelLine);
      EXPECT_GE(levelLine->rect.top, engineLine->rect.bottom) << "under the engine line";
      const toolkit::Rect down = *game.layout().levelDown, up = *game.layout().levelUp;
      EXPECT_LE(levelLine->rect.right, down.left);
      EXPECT_NEAR(down.top, up.top, 1e-9);
      // Each control: its face and its sign, faint where it cannot step.
      for (const auto& [rect, sign, enabled] :
           {std::tuple{down, "\xE2\x88\x92", number > 1}, std::tuple{up, "+", number < top}}) {
        bool face = false, drawn = false;
        for (const auto& op : canvas.ops) {
          if (op.kind == "fill" && op.rect.left == rect.left && op.rect.top == rect.top)
            face = op.color == (enabled ? kEnabled : kDisabled);
          if (op.kind == "text" && op.text == sign && op.rect.left == rect.left) drawn = true;
        }
        EXPECT_TRUE(face) << sign << (enabled ? " raised" : " faint");
        EXPECT_TRUE(drawn) << sign;
      }
      // A tap on "+" where it can step, on "-" at the top.
      const bool stepUp = number < top;
      const toolkit::Rect control = stepUp ? up : down;
      game.verifyTap((control.left + control.right) / 2, (control.top + control.bottom) / 2);
      EXPECT_EQ(game.chessGame.level, number + (stepUp ? 1 : -1));
      // The step must change the engine along with the level, as neighbouring levels may belong to
      // different engines.
      EXPECT_EQ(game.activeEngine, ladder::LevelAt(game.chessGame.level).engine);
    }
  }
}

TEST_F(PainterTest, TheWheelScrollsTheMoveListAndAMoveBringsItsEndBack) {
  std::string record;
  // Knights out and back: a long game that fits no panel.
  for (int i = 0; i < 30; ++i) record += "g1f3 g8f6 f3g1 f6g8 ";
  playOnSheet(*game, record);
  paint(1280, 720);
  ASSERT_TRUE(game->layout().panel);
  // Without rows beyond the visible ones there would be nothing to scroll and the checks below
  // would mean nothing.
  ASSERT_GT(static_cast<std::int64_t>(game->chessGame.sheet().Rows().size()), game->layout().listRowsShown);
  const toolkit::Point inside{game->layout().panel->left + 20, game->layout().panel->top + 100};
  EXPECT_FALSE(game->scrollMoveList({5, 5}, -3)) << "over the board";
  EXPECT_TRUE(game->scrollMoveList(inside, -3));
  // Each wheel step moves two rows. listScroll is 0 at the end of the list and grows towards its
  // beginning.
  EXPECT_EQ(game->board.listScroll, 6);
  EXPECT_TRUE(game->scrollMoveList(inside, -1000));
  // The scroll stops where the first row is in view: total rows less the rows shown, however far
  // the wheel turns.
  EXPECT_EQ(game->board.listScroll,
            static_cast<std::int64_t>(game->chessGame.sheet().Rows().size()) - game->layout().listRowsShown);
  EXPECT_TRUE(game->scrollMoveList(inside, 2));
  EXPECT_EQ(game->board.listScroll,
            static_cast<std::int64_t>(game->chessGame.sheet().Rows().size()) - game->layout().listRowsShown - 4);
  game->animFrom = 6;  // g1f3
  game->animTo = 21;
  // Finishes a move without running the flight's ticks. g1 to f3 fits the position, since the
  // knights are home and it is White's turn.
  game->MoveAfterAnimation();
  EXPECT_EQ(game->board.listScroll, 0);
}

}  // namespace
