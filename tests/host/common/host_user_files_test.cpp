// The host's user files: the kept game, saved games and opened games, with
// their answers on the UI thread, driven through a stand-in chooser.
#include "host/common/host_user_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/common/safe_files.h"
#include "tests/support/test_files.h"

namespace {

using test_support::readFile;
using test_support::writeFile;

namespace fs = std::filesystem;
using Status = toolkit::FileText::Status;

// 2026-12-21 07:15:30 in local time.
std::time_t fixedMoment() {
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 21;
  when.tm_hour = 7;
  when.tm_min = 15;
  when.tm_sec = 30;
  // A negative value lets mktime work out whether daylight saving time applies. A fixed 0 or 1
  // could shift the hour, and the tests expect 07-15-30 in file names.
  when.tm_isdst = -1;
  return std::mktime(&when);
}

// Answers what the test says; a question waits until the test answers or
// the chooser is closed.
class StandInChooser : public FileChooser {
 public:
  Choice choose(const fs::path& folder) override {
    std::unique_lock<std::mutex> lock(mutex_);
    asked_ = true;
    startFolder_ = folder;
    // The lock is still held here, so a woken test thread goes on only once the wait below lets go
    // of it.
    changed_.notify_all();
    changed_.wait(lock, [this] { return answer_.has_value() || closed_; });
    // Closing wins over an answer that is already there, and gives back a default Choice.
    if (closed_) return {};
    Choice out = *answer_;
    // Both are cleared so that the next question waits for its own answer. The table test below
    // asks seven times through one chooser and would otherwise get the first answer again.
    answer_.reset();
    asked_ = false;
    return out;
  }
  void close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing sets this back, so a question asked after closing returns at once as well.
    closed_ = true;
    changed_.notify_all();
  }

  // Waits for the question, then gives `choice`.
  void answer(Choice choice) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting for the question first lets a test answer right after openPgn, before the chooser's
    // thread has got as far as asking. asked_ stays true until choose takes the answer, so a test
    // must see the result before it answers again, or it could overwrite the first answer.
    changed_.wait(lock, [this] { return asked_; });
    answer_ = std::move(choice);
    changed_.notify_all();
  }
  void waitForQuestion() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The flag remembers a question asked before this call, so a notification that came too early
    // is not missed.
    changed_.wait(lock, [this] { return asked_; });
  }
  fs::path startFolder() {
    std::lock_guard<std::mutex> lock(mutex_);
    return startFolder_;
  }
  bool closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool asked_ = false, closed_ = false;
  std::optional<Choice> answer_;
  fs::path startFolder_;
};

FileChooser::Choice choice(FileChooser::Choice::Status status, std::string path = "", std::string error = "") {
  FileChooser::Choice out;
  out.status = status;
  out.path = std::move(path);
  out.error = std::move(error);
  return out;
}

