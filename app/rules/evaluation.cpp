/*
 * Writes a score as text and reads it back, keeping the sign apart from the size in both
 * directions. The reader strips a depth, then '#', then one sign, so that Digits gets bare figures
 * and refuses a sign or a '#' standing anywhere else.
 */
#include "app/rules/evaluation.h"

namespace rules {

namespace {

constexpr std::int64_t kMaxCentipawns = 100000;
constexpr std::int64_t kMaxMateMoves = 1000;

// Digits only, and not too many to add up; nothing for other text.
std::optional<std::int64_t> Digits(std::string_view s) {
  // Seven digits give at most 9999999, so the sum and the later multiplication by 100 fit easily
  // and the range can be tested afterwards.
  if (s.empty() || s.size() > 7) return std::nullopt;
  std::int64_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

std::string EvalText(const Evaluation& eval) {
  const bool negative = eval.value < 0;
  const std::int64_t size = negative ? -eval.value : eval.value;
  if (eval.mate) return std::string("#") + (negative ? "-" : "") + std::to_string(size);
  const std::int64_t cents = size % 100;
  // The sign comes from the value, since whole pawns lose it: -5 gives size 5, 5 / 100 is 0, and
  // the text is "-0.05".
  return std::string(negative ? "-" : "") + std::to_string(size / 100) + "." + (cents < 10 ? "0" : "") +
         std::to_string(cents);
}

std::optional<Evaluation> ReadEvalText(std::string_view text) {
  // A depth after the score is passed over.
  if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
    if (!Digits(text.substr(comma + 1))) return std::nullopt;
    text = text.substr(0, comma);
  }
  Evaluation eval;
  if (!text.empty() && text[0] == '#') {
    eval.mate = true;
    text.remove_prefix(1);
  }
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (eval.mate) {
    const std::optional<std::int64_t> moves = Digits(text);
    if (!moves || *moves == 0 || *moves > kMaxMateMoves) return std::nullopt;
    eval.value = negative ? -*moves : *moves;
    return eval;
  }
  const std::size_t dot = text.find('.');
  const std::optional<std::int64_t> pawns = Digits(text.substr(0, dot));
  if (!pawns) return std::nullopt;
  std::int64_t cents = 0;
  if (dot != std::string_view::npos) {
    const std::string_view fraction = text.substr(dot + 1);
    const std::optional<std::int64_t> f = Digits(fraction);
    if (!f || fraction.size() > 2) return std::nullopt;
    // A single digit counts tenths: "-1.2" gives 1 * 100 + 2 * 10 = 120, then -120.
    cents = fraction.size() == 1 ? *f * 10 : *f;
  }
  const std::int64_t value = *pawns * 100 + cents;
  if (value > kMaxCentipawns) return std::nullopt;
  eval.value = negative ? -value : value;
  return eval;
}

}  // namespace rules
