// The user's own files: the game kept between runs in the user's state
// folder, and games saved to and opened from PGN files.
//
// Every call is made on the UI thread. Reading and moving aside answer at
// once: the files are small and local, and a game resumed at start is needed
// before the first frame. Writing, saving and choosing answer later on the
// UI thread, never from within the call, and never block frames; answers due
// after the platform has gone are dropped. The platform owns the service;
// texts are copied in and out.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace toolkit {

// Larger files are refused unread, so that a wrong file cannot fill memory.
inline constexpr std::size_t kMaxUserFileSize = std::size_t{1} << 20;

// A file's text, or why there is none.
struct FileText {
  enum class Status {
    read,       // `text` holds the whole file
    none,       // there is no such file
    cancelled,  // the user closed the file chooser without choosing
    noChooser,  // the desktop has no file chooser to offer
    failed,     // `error` says why, in words
  };
  Status status = Status::none;
  std::string path;  // the file concerned, where there is one
  std::string text;
  std::string error;
};

// Whether this game owns the kept game. One running game owns it at a time,
// so that two windows never overwrite each other's game.
struct KeptGameHold {
  enum class Status {
    held,           // this game reads and writes the kept game
    heldElsewhere,  // another running game owns it
    failed,         // it could not be claimed; `error` says why, in words
  };
  Status status = Status::failed;
  std::string error;
  bool held() const { return status == Status::held; }
};

// Where a new file went, or why it could not be written.
struct SavedFile {
  std::string path;
  std::string error;
  bool ok() const { return error.empty(); }
};

class UserFiles {
 public:
  using WriteDone = std::function<void(const std::string& error)>;
  using SaveDone = std::function<void(const SavedFile&)>;
  using OpenDone = std::function<void(const FileText&)>;

  virtual ~UserFiles() = default;

  // The kept game's file, for messages; empty when the user has no state
  // folder.
  virtual std::string keptGamePath() const = 0;
  // Claims the kept game for this game until the service goes; the system
  // releases it should the program die. The first call decides and later
  // ones answer the same. Unless it is held, keepGame and moveKeptGameAside
  // refuse, and the file is left as it is.
  virtual KeptGameHold holdKeptGame() = 0;
  // Its text; `none` when there is no kept game. A file that is not a plain
  // file (a link, a FIFO, a folder), is larger than the limit or cannot be
  // read is `failed`.
  virtual FileText readKeptGame() = 0;
  // Replaces the kept game with `text`: written beside it, flushed to the
  // disk and renamed into place, so that the file always holds one whole
  // game and nothing planted at its name is followed. Writes happen in
  // order; one superseded before it started is skipped, with its `done`
  // called as the one that replaced it. `done` (may be empty) gets the
  // error in words, or empty. Pending writes finish before the platform
  // goes.
  virtual void keepGame(std::string text, WriteDone done) = 0;
  // Renames the kept game (whatever lies at its name) to
  // "<name>.bad-YYYYMMDD-HHMMSS" in its folder, after the writes asked for
  // so far; the new path, or empty with `error` saying why.
  virtual std::string moveKeptGameAside(std::string& error) = 0;

  // Writes `text` into a new file in the user's documents folder, named
  // "Brelo Chess YYYY-MM-DD HH-MM-SS.pgn" from the local time, with " (2)"
  // and so on added rather than replacing a file.
  virtual void savePgn(std::string text, SaveDone done) = 0;
  // Asks the desktop's file chooser for a PGN file and reads it as readPgn
  // does: `read`, `cancelled`, `noChooser` or `failed`.
  virtual void openPgn(OpenDone done) = 0;
  // The text of the plain file at `path` (one named on the command line):
  // `read`, `none` or `failed`.
  virtual FileText readPgn(const std::string& path) = 0;
};

}  // namespace toolkit
