// An independent engine (Stockfish, when installed) as the oracle of legal
// moves: its perft 1 over a pipe.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace enginetest {

// The oracle program's path, "" when none is installed.
inline std::string FindOracle() {
  // The search order of the PATH is kept and the first executable hit wins. With "/a::/b" the loop
  // tries "/a/stockfish", skips the empty entry and then tries "/b/stockfish".
  if (const char* path = std::getenv("PATH")) {
    std::string p = path;
    std::size_t start = 0;
    while (start <= p.size()) {
      // find gives npos after the last colon, so min turns it into the string's length and the
      // last entry is still examined. start then becomes size + 1, which ends the loop.
      const std::size_t end = std::min(p.find(':', start), p.size());
      const std::string candidate = p.substr(start, end - start) + "/stockfish";
      if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
  }
  if (access("/usr/games/stockfish", X_OK) == 0) return "/usr/games/stockfish";
  return "";
}

// A child engine process spoken to over two pipes.
class Oracle {
 public:
  explicit Oracle(const std::string& path) {
    int toChild[2];
    int fromChild[2];
    // Returning here leaves both streams null, so ok() reports false. Check it before asking for
    // moves, since Send and ReadLine use the streams unchecked.
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      // If the child kept this write end, its standard input would not reach end of file when the
      // parent closes its own.
      close(toChild[1]);
      close(fromChild[0]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      // Reached when execl fails. _exit leaves without flushing the stdio buffers that fork copied
      // from the parent.
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
    Send("uci");
    // The read comes before the test of ok_, so a pipe that ends during the handshake stops the
    // loop too.
    while (ReadLine() != "uciok" && ok_) {
    }
  }
  ~Oracle() {
    if (in_ != nullptr) {
      Send("quit");
      std::fclose(in_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return ok_ && in_ != nullptr && out_ != nullptr; }

  // Legal moves after "position <position>" ("fen ...", "startpos moves ...").
  std::set<std::string> LegalMovesAt(const std::string& position) {
    Send("position " + position);
    Send("go perft 1");
    std::set<std::string> moves;
    for (;;) {
      const std::string line = ReadLine();
      if (!ok_ || line.rfind("Nodes searched", 0) == 0) break;
      const auto colon = line.find(':');
      // The colon's place picks out the move lines: "e2e4: 1" has it at 4 and "e7e8q: 1" at 5.
      // Other output is skipped.
      if (colon != std::string::npos && colon >= 4 && colon <= 5) moves.insert(line.substr(0, colon));
    }
    return moves;
  }

 private:
  void Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), in_);
    // A stream on a pipe is fully buffered. Unflushed, the command would stay here while ReadLine
    // waits for its answer.
    std::fflush(in_);
  }
  std::string ReadLine() {
    char buf[4096];
    if (std::fgets(buf, sizeof buf, out_) == nullptr) {
      ok_ = false;
      return "";
    }
    std::string s = buf;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool ok_ = true;
};

}  // namespace enginetest
