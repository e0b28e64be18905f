/*
 * Keeps one current game in the state folder, saves games as new files in the documents folder and
 * reads games the user picks. Writes run as tasks on worker_ and the chooser on its own thread;
 * both answer through outlet_. The kept game is written or moved aside only once hold() has
 * claimed it through a lock file. mutex_ guards what the threads share: the pending text, its
 * waiting callbacks and the flag for an open chooser.
 */
#include "host/common/host_user_files.h"

#include <system_error>

#include "host/common/safe_files.h"
#include "host/common/user_file_names.h"

namespace {

// Names tried for one second's file before giving up: far more than any
// user saves in a second.
constexpr int kCopiesPerSecond = 100;

toolkit::FileText failed(std::string path, std::string error) {
  toolkit::FileText out;
  out.status = toolkit::FileText::Status::failed;
  out.path = std::move(path);
  out.error = std::move(error);
  return out;
}

// A game the user names: a link to it is followed, but it must lead to a
// plain file.
toolkit::FileText readGame(const std::filesystem::path& file) {
  toolkit::FileText out = readPlainFile(file, toolkit::kMaxUserFileSize, true);
  if (out.status == toolkit::FileText::Status::none) out.error = out.path + ": there is no such file";
  return out;
}

}  // namespace

HostUserFiles::HostUserFiles(UiTaskQueue& ui, std::unique_ptr<FileChooser> chooser, Places places)
    : outlet_(std::make_shared<UiOutlet>(ui)), chooser_(std::move(chooser)), places_(std::move(places)) {}

HostUserFiles::~HostUserFiles() {
  // The chooser must be closed before the join, which would otherwise wait for the user to dismiss
  // it. The join comes before the members that the chooser's thread uses are destroyed.
  outlet_->close();
  if (chooser_) chooser_->close();
  if (chooserThread_.joinable()) chooserThread_.join();
  // The worker finishes the pending writes as it goes.
}

std::filesystem::path HostUserFiles::keptGameFile() const {
  // Callers test for the empty path; joining an empty folder would give a bare name relative to
  // the working directory.
  return places_.stateFolder.empty() ? std::filesystem::path() : places_.stateFolder / kKeptGameFile;
}

std::string HostUserFiles::keptGamePath() const { return utf8Text(keptGameFile()); }

toolkit::KeptGameHold HostUserFiles::holdKeptGame() { return hold(); }

// The first outcome stands for the life of the object, a failure included. hold_ changes only
// inside call_once, so it can be read afterwards without mutex_.
const toolkit::KeptGameHold& HostUserFiles::hold() {
  std::call_once(holdOnce_, [this] {
    const std::filesystem::path file = keptGameFile();
    if (file.empty()) {
      hold_.error = "there is no state folder to keep the game in";
      return;
    }
    if (!makePrivateFolder(places_.stateFolder, hold_.error)) return;
    switch (lock_.take(places_.stateFolder / kKeptGameLockFile, hold_.error)) {
      case FileLock::Taken::held:
        hold_.status = toolkit::KeptGameHold::Status::held;
        break;
      case FileLock::Taken::heldElsewhere:
        hold_.status = toolkit::KeptGameHold::Status::heldElsewhere;
        hold_.error = "another running game keeps its game in " + utf8Text(file);
        break;
      case FileLock::Taken::failed:
        break;
    }
  });
  return hold_;
}

toolkit::FileText HostUserFiles::readKeptGame() {
  const std::filesystem::path file = keptGameFile();
  if (file.empty()) return failed("", "there is no state folder to keep the game in");
  return worker_.call([&] { return readPlainFile(file, toolkit::kMaxUserFileSize, false); });
}

// Calls that arrive before the worker starts the task share one write. With A, B and C in quick
// succession, one task is posted, only C is written, and all three callbacks get the result of
// writing C.
void HostUserFiles::keepGame(std::string text, WriteDone done) {
  std::lock_guard<std::mutex> lock(mutex_);
  const bool queued = pendingText_.has_value();
  pendingText_ = std::move(text);
  if (done) pendingDone_.push_back(std::move(done));
  if (!queued) worker_.post([this] { writeKeptGame(); });
}

void HostUserFiles::writeKeptGame() {
  std::string text;
  std::vector<WriteDone> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // There is a text here: a task is posted only when none was pending, and only this method
    // takes it out. A keepGame after this block posts a new task.
    text = std::move(*pendingText_);
    pendingText_.reset();
    done.swap(pendingDone_);
  }
  // Done outside the lock, so a slow disk does not hold up keepGame.
  const std::string error = hold().held() ? replaceFile(keptGameFile(), text) : hold().error;
  for (WriteDone& answer : done) outlet_->post([answer = std::move(answer), error] { answer(error); });
}

