/*
 * Runs one job at a time on its own thread and passes the answer back through answer_ under
 * mutex_; thread_ stays joinable until Take or Stop joins it, which marks the job as ended.
 */
#include "engines/contracts/search_worker.h"

void SearchWorker::Start(Job job, std::function<void()> ready) {
  // Assigning to a joinable std::thread would terminate the program, and clearing stop_ before the
  // old job returned could let it run on.
  Stop();
  stop_ = false;
  hurried_ = false;
  thread_ = std::thread([this, job = std::move(job), ready = std::move(ready)] {
    std::string answer = job(stop_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      answer_ = std::move(answer);
    }
    done_.notify_all();
    // A stopped job's answer is dropped: nobody waits for it. A hurried
    // one is taken.
    if (ready && (!stop_ || hurried_)) ready();
  });
}

std::optional<std::string> SearchWorker::Take(std::chrono::milliseconds wait) {
  if (!thread_.joinable()) return std::nullopt;
  std::optional<std::string> answer;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!done_.wait_for(lock, wait, [this] { return answer_.has_value(); })) return std::nullopt;
    answer.swap(answer_);
  }
  // The thread has only the listener left to run.
  thread_.join();
  return answer;
}

std::string SearchWorker::TakeAnswer(std::chrono::milliseconds wait, std::int64_t& thinkCnt) {
  const std::optional<std::string> answer = Take(wait);
  thinkCnt = answer ? 0 : 1;
  return answer && !answer->empty() ? *answer : "*";
}

void SearchWorker::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  // Join before locking: the worker needs mutex_ to store its answer, so holding it here could
  // deadlock.
  thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  answer_.reset();
}
