// The desktop's own dialog for choosing a file: the desktop portal's where
// one runs on the session bus; else zenity, or kdialog on a KDE desktop or
// where zenity is missing, each found on PATH when asked and run directly,
// never through a shell. No chooser when none of them is there.
#pragma once

#include <filesystem>
#include <string>

#include "host/common/file_chooser.h"
#include "host/sdl/child_process.h"
#include "host/sdl/portal_file_chooser.h"

class DesktopFileChooser : public FileChooser {
 public:
  Choice choose(const std::filesystem::path& folder) override;
  void close() override {
    portal_.close();
    child_.stop();
  }

  // The programs to try, in order, for the desktop named by
  // $XDG_CURRENT_DESKTOP (which may be null).
  static std::vector<std::string> choosersFor(const char* currentDesktop);
  // The command line that asks `program` ("zenity" or "kdialog", found at
  // `path`) for a PGN file starting in `folder` (which may be empty).
  static std::vector<std::string> commandFor(const std::string& program, const std::string& path,
                                             const std::filesystem::path& folder);

 private:
  PortalFileChooser portal_;
  ChildProcess child_;
};