std::string HostUserFiles::moveKeptGameAside(std::string& error) {
  const std::filesystem::path file = keptGameFile();
  if (file.empty()) {
    error = "there is no state folder to keep the game in";
    return {};
  }
  return worker_.call([&]() -> std::string {
    // Without the claim, the file may be the one another running game is keeping.
    if (!hold().held()) {
      error = hold().error;
      return {};
    }
    const std::tm when = localTime(places_.now());
    // The time is taken once, so just the copy number changes between tries: with copies 1 and 2
    // taken, the third pass tries copy 3.
    for (int copy = 1; copy <= kCopiesPerSecond; ++copy) {
      const std::filesystem::path aside = file.parent_path() / asideName(kKeptGameFile, when, copy);
      switch (renameUnlessTaken(file, aside, error)) {
        case Placed::done:
          return utf8Text(aside);
        case Placed::failed:
          return {};
        case Placed::taken:
          break;
      }
    }
    error = "cannot move " + utf8Text(file) + " aside: every name for this second is taken";
    return {};
  });
}

void HostUserFiles::savePgn(std::string text, SaveDone done) {
  worker_.post([this, text = std::move(text), done = std::move(done)]() mutable {
    toolkit::SavedFile saved = writePgn(text);
    outlet_->post([done = std::move(done), saved = std::move(saved)] { done(saved); });
  });
}

toolkit::SavedFile HostUserFiles::writePgn(const std::string& text) {
  toolkit::SavedFile saved;
  const std::filesystem::path folder = places_.documentsFolder();
  if (folder.empty()) {
    saved.error = "there is no documents folder to save the game in";
    return saved;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    saved.error = "cannot make the folder " + utf8Text(folder) + ": " + ec.message();
    return saved;
  }
  const std::tm when = localTime(places_.now());
  for (int copy = 1; copy <= kCopiesPerSecond; ++copy) {
    const std::filesystem::path file = folder / utf8Path(pgnFileName(when, copy));
    switch (createNewFile(file, text, saved.error)) {
      case Placed::done:
        saved.path = utf8Text(file);
        return saved;
      case Placed::failed:
        return saved;
      case Placed::taken:
        break;
    }
  }
  saved.error = "cannot save in " + utf8Text(folder) + ": every name for this second is taken";
  return saved;
}

void HostUserFiles::openPgn(OpenDone done) {
  if (!chooser_) {
    toolkit::FileText none;
    none.status = toolkit::FileText::Status::noChooser;
    outlet_->post([done = std::move(done), none] { done(none); });
    return;
  }
  // Joining the old thread under this lock cannot deadlock: choosing_ reads false only once that
  // thread has left its own locked block, after which it takes mutex_ no more.
  std::lock_guard<std::mutex> lock(mutex_);
  if (choosing_) {
    outlet_->post([done = std::move(done)] { done(failed("", "a file chooser is open already")); });
    return;
  }
  // The last chooser has answered; its thread is about to end.
  if (chooserThread_.joinable()) chooserThread_.join();
  choosing_ = true;
  chooserThread_ = std::thread([this, done = std::move(done)]() mutable {
    const FileChooser::Choice choice = chooser_->choose(places_.documentsFolder());
    toolkit::FileText result;
    switch (choice.status) {
      case FileChooser::Choice::Status::chosen:
        result = readGame(utf8Path(choice.path));
        // The file can vanish between the choice and the read; after a choice that counts as a
        // failure, with readGame's message.
        if (result.status == toolkit::FileText::Status::none) result.status = toolkit::FileText::Status::failed;
        break;
      case FileChooser::Choice::Status::cancelled:
        result.status = toolkit::FileText::Status::cancelled;
        break;
      case FileChooser::Choice::Status::noChooser:
        result.status = toolkit::FileText::Status::noChooser;
        break;
      case FileChooser::Choice::Status::failed:
        result = failed("", choice.error);
        break;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Cleared before the answer is posted, so a callback that opens another file at once is not
      // refused.
      choosing_ = false;
    }
    outlet_->post([done = std::move(done), result = std::move(result)] { done(result); });
  });
}

// Reads on the calling thread, not through worker_; a missing file keeps the status `none` here,
// unlike in openPgn.
toolkit::FileText HostUserFiles::readPgn(const std::string& path) { return readGame(utf8Path(path)); }