// Gives each test a folder of its own, a fixed clock and a HostUserFiles on top of them. Answers
// arrive only when the test runs the ui queue, which runUntil does, and holdTheWorker stops the
// file thread so that a test can queue several requests behind one another.
class HostUserFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("brelo-user-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left under the same name.
    fs::remove_all(root);
    fs::create_directories(root);
    places.stateFolder = root / "state" / "brelo-chess";
    // Called when a game is saved, and blocks while holdWorker is set, which is how the tests stop
    // the file thread. It reads documents at each call, so a test can change that folder without
    // calling make again; a new stateFolder needs a new object.
    places.documentsFolder = [this] {
      std::unique_lock<std::mutex> lock(documentsMutex);
      documentsAsked.wait(lock, [this] { return !holdWorker; });
      return documents;
    };
    places.now = fixedMoment;
    documents = root / "Documents";
    make();
  }
  void TearDown() override {
    // The files must go first: pending writes finish in their destructor and would otherwise land
    // in a folder being removed. The mutex and condition variable used by documentsFolder are also
    // declared after files, so leaving this to the fixture's destructor would destroy them while
    // the file thread might still need them.
    files.reset();
    fs::remove_all(root);
  }

  // Keeps a plain pointer to the chooser before its ownership passes on, so chooser is valid only
  // as long as files is. The new object is built before the assignment drops an old one, so tests
  // that replace files reset it first; otherwise two would exist at once and compete for the lock.
  void make() {
    auto standIn = std::make_unique<StandInChooser>();
    chooser = standIn.get();
    files = std::make_unique<HostUserFiles>(ui, std::move(standIn), places);
  }

  // Runs the UI thread's tasks until `done` holds; a bound, not a measure.
  template <class Done>
  bool runUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Sleeps only when no task was waiting, so a queue with work is emptied without delay.
      if (ui.runPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Keeps the file thread busy with a save until released.
  void holdTheWorker() {
    {
      std::lock_guard<std::mutex> lock(documentsMutex);
      // Must be set before the save below is queued, or the file thread could pass documentsFolder
      // without stopping.
      holdWorker = true;
    }
    // The save makes the file thread ask for the documents folder, where it waits; whatever is
    // asked next queues up behind it.
    files->savePgn("held", [this](const toolkit::SavedFile&) { ++heldSaves; });
  }
  void releaseTheWorker() {
    {
      std::lock_guard<std::mutex> lock(documentsMutex);
      holdWorker = false;
    }
    documentsAsked.notify_all();
  }

  fs::path kept() const { return places.stateFolder / "game.txt"; }

  fs::path root, documents;
  // Declared before files, so that it is destroyed after the object that was given it.
  UiTaskQueue ui;
  HostUserFiles::Places places;
  StandInChooser* chooser = nullptr;
  std::unique_ptr<HostUserFiles> files;
  std::mutex documentsMutex;
  std::condition_variable documentsAsked;
  bool holdWorker = false;
  // Counts the answers to the save of holdTheWorker; it stays 0 when that answer is dropped.
  int heldSaves = 0;
};

TEST_F(HostUserFilesTest, TheKeptGameIsReadBackAfterItIsWrittenAndNoneBefore) {
  EXPECT_EQ(files->keptGamePath(), utf8Text(kept()));
  EXPECT_EQ(files->readKeptGame().status, Status::none);
  std::string error = "not answered";
  files->keepGame("moves e2e4", [&](const std::string& e) { error = e; });
  // The answer may only come through the ui queue, which has not run yet, so the text must be
  // unchanged whether or not the write is done.
  EXPECT_EQ(error, "not answered") << "answered from within the call";
  // The read must already give the new text, although the write's answer has not been delivered.
  const toolkit::FileText back = files->readKeptGame();
  EXPECT_EQ(back.status, Status::read);
  EXPECT_EQ(back.text, "moves e2e4");
  ASSERT_TRUE(runUntil([&] { return error != "not answered"; }));
  EXPECT_EQ(error, "");
}

