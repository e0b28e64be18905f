// brelo_uci: the game's engines for UCI chess GUIs and tools.
#include <cstdio>
#include <iostream>
#include <string>

#include "uci/engine_registry.h"
#include "uci/uci_session.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "Usage: brelo_uci [--engine NAME] [--help]\n"
               "Speaks UCI on standard input and output; add it to a chess GUI as a UCI engine.\n"
               "  --engine NAME  the engine to run (default zaz):\n");
  // The list comes from the registry, so a newly registered engine shows up here without a change
  // to this text.
  for (const uci::EngineEntry& e : uci::Engines())
    std::fprintf(to, "                   %-7s %s\n", e.name.c_str(), e.description.c_str());
  std::fprintf(to,
               "  --help         this text\n"
               "Besides the UCI commands: d (board and FEN), eval (static evaluation, where\n"
               "the engine shows one), go perft N, bench [depth], debug on|off (engine\n"
               "diagnostics as info strings).\n");
}

}  // namespace

// Exit status 0 follows help, quit or the end of input; 2 follows a bad argument or an unknown
// engine name.
int main(int argc, char** argv) {
  std::string name = "zaz";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    // An "--engine" with no name after it fails this test and ends up as an unknown argument.
    if (a == "--engine" && i + 1 < argc) {
      name = argv[++i];
    } else if (a.rfind("--engine=", 0) == 0) {
      // 9 is the length of "--engine=", so "--engine=tarvo" gives "tarvo".
      name = a.substr(9);
    } else {
      std::fprintf(stderr, "brelo_uci: unknown argument '%s'\n", a.c_str());
      Usage(stderr);
      return 2;
    }
  }
  std::string error;
  auto engine = uci::MakeEngine(name, error);
  if (!engine) {
    std::fprintf(stderr, "brelo_uci: %s\n", error.c_str());
    return 2;
  }
  // The session is declared after the engine and so destroyed first, while the engine its
  // destructor calls still exists. Each line is flushed because a piped stdout is normally block
  // buffered, and a GUI would wait for an answer stuck in the buffer.
  uci::Session session(*engine, [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
  for (std::string line; std::getline(std::cin, line);) {
    if (!session.Handle(line)) return 0;
  }
  session.EndOfInput();
  return 0;
}
