// Draw recognition: the small endgames that are drawn whatever is played,
// and the drawish scales that shrink the stronger side's advantage.
#include <gtest/gtest.h>

#include "tests/engines/tarvo/tarvo_knowledge_util.h"

namespace {

using tarvo::i64;
using tarvo_test::QuietEngine;

// Checks the engine's draw knowledge from tables of positions, at two levels: recog_draw gives a
// plain yes or no, while the evaluation gives each side a scale that shrinks its advantage. The
// last two tests follow those scales into the final score, once where they are zero and once where
// they are small. Each table row carries a reason, printed when its check fails.
struct DrawCase {
  const char* fen;
  bool draw;
  const char* why;
};

// Many drawn rows have a near twin that is not drawn, so a rule that is too broad fails as well.
// With the a-pawn, the bishop on c1 runs on dark squares and can never control a8, a light one;
// from b1 it can.
const DrawCase kRecognised[] = {
    {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", true, "bare kings"},
    {"8/8/4k3/8/8/3KB3/8/8 b - - 0 1", true, "king and bishop"},
    {"8/8/4kn2/8/8/3K4/8/8 w - - 0 1", true, "king and knight"},
    {"8/8/4k3/8/8/3KB3/4p3/8 w - - 0 1", false, "a bishop against a pawn is not a certain draw"},
    {"k7/8/8/8/P7/8/8/4K3 w - - 0 1", true, "rook pawn, defender in the corner, pawn side to move"},
    {"k7/8/8/8/P7/8/8/4K3 b - - 0 1", true, "rook pawn, defender in the corner, defender to move"},
    {"7k/8/8/8/7P/8/8/K7 w - - 0 1", true, "h-pawn mirrored to the a-file"},
    {"4k3/8/8/p7/8/8/8/K7 b - - 0 1", true, "Black's rook pawn, White king in the corner"},
    {"8/8/8/4k3/8/4P3/8/4K3 w - - 0 1", true, "defender two squares in front of a pawn on rank 3"},
    {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", false, "king in front of its pawn on the sixth rank wins"},
    {"4k3/8/8/3b4/8/3B4/8/4K3 w - - 0 1", true, "bishops on squares of one colour"},
    {"4k3/8/8/4b3/8/3B4/8/4K3 w - - 0 1", false, "bishops on squares of opposite colours"},
    {"k7/8/8/8/P7/8/8/2B1K3 w - - 0 1", true, "rook pawn with the wrong bishop"},
    {"k7/8/8/8/P7/8/8/1B2K3 w - - 0 1", false, "rook pawn with the right bishop"},
    {"k7/8/8/8/8/8/8/KBNN4 w - - 0 1", false, "five men with knights are not looked at"},
    {"4k3/8/8/8/8/8/6B1/4KB2 w - - 0 1", true, "two bishops of one side on light squares"},
    {"4k3/5b2/8/8/8/8/6B1/4KB2 b - - 0 1", true, "five men, all bishops on light squares"},
    {"4k3/4b3/8/8/8/8/6B1/4KB2 w - - 0 1", false, "five men, bishops on both colours"},
};

TEST(TarvoDrawTest, RecognisedDraws) {
  for (const DrawCase& c : kRecognised) {
    // A new engine for each row keeps anything cached for one position from affecting the next.
    QuietEngine q;
    EXPECT_EQ(q.engine.recog_draw(q.Set(c.fen)), c.draw) << c.why;
  }
}

// The scales count sixteenths of an advantage: 16 keeps it whole, 1 leaves a sixteenth and 0
// removes it. White's is compared with scale[0], Black's with scale[1].
struct ScaleCase {
  const char* fen;
  i64 white;
  i64 black;
  const char* why;
};

// The two sides are scaled separately: two knights against a bare king give White 0 but Black 2.
// Exchanging the colours must exchange the scales, as the last row shows: 1 and 0 become 0 and 1.
const ScaleCase kScales[] = {
    {"7K/8/8/8/8/8/1kp5/3Q4 w - - 0 1", 1, 1, "queen against a c-pawn on the seventh, king far away"},
    {"K7/8/8/8/8/8/1kp5/3Q4 w - - 0 1", 1, 1, "the same with the king nearer"},
    {"8/8/8/8/1K6/8/1kp5/3Q4 w - - 0 1", 16, 16, "the queen's king is close enough"},
    {"4k3/8/8/8/8/8/8/3NNK2 w - - 0 1", 0, 2, "two knights cannot mate"},
    {"4k3/8/8/8/8/8/4p3/3NNK2 w - - 0 1", 1, 8, "two knights against a pawn"},
    {"4k3/8/8/8/8/8/8/3QK1q1 w - - 0 1", 0, 0, "queen against queen"},
    {"6k1/8/8/8/8/8/8/R5Kr w - - 0 1", 0, 0, "rook against rook"},
    {"k7/8/8/8/P7/8/8/4K3 w - - 0 1", 0, 2, "lone rook pawn with the king in the corner"},
    {"8/8/k7/8/P7/8/8/2B1K1n1 w - - 0 1", 1, 0, "king in front of the pawn on a square the bishop never reaches"},
    {"8/8/8/k7/8/8/P7/2B1K1n1 b - - 0 1", 4, 0, "the same with the king beside the pawn's path"},
    {"8/8/8/k7/P7/8/8/1B2K1n1 w - - 0 1", 1, 0, "king right in front of the pawn"},
    {"1b2k1N1/8/8/p7/K7/8/8/8 b - - 0 1", 0, 1, "the same with the colours exchanged"},
};

TEST(TarvoDrawTest, DrawScales) {
  for (const ScaleCase& c : kScales) {
    QuietEngine q;
    tarvo::eval_terms_t terms;
    q.engine.evalpos_terms(q.Set(c.fen), terms);
    EXPECT_EQ(terms.scale[0], c.white) << c.why;
    EXPECT_EQ(terms.scale[1], c.black) << c.why;
  }
}

TEST(TarvoDrawTest, BothScalesZeroGiveExactlyZeroEvenWithNoise) {
  QuietEngine q;
  q.engine.eval_noise = true;
  // Repeated because with noise switched on a single zero could be chance; a zero scale must
  // cancel the noise too.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(q.engine.evalpos(q.Set("4k3/8/8/8/8/8/8/3QK1q1 w - - 0 1")), 0);
}

TEST(TarvoDrawTest, ScaledAdvantageIsDividedBySixteen) {
  QuietEngine q;
  tarvo::eval_terms_t far_terms, near_terms;
  const i64 drawn = q.engine.evalpos_terms(q.Set("7K/8/8/8/8/8/1kp5/3Q4 w - - 0 1"), far_terms);
  // With both scales 1 the queen's side keeps one sixteenth.
  EXPECT_GT(drawn, 0);
  // The two positions differ only in the white king, on h8 or b4. Near the pawn the scales are 16
  // and the total exceeds 400; far away they are 1, so an advantage of 800, say, would come out as
  // 50.
  EXPECT_LT(drawn, 100);
  q.engine.evalpos_terms(q.Set("8/8/8/8/1K6/8/1kp5/3Q4 w - - 0 1"), near_terms);
  EXPECT_GT(near_terms.total, 400);
}

}  // namespace
