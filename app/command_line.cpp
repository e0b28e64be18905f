/*
 * Sorts the arguments in one pass, reading index 0 like the others. After "--" nothing counts as
 * an option, so a file name may begin with a dash.
 */
#include "app/command_line.h"

#include <string_view>

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine out;
  bool optionsEnd = false;
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && arg == "--new") {
      out.newGame = true;
    } else if (!optionsEnd && arg == "--two-players") {
      out.twoPlayers = true;
    } else if (!optionsEnd && arg == "--verbose") {
      out.verbose = true;
    } else if (!optionsEnd && arg == "--review") {
      out.review = true;
    } else if (!optionsEnd && arg == "--clock" && i + 1 < argc && argv[i + 1] != nullptr) {
      // The value is consumed with its option, and a repeated option keeps the last one. Without a
      // value, "--clock" ends up in unknown.
      out.clock = argv[++i];
    } else if (!optionsEnd && arg == "--fen" && i + 1 < argc && argv[i + 1] != nullptr) {
      out.fen = argv[++i];
    } else if ((optionsEnd || arg.empty() || arg[0] != '-') && out.pgnFile.empty()) {
      // Only the first file name is taken; a second goes to unknown.
      out.pgnFile = arg;
    } else {
      out.unknown.emplace_back(arg);
    }
  }
  return out;
}
