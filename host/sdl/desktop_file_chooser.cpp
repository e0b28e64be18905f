/*
 * Asks for a file through the desktop portal first, and through a helper program only when the
 * portal reports noChooser. The first helper found on PATH decides the outcome: its exit code and
 * output become the Choice, and a failure does not lead on to the next one. A cancel or a stop
 * gives back a default Choice.
 */
#include "host/sdl/desktop_file_chooser.h"

#include <cstdlib>
#include <system_error>

namespace {

constexpr const char* kTitle = "Open a game";
// Longer paths than this are not paths the system could open.
constexpr std::size_t kMaxPath = 4096;

}  // namespace

std::vector<std::string> DesktopFileChooser::choosersFor(const char* currentDesktop) {
  // The colons added at both ends make the search match whole entries: "ubuntu:GNOME" becomes
  // ":ubuntu:GNOME:", and a name that merely contains KDE does not count.
  const std::string desktop = currentDesktop != nullptr ? currentDesktop : "";
  // XDG_CURRENT_DESKTOP is a colon-separated list such as "KDE" or "ubuntu:GNOME".
  if ((":" + desktop + ":").find(":KDE:") != std::string::npos) return {"kdialog", "zenity"};
  return {"zenity", "kdialog"};
}

std::vector<std::string> DesktopFileChooser::commandFor(const std::string& program, const std::string& path,
                                                        const std::filesystem::path& folder) {
  // kdialog takes the start folder and the filter by position, so an empty folder needs "." to
  // keep the filter in its place.
  if (program == "kdialog")
    return {path, "--title", kTitle, "--getopenfilename", folder.empty() ? "." : folder.string(), "*.pgn|PGN files"};
  std::vector<std::string> command = {path, "--file-selection", std::string("--title=") + kTitle,
                                      "--file-filter=PGN files | *.pgn", "--file-filter=All files | *"};
  // The trailing slash opens the folder itself rather than selecting it.
  if (!folder.empty()) command.push_back("--filename=" + (folder / "").string());
  return command;
}

FileChooser::Choice DesktopFileChooser::choose(const std::filesystem::path& folder) {
  std::error_code ec;
  // A folder that is missing or cannot be examined becomes an empty path, which leaves the
  // starting place to the chooser; the error code keeps the check from throwing.
  const std::filesystem::path start = std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
  if (Choice asked = portal_.choose(start); asked.status != Choice::Status::noChooser) return asked;
  for (const std::string& program : choosersFor(std::getenv("XDG_CURRENT_DESKTOP"))) {
    const std::string path = findProgram(program);
    if (path.empty()) continue;
    // The extra byte is for the newline after the path: 4096 bytes and a newline fit exactly, and
    // anything longer sets truncated.
    const ChildProcess::Result result = child_.run(commandFor(program, path, start), kMaxPath + 1);
    Choice choice;
    if (result.stopped) return choice;
    if (!result.started || (result.exitCode != 0 && result.exitCode != 1)) {
      choice.status = Choice::Status::failed;
      choice.error = !result.started ? "cannot start the file chooser: " + result.error
                                     : program + " ended with " +
                                           (result.exitCode < 0 ? std::string("a signal")
                                                                : "code " + std::to_string(result.exitCode));
      return choice;
    }
    // Both answer a cancel with 1.
    std::string chosen = result.output;
    // Just one newline is removed. Another one left inside means several lines, which the check
    // below turns down.
    if (!chosen.empty() && chosen.back() == '\n') chosen.pop_back();
    if (result.exitCode != 0 || chosen.empty()) return choice;
    if (result.truncated || chosen.find('\n') != std::string::npos || chosen.front() != '/') {
      choice.status = Choice::Status::failed;
      choice.error = program + " answered something that is not one file's path";
      return choice;
    }
    choice.status = Choice::Status::chosen;
    choice.path = chosen;
    return choice;
  }
  Choice none;
  none.status = Choice::Status::noChooser;
  return none;
}
