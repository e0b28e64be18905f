/*
 * Stores search results in a table addressed by the low bits of the position key, and reports how
 * well the tables are used. A key's home slot and up to three after it form its group, which
 * probing and storing scan in order. Each entry carries the date of the search that last touched
 * it, and storing weighs that date against depth to choose what to overwrite. Allocation has to
 * come first.
 */
#include "trans_table.h"

#include <algorithm>
#include <string>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

constexpr std::int64_t kClusterSize = 4;
constexpr std::int64_t kNoDepth = -128;
constexpr std::int64_t kValueInf = 30000;

}  // namespace

// The size must be a power of two, since `size - 1` is the bit mask that turns a key into a slot.
void trans_alloc(trans_t& trans, std::int64_t size) {
  trans.size = size;
  trans.mask = size - 1;
  // A smaller table gives its memory back.
  std::vector<entry_t>().swap(trans.table);
  trans_clear(trans);
}

std::int64_t trans_entries_in(std::int64_t bytes) {
  const std::int64_t fit = bytes / static_cast<std::int64_t>(sizeof(entry_t));
  // Doubling from one cluster gives a power of two even when fewer than four entries fit. With
  // 72-byte entries, 1048576 bytes fit 14563 of them, so the result is 8192.
  std::int64_t size = kClusterSize;
  while (size * 2 <= fit) size *= 2;
  return size;
}

void trans_clear(trans_t& trans) {
  trans_set_date(trans, 0);
  trans.table.assign(static_cast<std::size_t>(trans.size), entry_t{});
}

void trans_set_date(trans_t& trans, std::int64_t date) {
  trans.date = date;
  // Distance back from the current date, modulo 16, so dates must stay within 0 to 15. At date 3,
  // age[3] is 0, age[2] is 1 and age[4] is 15.
  for (std::int64_t i = 0; i < 16; ++i) trans.age[i] = (date - i + 16) % 16;
  trans.used = 0;
  trans.read_nb = 0;
  trans.read_hit = 0;
  trans.write_nb = 0;
  trans.write_hit = 0;
  trans.write_collision = 0;
}

bool trans_retrieve(trans_t& trans, std::uint64_t key, trans_rtrv& out) {
  trans.read_nb++;
  const std::int64_t index = trans_entry(trans, key);
  // Clusters do not wrap round the end of the table.
  const std::int64_t end = std::min(index + kClusterSize, trans.size);
  for (std::int64_t i = index; i < end; ++i) {
    entry_t& entry = trans.table[static_cast<std::size_t>(i)];
    if (entry.key != key) continue;
    trans.read_hit++;
    // Renewing the date keeps an entry that is still useful from ageing.
    entry.date = trans.date;
    out.move = entry.move;
    out.min_depth = entry.min_depth;
    out.max_depth = entry.max_depth;
    out.min_value = entry.min_value;
    out.max_value = entry.max_value;
    return true;
  }
  return false;
}

void trans_store(trans_t& trans, std::uint64_t key, std::int64_t move, std::int64_t depth, const trans_rtrv& bounds) {
  const std::int64_t min_value = bounds.min_value;
  const std::int64_t max_value = bounds.max_value;
  trans.write_nb++;
  entry_t* best = nullptr;
  std::int64_t best_score = -32767;
  const std::int64_t index = trans_entry(trans, key);
  const std::int64_t end = std::min(index + kClusterSize, trans.size);
  for (std::int64_t i = index; i < end; ++i) {
    entry_t& entry = trans.table[static_cast<std::size_t>(i)];
    if (entry.key != 0 && entry.key == key) {
      trans.write_hit++;
      if (entry.date != trans.date) trans.used++;
      entry.date = trans.date;
      entry.depth = std::max(entry.depth, depth);
      // A move of 0 keeps the stored hint, and a shallower search can't displace a move or bound
      // from a deeper one.
      if (move != 0 && depth >= entry.move_depth) {
        entry.move_depth = depth;
        entry.move = move;
      }
      if (min_value > -kValueInf && depth >= entry.min_depth) {
        entry.min_depth = depth;
        entry.min_value = min_value;
      }
      if (max_value < kValueInf && depth >= entry.max_depth) {
        entry.max_depth = depth;
        entry.max_value = max_value;
      }
      return;
    }
    const bool empty = entry.key == 0;
    if (empty) {
      entry = entry_t{0, 0, kNoDepth, trans.date, kNoDepth, kNoDepth, kNoDepth, -kValueInf, kValueInf};
    }
    // Older searches first, then the shallowest entry.
    const std::int64_t score = trans.age[entry.date] * 256 - entry.depth;
    if (score > best_score) {
      best = &entry;
      best_score = score;
    }
    // Only trans_clear empties slots and a store never passes an empty one, so the key can't lie
    // further on.
    if (empty) break;
  }
  if (best == nullptr) return;
  if (best->key != 0) {
    trans.write_collision++;
  } else {
    trans.used++;
  }
  best->key = key;
  best->date = trans.date;
  best->depth = depth;
  best->move_depth = move != 0 ? depth : kNoDepth;
  best->move = move;
  // An infinite bound carries no information; its depth of -128 lets a later real bound replace
  // it.
  best->min_depth = min_value > -kValueInf ? depth : kNoDepth;
  best->max_depth = max_value < kValueInf ? depth : kNoDepth;
  best->min_value = min_value;
  best->max_value = max_value;
}

namespace {

std::int64_t percent(std::int64_t part, std::int64_t whole) { return whole == 0 ? 0 : part * 100 / whole; }

std::string stats_line(const char* name, std::int64_t used, std::int64_t size, std::int64_t hits, std::int64_t reads,
                       std::int64_t collisions, std::int64_t writes) {
  return std::string("\n") + name + " hashfull " + std::to_string(percent(used, size)) + "%" + " hits " +
         std::to_string(percent(hits, reads)) + "%" + " collisions " + std::to_string(percent(collisions, writes)) +
         "%";
}

}  // namespace

void TarvoChess::trans_stats() {
  std::string text = stats_line("hash trans info", trans.used, trans.size, trans.read_hit, trans.read_nb,
                                trans.write_collision, trans.write_nb);
  text += stats_line("hash material info", material.used, material.size, material.read_hit, material.read_nb,
                     material.write_collision, material.write_nb);
  text += stats_line("hash pawn info", pawn.used, pawn.size, pawn.read_hit, pawn.read_nb, pawn.write_collision,
                     pawn.write_nb);
  send(text + "\n");
}

}  // namespace tarvo
