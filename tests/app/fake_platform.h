// A toolkit platform for tests: image loads and link requests wait until the
// test completes them, in any order; the canvas records every call.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/platform.h"

// Stands in for the services the app gets from its toolkit, so that a test can drive them step by
// step. FakePlatform owns a fake for assets, links, files, console and clipboard and hands out
// references to them; the code under test calls in through the toolkit interfaces, and the test
// reads what was recorded from public fields. Image loads, file writes and posted tasks are parked
// as callbacks until the test calls complete, answer or runPosted, while links and the clipboard
// answer within the call. Frames come from the test too, through the clock that createFrameClock
// made last.
struct FakeImage : toolkit::Image {
  FakeImage(int w, int h, std::string name = "") : w(w), h(h), name(std::move(name)) {}
  int width() const override { return w; }
  int height() const override { return h; }
  int w, h;
  std::string name;
};

struct RecordingCanvas : toolkit::Canvas {
  struct Op {
    std::string kind;  // "fill", "stroke", "image", "text"
    toolkit::Rect rect;
    toolkit::Color color = 0;
    double width = 0;
    // Borrowed from the caller: the address tells which image was drawn, and reading through it
    // later needs the image still alive.
    const toolkit::Image* image = nullptr;
    std::string text;
    toolkit::Font font;
    toolkit::TextAlign align = toolkit::TextAlign::left;
  };
  void fillRect(const toolkit::Rect& r, toolkit::Color c) override {
    ops.push_back({"fill", r, c, 0, nullptr, {}, {}, {}});
  }
  void strokeRect(const toolkit::Rect& r, toolkit::Color c, double w) override {
    ops.push_back({"stroke", r, c, w, nullptr, {}, {}, {}});
  }
  void drawImage(const toolkit::Image& image, const toolkit::Rect& r, double) override {
    ops.push_back({"image", r, 0, 0, &image, {}, {}, {}});
  }
  void drawText(std::string_view text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color c,
                toolkit::TextAlign align) override {
    // Copies the text, since a string_view need not outlive the call.
    ops.push_back({"text", box, c, 0, nullptr, std::string(text), font, align});
  }
  // A monospaced stand-in for the real font: each character (UTF-8 code
  // point) is 0.6 em wide, 0.65 em in bold; a line is 1.2 em high.
  toolkit::Size measureText(std::string_view text, toolkit::Font font) override {
    if (text.empty()) return {};
    std::size_t points = 0;
    // Bytes of the form 10xxxxxx continue a code point and are skipped, so the two bytes of é
    // count once.
    for (const char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++points;
    const double advance = font.weight == toolkit::FontWeight::bold ? 0.65 : 0.6;
    // Two characters at size 10 measure 12 by 12, or 13 by 12 in bold.
    return {static_cast<double>(points) * advance * font.size, 1.2 * font.size};
  }
  std::vector<Op> of(const std::string& kind) const {
    std::vector<Op> out;
    for (const Op& op : ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  std::vector<Op> ops;
};

struct FakeAssets : toolkit::AssetBundle {
  // Holds one callback for a path: loading it again before complete replaces the first.
  void loadImage(const std::string& path, ImageDone done) override { pending[path] = std::move(done); }
  std::string fileUrl(const std::string& path) const override { return "file:///game/data/" + path; }
  // Completes the load of `path` with `image` (nullptr: missing or corrupt).
  void complete(const std::string& path, toolkit::ImagePtr image) {
    // Taken out and erased before the call, so that done may load the same path again and its new
    // entry stays. A path with no load waiting throws std::out_of_range from at.
    auto done = std::move(pending.at(path));
    pending.erase(path);
    done(std::move(image));
  }
  std::map<std::string, ImageDone> pending;
};

struct FakeLauncher : toolkit::UrlLauncher {
  void canLaunch(const std::string& url, std::function<void(bool)> done) override {
    asked.push_back(url);
    done(url.rfind("file://", 0) == 0 || url.rfind("https://", 0) == 0);
  }
  void launch(const std::string& url, std::function<void(bool)> done) override {
    opened.push_back(url);
    done(launches);
  }
  std::vector<std::string> asked, opened;
  bool launches = true;  // false: the opener fails
};

// The user's files in memory. The kept game and saved games change at once;
// their answers, and the chooser's, wait until the test gives them, since
// the real service never answers from within a call.
struct FakeUserFiles : toolkit::UserFiles {
  std::string keptGamePath() const override { return keptPath; }
  toolkit::KeptGameHold holdKeptGame() override {
    ++holdsAsked;
    return hold;
  }
  toolkit::FileText readKeptGame() override { return kept; }
  void keepGame(std::string text, WriteDone done) override {
    kept.status = toolkit::FileText::Status::read;
    kept.text = std::move(text);
    ++keptWrites;
    // Reads writeError when the answer is given, not when the write is asked, so a test may set it
    // in between. Without a callback nothing is queued.
    if (done) answers.push_back([this, done] { done(writeError); });
  }
  std::string moveKeptGameAside(std::string&) override {
    movedAside.push_back(kept.text);
    kept = {};
    return "/state/brelo-chess/game.txt.bad-20261221-071530";
  }
  void savePgn(std::string text, SaveDone done) override {
    saved.push_back(std::move(text));
    // n is fixed at the call, so the first save is told "Brelo Chess 1.pgn" even if a second was
    // made before the answers.
    answers.push_back([done, n = saved.size()] {
      done({"/home/you/Documents/Brelo Chess " + std::to_string(n) + ".pgn", ""});
    });
  }
  void openPgn(OpenDone done) override { chooserAnswer = std::move(done); }
  toolkit::FileText readPgn(const std::string& path) override {
    toolkit::FileText out;
    out.path = path;
    if (auto file = files.find(path); file != files.end()) {
      out.status = toolkit::FileText::Status::read;
      out.text = file->second;
    }
    return out;
  }
  // Gives the answers due so far.
  void answer() {
    // Takes the list first: an answer that asks for another write adds to a fresh list, not to the
    // one being walked, and that new answer waits for the next call.
    auto due = std::move(answers);
    answers.clear();
    for (auto& a : due) a();
  }

  std::string keptPath = "/state/brelo-chess/game.txt";  // "": no state folder
  toolkit::FileText kept;                                // none at first
  toolkit::KeptGameHold hold{toolkit::KeptGameHold::Status::held, ""};
  int holdsAsked = 0;
  int keptWrites = 0;
  std::string writeError;
  std::vector<std::string> movedAside, saved;
  std::map<std::string, std::string> files;  // what readPgn finds
  OpenDone chooserAnswer;
  std::vector<std::function<void()>> answers;
};

struct FakeConsole : toolkit::Console {
  void print(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

struct FakeClock : toolkit::FrameClock {
  void addListener(std::function<void()> f) override { listeners.push_back(std::move(f)); }
  void addStatusListener(std::function<void(toolkit::ClockStatus)> f) override {
    statusListeners.push_back(std::move(f));
  }
  void forward() override { running = true; }
  void repeat() override {
    running = true;
    // Stays set through stop and a later forward: it tells that repeat was called at some time.
    repeating = true;
  }
  void stop() override { running = false; }
  void frame() {
    if (!running) return;
    for (auto& l : listeners) l();
  }
  void complete() {
    // Cleared before the listeners run, so one that calls forward leaves the clock running.
    running = false;
    for (auto& l : statusListeners) l(toolkit::ClockStatus::completed);
  }
  std::vector<std::function<void()>> listeners;
  std::vector<std::function<void(toolkit::ClockStatus)>> statusListeners;
  bool running = false, repeating = false;
};

// The clipboard in memory; nothing when `text` is unset. Answers at once.
struct FakeClipboard : toolkit::Clipboard {
  void copy(std::string copied, std::function<void(const std::string&)> done) override {
    text = std::move(copied);
    done(error);
  }
  void paste(std::function<void(std::optional<std::string>)> done) override { done(text); }
  std::optional<std::string> text;
  std::string error;
};

struct FakePlatform : toolkit::Platform {
  toolkit::AssetBundle& assets() override { return assetBundle; }
  toolkit::UrlLauncher& urlLauncher() override { return launcher; }
  toolkit::UserFiles& userFiles() override { return files; }
  toolkit::Console& console() override { return consoleOut; }
  toolkit::Clipboard& clipboard() override { return clip; }
  std::unique_ptr<toolkit::FrameClock> createFrameClock(std::chrono::milliseconds) override {
    auto clock = std::make_unique<FakeClock>();
    // The caller owns the clock; this pointer dangles once it is destroyed, and a later clock
    // takes its place.
    lastClock = clock.get();
    return clock;
  }
  void show(std::unique_ptr<toolkit::Screen> s) override {
    // Stored before start runs; a screen shown earlier is destroyed here, before the new one
    // starts.
    screen = std::move(s);
    screen->start();
  }
  void requestRedraw() override { ++redraws; }
  // Kept until the test runs them, as the UI thread would between frames.
  void post(std::function<void()> task) override {
    std::lock_guard<std::mutex> lock(postedMutex);
    posted.push_back(std::move(task));
  }
  void quit() override { ++quits; }
  void runPosted() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(postedMutex);
      // Swaps under the lock and runs outside it: a task that posts again would otherwise lock the
      // same mutex twice on one thread. What it posts waits for the next runPosted.
      tasks.swap(posted);
    }
    for (auto& task : tasks) task();
  }

  FakeAssets assetBundle;
  FakeLauncher launcher;
  FakeUserFiles files;
  FakeConsole consoleOut;
  FakeClipboard clip;
  FakeClock* lastClock = nullptr;
  std::unique_ptr<toolkit::Screen> screen;
  int redraws = 0;
  int quits = 0;
  std::mutex postedMutex;
  std::vector<std::function<void()>> posted;
};
