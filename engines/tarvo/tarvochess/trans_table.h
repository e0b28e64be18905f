// Records of the transposition table: clusters of four entries keyed by the
// full position key, each holding a move hint and a lower and an upper bound
// with the depths they were searched to.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

struct entry_t {
  std::uint64_t key = 0;  // 0 marks an empty entry
  std::int64_t move = 0;
  std::int64_t depth = 0;  // deepest store, decides replacement
  std::int64_t date = 0;
  std::int64_t move_depth = 0;
  std::int64_t min_depth = 0;
  std::int64_t max_depth = 0;
  std::int64_t min_value = 0;
  std::int64_t max_value = 0;
};

struct trans_t {
  std::vector<entry_t> table;
  std::int64_t size = 0;
  std::int64_t mask = 0;
  std::int64_t date = 0;
  std::int64_t age[16] = {};
  std::int64_t used = 0;
  std::int64_t read_nb = 0;
  std::int64_t read_hit = 0;
  std::int64_t write_nb = 0;
  std::int64_t write_hit = 0;
  std::int64_t write_collision = 0;
};

// What a probe found, and the two bounds a store writes.
struct trans_rtrv {
  std::int64_t move = 0;
  std::int64_t min_depth = 0;
  std::int64_t max_depth = 0;
  std::int64_t min_value = 0;
  std::int64_t max_value = 0;
};

// The game's table has 65536 entries: its "Hash" option only clears it. A
// front end may give another size, a power of two.
inline constexpr std::int64_t TransGameSize = 65536;
void trans_alloc(trans_t& trans, std::int64_t size = TransGameSize);
// The most entries, a power of two and at least one cluster, that fit in
// `bytes`.
std::int64_t trans_entries_in(std::int64_t bytes);
void trans_clear(trans_t& trans);
// The search date ages every entry of older searches; resets the statistics.
void trans_set_date(trans_t& trans, std::int64_t date);
inline std::int64_t trans_entry(const trans_t& trans, std::uint64_t key) {
  return static_cast<std::int64_t>(key & static_cast<std::uint64_t>(trans.mask));
}
bool trans_retrieve(trans_t& trans, std::uint64_t key, trans_rtrv& out);
// The bounds to store come in bounds.min_value and bounds.max_value.
void trans_store(trans_t& trans, std::uint64_t key, std::int64_t move, std::int64_t depth, const trans_rtrv& bounds);

}  // namespace tarvo
