/*
 * Runs the opener program as a child process and delivers each answer as a task for the UI thread,
 * not from inside the call. A failed start is posted at once, while a detached thread waits for a
 * started child and posts through the shared outlet. Once the destructor has closed that outlet,
 * the callback is dropped.
 */
#include "host/sdl/browser_launcher.h"

#include "host/common/address_policy.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

bool onPath(const std::string& program) {
  // A name with a slash skips the PATH search, as it does in posix_spawnp.
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

BrowserLauncher::~BrowserLauncher() { outlet_->close(); }

bool BrowserLauncher::canOpen(const std::string& url) const { return isOpenableAddress(url) && onPath(opener_); }

void BrowserLauncher::canLaunch(const std::string& url, std::function<void(bool)> done) {
  const bool can = canOpen(url);
  ui_.post([done = std::move(done), can] { done(can); });
}

void BrowserLauncher::launch(const std::string& url, std::function<void(bool)> done) {
  std::string error;
  std::string address = addressToOpen(url, pagesFolder_, error);
  if (address.empty()) std::fprintf(stderr, "brelo_chess: cannot open %s: %s\n", url.c_str(), error.c_str());
  std::string program = opener_;
  // These pointers reach into the two local strings, which must stay unchanged until the spawn
  // returns.
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const bool started = !address.empty() && posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0;
  if (!started) {
    ui_.post([done = std::move(done)] { done(false); });
    return;
  }
  // The opener may take a while; wait for it off the UI thread.
  std::thread([outlet = outlet_, pid, done = std::move(done)]() mutable {
    int status = 0;
    // An opener killed by a signal counts as failure, as does a nonzero exit code.
    const bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outlet->post([done = std::move(done), ok] { done(ok); });
  }).detach();
}
