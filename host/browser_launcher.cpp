/*
 * Checks addresses, starts the opener program for them and answers through the UI task queue,
 * never by calling back directly. Each started opener is waited for on a detached thread, which
 * may outlive the launcher. That thread therefore captures the outlet and not the launcher; the
 * outlet's mutex guards the pointer to the queue, which the destructor clears.
 */
#include "host/browser_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

bool hasScheme(const std::string& url, const char* scheme) {
  const std::string prefix = std::string(scheme) + "://";
  if (url.size() <= prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
  return true;
}

// A name with a slash is tested as it stands; any other is looked for in the folders of PATH,
// skipping empty entries.
bool onPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

BrowserLauncher::~BrowserLauncher() {
  // The lock waits for an answer being posted right now; threads that finish later find null and
  // drop theirs.
  std::lock_guard<std::mutex> lock(outlet_->mutex);
  outlet_->ui = nullptr;
}

bool BrowserLauncher::canOpen(const std::string& url) const {
  const bool allowed = hasScheme(url, "http") || hasScheme(url, "https") || hasScheme(url, "file");
  // Control characters never belong in an address; refuse rather than pass them on.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return allowed && onPath(opener_);
}

void BrowserLauncher::canLaunch(const std::string& url, std::function<void(bool)> done) {
  const bool can = canOpen(url);
  ui_.post([done = std::move(done), can] { done(can); });
}

void BrowserLauncher::launch(const std::string& url, std::function<void(bool)> done) {
  std::string program = opener_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0;
  if (!started) {
    ui_.post([done = std::move(done)] { done(false); });
    return;
  }
  // The opener may take a while; wait for it off the UI thread.
  std::thread([outlet = outlet_, pid, done = std::move(done)]() mutable {
    int status = 0;
    // An opener ended by a signal counts as failed, as does any exit status but 0.
    const bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::lock_guard<std::mutex> lock(outlet->mutex);
    if (outlet->ui != nullptr) outlet->ui->post([done = std::move(done), ok] { done(ok); });
  }).detach();
}