TEST_F(HostUserFilesTest, WritesQueuedBehindOthersEndWithTheNewestAndAnswerEveryCaller) {
  holdTheWorker();
  std::vector<std::string> answers;
  // The answer is the text followed by the error, so a write that succeeds leaves just "one", and
  // one that fails shows its reason in the comparison below.
  for (const char* text : {"one", "two", "three"})
    files->keepGame(text, [&answers, text](const std::string& error) { answers.push_back(text + error); });
  // A write without a callback is allowed; this is why three answers are awaited for four writes.
  files->keepGame("four", nullptr);
  releaseTheWorker();
  // The file thread was released only a moment ago, so the read has to take account of writes that
  // are still queued.
  EXPECT_EQ(files->readKeptGame().text, "four");
  ASSERT_TRUE(runUntil([&] { return answers.size() == 3; }));
  EXPECT_EQ(answers, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(HostUserFilesTest, AWriteThatFailsAnswersWhy) {
  // With a plain file named state, the folder state/brelo-chess cannot be made below it.
  writeFile(root / "state", "a file where the folder should be");
  std::string error;
  files->keepGame("moves", [&](const std::string& e) { error = e; });
  ASSERT_TRUE(runUntil([&] { return !error.empty(); }));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

TEST_F(HostUserFilesTest, PendingWritesFinishBeforeTheFilesGoAndTheirAnswersAreDropped) {
  holdTheWorker();
  bool answered = false;
  files->keepGame("last move", [&](const std::string&) { answered = true; });
  // The release must come from another thread, since files.reset() blocks this one until the held
  // save is through. The short sleep makes it likely that the reset is already waiting by then.
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    releaseTheWorker();
  });
  files.reset();
  release.join();
  EXPECT_EQ(readFile(kept()), "last move");
  // Runs whatever was still queued; neither the kept game's callback nor that of the held save may
  // be called now that the files are gone.
  ui.runPending();
  EXPECT_FALSE(answered);
  EXPECT_EQ(heldSaves, 0);
}

TEST_F(HostUserFilesTest, ABadKeptGameIsMovedAsideUnderANameOfItsOwnAndNothingIsLost) {
  fs::create_directories(places.stateFolder);
  std::string error;
  writeFile(kept(), "version 99");
  const std::string first = files->moveKeptGameAside(error);
  EXPECT_EQ(first, utf8Text(places.stateFolder / "game.txt.bad-20261221-071530"));
  writeFile(kept(), "garbage");
  // The clock is fixed, so the second move falls in the same second as the first and needs the -2
  // to keep both files.
  const std::string second = files->moveKeptGameAside(error);
  EXPECT_EQ(second, utf8Text(places.stateFolder / "game.txt.bad-20261221-071530-2"));
  EXPECT_EQ(readFile(utf8Path(first)), "version 99");
  EXPECT_EQ(readFile(utf8Path(second)), "garbage");
  EXPECT_EQ(files->readKeptGame().status, Status::none);

  // Both games have been moved away, so there is nothing left to rename: the result is empty and
  // the reason is in error.
  EXPECT_EQ(files->moveKeptGameAside(error), "");
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
}

TEST_F(HostUserFilesTest, AMoveAsideComesAfterTheWritesAskedBeforeIt) {
  holdTheWorker();
  files->keepGame("written first", nullptr);
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    releaseTheWorker();
  });
  std::string error;
  // Blocks until the held save and the queued write are done, hence the second thread. Moving at
  // once would find no kept game, as the write has not happened yet.
  const std::string aside = files->moveKeptGameAside(error);
  release.join();
  EXPECT_EQ(readFile(utf8Path(aside)), "written first") << error;
}

// Two games on one state folder: the first to ask owns the kept game; the
// other can neither write it nor move it aside, not even once the first is
// gone, since its own game was never the one kept.
TEST_F(HostUserFilesTest, OneRunningGameOwnsTheKeptGameAndAnotherLeavesItAlone) {
  ASSERT_TRUE(files->holdKeptGame().held()) << files->holdKeptGame().error;
  // This object opens no games, so it gets no chooser.
  auto second = std::make_unique<HostUserFiles>(ui, nullptr, places);
  const toolkit::KeptGameHold refused = second->holdKeptGame();
  EXPECT_EQ(refused.status, toolkit::KeptGameHold::Status::heldElsewhere);
  EXPECT_NE(refused.error.find(utf8Text(kept())), std::string::npos) << refused.error;

  std::string firstError = "not answered";
  files->keepGame("the first game", [&](const std::string& e) { firstError = e; });
  ASSERT_TRUE(runUntil([&] { return firstError != "not answered"; }));
  EXPECT_EQ(firstError, "");
  // Run once while the owner lives and once after it is gone. A write and a move aside must both
  // give the very text of the first refusal, and the file must keep the first game.
  const auto refusedBySecond = [&] {
    std::string written;
    second->keepGame("the second game", [&](const std::string& e) { written = e; });
    EXPECT_TRUE(runUntil([&] { return !written.empty(); }));
    EXPECT_EQ(written, refused.error);
    std::string error;
    EXPECT_EQ(second->moveKeptGameAside(error), "");
    EXPECT_EQ(error, refused.error);
    EXPECT_EQ(readFile(kept()), "the first game");
  };
  refusedBySecond();
  EXPECT_EQ(second->readKeptGame().text, "the first game") << "reading harms no one";

  files.reset();
  refusedBySecond();
  // The lock is free by now, but a refusal lasts as long as the object that got it. Taking over
  // would let this game overwrite one it never owned.
  EXPECT_EQ(second->holdKeptGame().status, toolkit::KeptGameHold::Status::heldElsewhere);
  second.reset();
  make();
  EXPECT_TRUE(files->holdKeptGame().held()) << "the lock goes with its owner";
}

