// A desktop helper program (xdg-user-dir, zenity, kdialog) run directly with
// its arguments, never through a shell, with its standard output read back.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

class ChildProcess {
 public:
  struct Result {
    bool started = false;
    int exitCode = -1;       // -1 when it did not end by itself
    std::string output;      // at most the limit's bytes
    bool truncated = false;  // it wrote more than that
    std::string error;       // when it did not start
    bool stopped = false;    // stop ended it, or kept it from starting
  };

  // Runs `argv` and waits for it to end; `argv[0]` is looked up on PATH
  // unless it holds a slash. Its input is empty and its messages dropped.
  Result run(const std::vector<std::string>& argv, std::size_t limit);
  // From any thread: ends the program that run waits for, and refuses to
  // start another.
  void stop();

 private:
  std::mutex mutex_;
  pid_t running_ = 0;
  bool stopped_ = false;
};

// The path of the program `name` on PATH that can be run, or empty; a name
// with a slash is taken as it is.
std::string findProgram(const std::string& name);
