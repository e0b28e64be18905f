// The probe shared by the material and the pawn cache: one entry per key's
// low bits; a hit copies the stored analysis, a miss runs it and stores it.
#pragma once

#include <cstdint>

namespace tarvo {

template <typename Cache, typename Info, typename Compute>
void analysis_cache_get(Cache& cache, std::uint64_t key, Info& info, Compute compute) {
  cache.read_nb++;
  Info& entry = cache.table[key & static_cast<std::uint64_t>(cache.mask)];
  if (entry.lock == key) {
    cache.read_hit++;
    info = entry;
    return;
  }
  compute(info);
  cache.write_nb++;
  if (entry.lock != 0) {
    cache.write_collision++;
  } else {
    cache.used++;
  }
  entry = info;
  entry.lock = key;
}

template <typename Cache>
void analysis_cache_clear(Cache& cache) {
  cache.table.assign(static_cast<std::size_t>(cache.size), {});
  cache.used = 0;
  cache.read_nb = 0;
  cache.read_hit = 0;
  cache.write_nb = 0;
  cache.write_collision = 0;
}

}  // namespace tarvo
