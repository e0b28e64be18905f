// The desktop's dialog for choosing a file to open. Asked on a thread of its
// own: choose holds that thread until the user answers.
#pragma once

#include <filesystem>
#include <string>

class FileChooser {
 public:
  struct Choice {
    enum class Status { chosen, cancelled, noChooser, failed };
    Status status = Status::cancelled;
    std::string path;   // UTF-8, when chosen
    std::string error;  // in words, when failed
  };

  virtual ~FileChooser() = default;
  // Asks for a PGN file; the dialog starts in `folder` when one is given.
  virtual Choice choose(const std::filesystem::path& folder) = 0;
  // From any thread: ends the dialog that is open, and any asked for later,
  // as cancelled.
  virtual void close() = 0;
};
