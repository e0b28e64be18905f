// Opens one address the way the game does, with the desktop's opener found
// on PATH, and exits with 0 when the opener reported success.
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "host/sdl/browser_launcher.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: open_address <address>\n");
    return 2;
  }
  UiTaskQueue ui;
  BrowserLauncher launcher(ui);
  std::optional<bool> opened;
  launcher.launch(argv[1], [&opened](bool ok) { opened = ok; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!opened && std::chrono::steady_clock::now() < deadline) {
    ui.runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!opened) std::fprintf(stderr, "open_address: the opener did not answer\n");
  return opened.value_or(false) ? 0 : 1;
}
