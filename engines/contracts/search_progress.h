// The latest completed iteration of an adapter's search, which runs on a
// thread of its own: published there, read by the game's thread to show
// what the engine thinks while it thinks.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ThinkingInfo {
  std::int64_t depth = 0;
  bool mate = false;
  // From the side to move where the search began: centipawns, or moves to
  // mate (negative: being mated).
  std::int64_t score = 0;
  std::vector<std::string> pv;  // coordinate moves ("e2e4", "e7e8n")
};

class SearchProgress {
 public:
  void Publish(ThinkingInfo info) {
    std::lock_guard<std::mutex> lock(mutex_);
    info_ = std::move(info);
  }
  std::optional<ThinkingInfo> Latest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    info_.reset();
  }

 private:
  mutable std::mutex mutex_;
  std::optional<ThinkingInfo> info_;
};
