// An engine's search on a thread of its own, for the game's adapters: the
// computing Calculate call hands its search over, answers "*" until the
// answer is in, and the game's thread keeps drawing frames meanwhile.
//
// Threads: every member is called on one thread, the game's. The job runs on
// the worker's thread, and so does the listener given to Start, once the job
// has returned; neither runs any more once Stop or the destructor returns.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class SearchWorker {
 public:
  // Searches; must return soon after `stop` turns true. Its result is the
  // adapter's answer text.
  using Job = std::function<std::string(const std::atomic<bool>& stop)>;

  SearchWorker() = default;
  ~SearchWorker() { Stop(); }
  SearchWorker(const SearchWorker&) = delete;
  SearchWorker& operator=(const SearchWorker&) = delete;

  // How long the computing call waits for a quick answer (a book move, a
  // search with one legal move) so that it lands on the same frame as when
  // the search ran inside it. Tests that count frames set it long.
  std::chrono::milliseconds quickWait{5};

  // Runs `job` on a fresh thread, after stopping one that still runs.
  // `ready` (may be empty) is called on that thread once the answer waits,
  // unless the job was stopped.
  void Start(Job job, std::function<void()> ready = {});
  // The answer once the job has returned, waiting up to `wait` for it; empty
  // while it runs or when no job was started. Taking the answer ends the job.
  std::optional<std::string> Take(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // The computing Calculate call's answer, and every later call's until the
  // job's answer is taken: "*" with `thinkCnt` 1 (the lamp stays lit) while
  // the job runs, else its answer with `thinkCnt` 0. A job that found no
  // move answers "*" as well, which the controller reads as a think that
  // produced nothing.
  std::string TakeAnswer(std::chrono::milliseconds wait, std::int64_t& thinkCnt);
  // A job was started and neither taken nor stopped.
  bool Busy() const { return thread_.joinable(); }
  // Raises the job's stop flag without waiting: the job answers with what
  // it has found so far, and its answer is taken as usual.
  void Hurry() {
    hurried_ = true;
    stop_ = true;
  }
  // Raises the job's stop flag, waits for it to return and drops its answer.
  void Stop();

 private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> hurried_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  std::optional<std::string> answer_;  // guarded by mutex_
};
