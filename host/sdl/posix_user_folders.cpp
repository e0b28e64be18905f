/*
 * Looks up the user's state and documents folders, handing raw environment values to helpers that
 * choose the path.
 */
#include <cstdlib>

#include "host/common/user_folders.h"
#include "host/sdl/child_process.h"
#include "host/sdl/xdg_folders.h"

std::filesystem::path userStateFolder() { return stateFolderFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

std::filesystem::path userDocumentsFolder() {
  // The desktop's own setting, which may be translated ("~/Dokumente").
  std::string printed;
  const std::string tool = findProgram("xdg-user-dir");
  if (!tool.empty()) {
    ChildProcess child;
    const ChildProcess::Result result = child.run({tool, "DOCUMENTS"}, 4096);
    // `printed` stays empty when the tool is missing, fails or has its output cut off, so half a
    // path is not used.
    if (result.exitCode == 0 && !result.truncated) printed = result.output;
  }
  return documentsFolderFrom(printed, std::getenv("HOME"));
}
