// An evaluation's [%eval] text, both ways, and the texts it refuses.
#include "app/rules/evaluation.h"

#include <gtest/gtest.h>

namespace {

// Checks an evaluation's text in both directions: what EvalText writes must read back as the same
// value, ReadEvalText also takes some looser forms, and a refused text gives nullopt.
TEST(RulesEvaluation, WritesPawnsWithTwoDecimalsAndMatesWithTheirSign) {
  const std::pair<rules::Evaluation, const char*> cases[] = {
      {{false, 35}, "0.35"},  {{false, -5}, "-0.05"}, {{false, 0}, "0.00"}, {{false, -120}, "-1.20"},
      {{false, 912}, "9.12"}, {{true, 3}, "#3"},      {{true, -3}, "#-3"},
  };
  for (const auto& [eval, text] : cases) {
    EXPECT_EQ(rules::EvalText(eval), text);
    EXPECT_EQ(rules::ReadEvalText(text), eval) << text;
  }
}

TEST(RulesEvaluation, ReadsTheFormsOtherProgramsWrite) {
  // A missing decimal counts as zero, so "1.2" is 120 centipawns and "3" is 300; the number after
  // a comma is accepted but not kept.
  const std::pair<const char*, rules::Evaluation> cases[] = {
      {"1.2", {false, 120}}, {"+0.3", {false, 30}}, {"3", {false, 300}},
      {"-0", {false, 0}},    {"#+2", {true, 2}},    {"0.35,18", {false, 35}},
  };
  for (const auto& [text, eval] : cases) EXPECT_EQ(rules::ReadEvalText(text), eval) << text;
}

// "1000.01" and "#1001" are well formed and refused for their size.
TEST(RulesEvaluation, RefusesWhatIsNoScore) {
  for (const char* text : {"", "-", "#", "#0", "#-", "0.355", "1.", ".5", "a", "1e3", "0.35,", "0.35,x", "1000.01",
                           "#1001", "99999999", " 0.3"})
    EXPECT_EQ(rules::ReadEvalText(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
