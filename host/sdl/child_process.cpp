/*
 * Runs a program and collects its standard output through a pipe, while another thread may end it.
 * ChildProcess::run starts the child, reads until the pipe closes, then reaps it; stop signals it.
 * The two share running_ and stopped_ under mutex_, which is held while starting and reaping but
 * not during the long waits between, so stop can get in. stopped_ is never reset, so a stopped
 * object starts nothing more.
 */
#include "host/sdl/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

extern char** environ;

namespace {

bool runnable(const std::string& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

// What the child starts with: its three standard files, and a process group
// of its own, so that stopping it also stops what it started.
struct SpawnSettings {
  explicit SpawnSettings(int output) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

}  // namespace

ChildProcess::Result ChildProcess::run(const std::vector<std::string>& argv, std::size_t limit) {
  Result result;
  if (argv.empty()) return result;
  int pipe[2];
  // Close-on-exec keeps both pipe ends out of the child; only the duplicate made as its standard
  // output survives the exec.
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    result.error = std::generic_category().message(errno);
    return result;
  }
  const SpawnSettings spawn(pipe[1]);
  // posix_spawnp wants writable char pointers ending in a null one. They point into args, which
  // must stay unchanged until the call is over.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  {
    // Started under the lock, so that stop either sees it or prevents it.
    std::lock_guard<std::mutex> lock(mutex_);
    result.stopped = stopped_;
    const int spawned =
        stopped_ ? ECANCELED
                 : posix_spawnp(&pid, pointers[0], &spawn.actions, &spawn.attributes, pointers.data(), environ);
    if (spawned != 0) {
      ::close(pipe[0]);
      ::close(pipe[1]);
      result.error = argv[0] + ": " + std::generic_category().message(spawned);
      return result;
    }
    running_ = pid;
  }
  // The parent's own write end has to go before the loop, or read would never report the end of
  // the output.
  result.started = true;
  ::close(pipe[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // The output never outgrows limit, so this cannot wrap. With a limit of 4097 and 4096 bytes
    // held, a read of 10 appends 1 and sets truncated. Reading goes on past the limit so that the
    // child does not block on a full pipe.
    const std::size_t room = limit - result.output.size();
    if (static_cast<std::size_t>(got) > room) result.truncated = true;
    result.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
  ::close(pipe[0]);
  // Waited for without reaping first, so that stop never signals a process
  // that took over the number.
  siginfo_t info{};
  while (::waitid(P_PID, pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  int status = 0;
  {
    // The child has already ended, so waitpid returns at once. Reaping and clearing running_ under
    // one lock keeps stop from seeing a number that is free for reuse.
    std::lock_guard<std::mutex> lock(mutex_);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    running_ = 0;
    result.stopped = stopped_;
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void ChildProcess::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  // The negative number addresses the whole process group, whose number is the child's own because
  // of the zero given to setpgroup.
  if (running_ > 0) ::kill(-running_, SIGTERM);
}

std::string findProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty PATH entry, which shells read as the current folder, is passed over.
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (runnable(candidate)) return candidate;
  }
  return {};
}
