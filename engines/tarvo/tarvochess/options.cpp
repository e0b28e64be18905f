// Option list with its defaults, lookups and the two console outputs.
#include <cstdio>
#include <string>

#include "tarvo_chess.h"

namespace tarvo {

void TarvoChess::option_init() {
  // The empty name at the end is what stops the loop in option_find, so it must stay last.
  options = {{
      {"Hash", "16"},
      {"Ponder", "false"},
      {"OwnBook", "false"},
      {"BookFile", "book_small.bin"},
      {"nullMove Pruning", "Fail High"},
      {"nullMove Reduction", "3"},
      {"Verification Search", "endgame"},
      {"Verification Reduction", "5"},
      {"History Pruning", "true"},
      {"History Threshold", "60"},
      {"Futility Pruning", "false"},
      {"Futility Margin", "100"},
      {"Delta Pruning", "false"},
      {"Delta Margin", "50"},
      {"Quiescence Check Plies", "1"},
      {"Material", "100"},
      {"Piece Activity", "100"},
      {"King Safety", "100"},
      {"Pawn Structure", "100"},
      {"Passed Pawns", "100"},
      {"", ""},
  }};
}

// Names must match exactly, case included; -1 means there is no such option.
i64 TarvoChess::option_find(std::string_view name) const {
  for (i64 i = 0; !options[static_cast<std::size_t>(i)].name.empty(); ++i) {
    if (options[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

// An unknown name is reported, and the empty text returned reads as false in option_get_bool and
// as 0 in option_get_int.
std::string TarvoChess::option_get(std::string_view name) {
  const i64 i = option_find(name);
  if (i < 0) {
    my_fatal("option_get(): unknown option : " + std::string(name) + "\n");
    return "";
  }
  return options[static_cast<std::size_t>(i)].value;
}

// The value is stored as text without a check. Weights and search settings already derived from it
// change only when pawn_init, pst_init or search_settings_load runs again.
bool TarvoChess::option_set(std::string_view name, std::string_view value) {
  const i64 i = option_find(name);
  if (i < 0) return false;
  options[static_cast<std::size_t>(i)].value = std::string(value);
  return true;
}

bool TarvoChess::option_get_bool(std::string_view name) {
  const std::string v = option_get(name);
  return v == "true" || v == "yes" || v == "1";
}

// Decimal reading: leading digits after an optional sign; anything else is 0.
i64 TarvoChess::option_get_int(std::string_view name) {
  const std::string v = option_get(name);
  std::size_t i = 0;
  bool negative = false;
  // The sign is consumed here, so "-12x" reads as -12 and "-" alone as 0.
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  i64 n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    // The test comes before the multiplication, so n stays near 10^12 at most and cannot overflow.
    if (n > 100000000000LL) break;  // far beyond every option's range
    n = n * 10 + (v[i] - '0');
  }
  return negative ? -n : n;
}

// Only prints, and the caller carries on afterwards. The prefix keeps line from being empty, which
// back() needs.
void TarvoChess::my_fatal(std::string_view text) {
  std::string line = "my-error: ";
  line += text;
  if (line.back() != '\n') line += '\n';
  console(line);
}

// Progress reports ("info ...") never reach the console.
void TarvoChess::send(std::string_view text) {
  if (text.starts_with("info ")) return;
  std::string line(text);
  if (line.empty() || line.back() != '\n') line += '\n';
  console(line);
}

}  // namespace tarvo
