// The user's files as every host keeps them: the kept game in the state
// folder, saved games in the documents folder, opened games through the
// desktop's file chooser. The work runs on a file thread and the chooser's
// own thread; the answers come back through the UI task queue.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/common/file_chooser.h"
#include "host/common/file_lock.h"
#include "host/common/file_worker.h"
#include "host/common/ui_outlet.h"
#include "host/common/ui_task_queue.h"
#include "host/common/user_folders.h"
#include "toolkit/user_files.h"

// Where the files go and the time their names carry; tests choose their own.
struct UserFilePlaces {
  std::filesystem::path stateFolder = userStateFolder();
  // Asked off the UI thread each time, since it may run a program and the
  // user may change it.
  std::function<std::filesystem::path()> documentsFolder = userDocumentsFolder;
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
};

class HostUserFiles : public toolkit::UserFiles {
 public:
  using Places = UserFilePlaces;

  // Without a chooser, every open answers `noChooser`.
  HostUserFiles(UiTaskQueue& ui, std::unique_ptr<FileChooser> chooser, Places places = {});
  // Closes an open chooser and finishes the writes asked for; answers due
  // after that are dropped.
  ~HostUserFiles() override;
  HostUserFiles(const HostUserFiles&) = delete;
  HostUserFiles& operator=(const HostUserFiles&) = delete;

  std::string keptGamePath() const override;
  toolkit::KeptGameHold holdKeptGame() override;
  toolkit::FileText readKeptGame() override;
  void keepGame(std::string text, WriteDone done) override;
  std::string moveKeptGameAside(std::string& error) override;
  void savePgn(std::string text, SaveDone done) override;
  void openPgn(OpenDone done) override;
  toolkit::FileText readPgn(const std::string& path) override;

  // From any thread, for a program about to end at once: waits for the
  // writes asked for so far.
  void finishWrites() { worker_.finish(); }

 private:
  void writeKeptGame();
  toolkit::SavedFile writePgn(const std::string& text);
  std::filesystem::path keptGameFile() const;
  // Claims the kept game on the first call, from any thread.
  const toolkit::KeptGameHold& hold();

  std::shared_ptr<UiOutlet> outlet_;
  std::unique_ptr<FileChooser> chooser_;
  Places places_;

  std::mutex mutex_;
  // The newest kept game not yet written, and who waits for it.
  std::optional<std::string> pendingText_;
  std::vector<WriteDone> pendingDone_;
  bool choosing_ = false;
  std::thread chooserThread_;

  std::once_flag holdOnce_;
  toolkit::KeptGameHold hold_;
  FileLock lock_;

  // Last, so that it finishes its work while the rest still exists.
  FileWorker worker_;
};
