// Scratch of one node search: its move picker, its child's line and the
// moves it has searched. The engine keeps them instead of the thread's stack:
// a deep line needs a few hundred, more than a small thread stack holds.
#pragma once

#include <memory>
#include <vector>

#include "move_sort.h"
#include "search_records.h"

namespace tarvo {

struct search_frame_t {
  sort_t sort;
  i64 new_pv[HeightMax];
  i64 played[HeightMax];
};

// The frames of the active calls, innermost last; a frame once made is kept
// for the next search, at a fixed address.
struct search_frames_t {
  std::vector<std::unique_ptr<search_frame_t>> frames;
  std::size_t top = 0;
};

// Holds the next frame for the length of one call.
class search_frame_lease {
 public:
  explicit search_frame_lease(search_frames_t& stack) : stack_(stack) {
    if (stack_.top == stack_.frames.size()) stack_.frames.push_back(std::make_unique<search_frame_t>());
    frame = stack_.frames[stack_.top++].get();
  }
  ~search_frame_lease() { stack_.top--; }
  search_frame_lease(const search_frame_lease&) = delete;
  search_frame_lease& operator=(const search_frame_lease&) = delete;

  search_frame_t* frame;

 private:
  search_frames_t& stack_;
};

}  // namespace tarvo