TEST_F(HostUserFilesTest, ALockThatCannotBeTakenKeepsNothing) {
  const fs::path lock = places.stateFolder / "game.txt.lock";
  const struct {
    const char* what;
    std::function<bool()> plant;  // false: not on this system
  } cases[] = {
      {"a folder at the lock's name", [&] { return fs::create_directories(lock); }},
      {"a link at the lock's name",
       [&] {
         std::error_code ec;
         fs::create_directories(places.stateFolder);
         // The target does not exist. Opening the lock through the link would create it, which the
         // last check of the loop looks for.
         fs::create_symlink(root / "elsewhere", lock, ec);
         return !ec;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files.reset();
    // create_directories returns true only if it made a folder, so one left from an earlier round
    // would make the case look unsupported and be skipped. The files are reset before this, so
    // that none of them holds a lock in the folder.
    fs::remove_all(places.stateFolder);
    if (!c.plant()) continue;
    make();
    const toolkit::KeptGameHold hold = files->holdKeptGame();
    EXPECT_EQ(hold.status, toolkit::KeptGameHold::Status::failed);
    EXPECT_NE(hold.error.find("cannot lock " + utf8Text(lock)), std::string::npos) << hold.error;
    std::string written;
    files->keepGame("moves", [&](const std::string& e) { written = e; });
    ASSERT_TRUE(runUntil([&] { return !written.empty(); }));
    // The failed lock also refuses later writes, with the same text that holdKeptGame gave.
    EXPECT_EQ(written, hold.error);
    EXPECT_FALSE(fs::exists(kept()));
    EXPECT_FALSE(fs::exists(root / "elsewhere")) << "the link was followed";
  }
}

TEST_F(HostUserFilesTest, SavedGamesGoToNewFilesInTheDocumentsFolderMadeForThem) {
  std::vector<toolkit::SavedFile> saved;
  const auto keep = [&](const toolkit::SavedFile& s) { saved.push_back(s); };
  // Both saves see the same fixed moment, so the second has to find a free name and gets " (2)".
  // The test does not make the documents folder; the first save must.
  files->savePgn("[Event \"one\"]", keep);
  files->savePgn("[Event \"two\"]", keep);
  ASSERT_TRUE(runUntil([&] { return saved.size() == 2; }));
  const fs::path first = documents / "Brelo Chess 2026-12-21 07-15-30.pgn";
  const fs::path second = documents / "Brelo Chess 2026-12-21 07-15-30 (2).pgn";
  EXPECT_EQ(saved[0].path, utf8Text(first));
  EXPECT_EQ(saved[1].path, utf8Text(second));
  EXPECT_TRUE(saved[0].ok() && saved[1].ok());
  EXPECT_EQ(readFile(first), "[Event \"one\"]");
  EXPECT_EQ(readFile(second), "[Event \"two\"]");
}

TEST_F(HostUserFilesTest, ASaveThatCannotBeWrittenSaysWhyAndKeepsWhatWasThere) {
  const struct {
    const char* what;
    bool noFolder;
    bool fileAsFolder;
  } cases[] = {
      {"no documents folder", true, false},
      {"a file where the folder should be", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty path means that there is no documents folder. The callback reads this at the next
    // save, so the same files object serves both cases.
    documents = c.noFolder ? fs::path() : root / "Documents";
    if (c.fileAsFolder) writeFile(documents, "notes");
    toolkit::SavedFile saved;
    bool answered = false;
    files->savePgn("1. e4", [&](const toolkit::SavedFile& s) { saved = s, answered = true; });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.path, "");
    EXPECT_NE(saved.error.find(c.noFolder ? "no documents folder" : "cannot make the folder"), std::string::npos)
        << saved.error;
    if (c.fileAsFolder) {
      EXPECT_EQ(readFile(documents), "notes");
    }
  }
}

TEST_F(HostUserFilesTest, TheChoosersAnswerComesBackOnTheUiThreadWithTheFilesText) {
  fs::create_directories(documents);
  writeFile(documents / "game.pgn", "1. e4 e5 *");
  // One byte above the limit, the smallest file that must be refused.
  writeFile(root / "huge.pgn", std::string(toolkit::kMaxUserFileSize + 1, ' '));
  const struct {
    const char* what;
    FileChooser::Choice choice;
    Status status;
    const char* text;
    const char* error;
  } cases[] = {
      {"a file", choice(FileChooser::Choice::Status::chosen, utf8Text(documents / "game.pgn")), Status::read,
       "1. e4 e5 *", ""},
      {"a file gone meanwhile", choice(FileChooser::Choice::Status::chosen, utf8Text(root / "gone.pgn")),
       Status::failed, "", "no such file"},
      {"a file too large", choice(FileChooser::Choice::Status::chosen, utf8Text(root / "huge.pgn")), Status::failed, "",
       "is larger than 1 MiB"},
      {"a folder", choice(FileChooser::Choice::Status::chosen, utf8Text(documents)), Status::failed, "", ""},
      {"cancelled", choice(FileChooser::Choice::Status::cancelled), Status::cancelled, "", ""},
      {"no chooser", choice(FileChooser::Choice::Status::noChooser), Status::noChooser, "", ""},
      {"a chooser that failed", choice(FileChooser::Choice::Status::failed, "", "zenity ended with code 255"),
       Status::failed, "", "zenity ended with code 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<toolkit::FileText> got;
    files->openPgn([&](const toolkit::FileText& t) { got = t; });
    chooser->answer(c.choice);
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(got->text, c.text);
    // An empty expected error is found at position 0 of every text, so for the folder case only
    // the status and the empty text are really checked.
    EXPECT_NE(got->error.find(c.error), std::string::npos) << got->error;
    if (c.status == Status::read) {
      EXPECT_EQ(got->path, c.choice.path);
    }
  }
  EXPECT_EQ(chooser->startFolder(), documents);
}

TEST_F(HostUserFilesTest, OneChooserAtATimeAndAnOpenOneIsClosedWhenTheFilesGo) {
  bool firstAnswered = false;
  files->openPgn([&](const toolkit::FileText&) { firstAnswered = true; });
  // The first chooser must be open before the second request, so that the refusal is due to it.
  chooser->waitForQuestion();
  std::optional<toolkit::FileText> second;
  files->openPgn([&](const toolkit::FileText& t) { second = t; });
  // The second request is answered while the first still waits, so it cannot have been queued
  // behind the open chooser.
  ASSERT_TRUE(runUntil([&] { return second.has_value(); }));
  EXPECT_EQ(second->status, Status::failed);
  EXPECT_NE(second->error.find("already"), std::string::npos) << second->error;

  files.reset();  // would hang here if the chooser stayed open
  ui.runPending();
  EXPECT_FALSE(firstAnswered);
}

TEST_F(HostUserFilesTest, AGameNamedOnTheCommandLineIsReadByTheSameRules) {
  writeFile(root / "named.pgn", "1. d4 *");
  const toolkit::FileText named = files->readPgn(utf8Text(root / "named.pgn"));
  EXPECT_EQ(named.status, Status::read);
  EXPECT_EQ(named.text, "1. d4 *");
  const toolkit::FileText missing = files->readPgn(utf8Text(root / "missing.pgn"));
  // A missing file is none here, while the same file picked in the chooser is failed, as the table
  // test above expects.
  EXPECT_EQ(missing.status, Status::none);
  EXPECT_NE(missing.error.find("missing.pgn: there is no such file"), std::string::npos) << missing.error;
  EXPECT_EQ(files->readPgn(utf8Text(root)).status, Status::failed);
}

TEST_F(HostUserFilesTest, WithoutAStateFolderNothingIsKeptAndEachCallSaysSo) {
  files.reset();
  places.stateFolder.clear();
  // The changed places take effect only in a new object.
  make();
  EXPECT_EQ(files->keptGamePath(), "");
  EXPECT_FALSE(files->holdKeptGame().held());
  const toolkit::FileText kept = files->readKeptGame();
  // The status is failed and not none, since none would mean that a state folder exists but holds
  // no game yet.
  EXPECT_EQ(kept.status, Status::failed);
  EXPECT_NE(kept.error.find("no state folder"), std::string::npos);
  std::string error;
  EXPECT_EQ(files->moveKeptGameAside(error), "");
  EXPECT_NE(error.find("no state folder"), std::string::npos);
  std::string written;
  files->keepGame("moves", [&](const std::string& e) { written = e; });
  ASSERT_TRUE(runUntil([&] { return !written.empty(); }));
  EXPECT_NE(written.find("no state folder"), std::string::npos);
}

}  // namespace
