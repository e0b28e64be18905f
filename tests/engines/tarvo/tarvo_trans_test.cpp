// The transposition table: probes, stores into clusters of four with the
// age-and-depth replacement, merged bounds, statistics and clearing.
#include <gtest/gtest.h>

#include "engines/tarvo/tarvochess/trans_table.h"

namespace {

using tarvo::trans_rtrv;
using tarvo::trans_t;

trans_rtrv Bounds(std::int64_t min_value, std::int64_t max_value) {
  trans_rtrv bounds;
  bounds.min_value = min_value;
  bounds.max_value = max_value;
  return bounds;
}

// Keys of one cluster: the same low 16 bits, different high bits.
std::uint64_t Key(std::uint64_t index, std::uint64_t tag) { return index | (tag << 32); }

class TarvoTransTest : public testing::Test {
 protected:
  void SetUp() override {
    tarvo::trans_alloc(trans);
    tarvo::trans_set_date(trans, 1);
  }
  const tarvo::entry_t& At(std::int64_t i) const { return trans.table[static_cast<std::size_t>(i)]; }
  trans_t trans;
};

TEST_F(TarvoTransTest, StoreThenProbe) {
  const std::uint64_t key = Key(100, 7);
  trans_rtrv out;
  EXPECT_FALSE(tarvo::trans_retrieve(trans, key, out));
  tarvo::trans_store(trans, key, 1234, 5, Bounds(-20, 40));
  ASSERT_TRUE(tarvo::trans_retrieve(trans, key, out));
  EXPECT_EQ(out.move, 1234);
  EXPECT_EQ(out.min_depth, 5);
  EXPECT_EQ(out.max_depth, 5);
  EXPECT_EQ(out.min_value, -20);
  EXPECT_EQ(out.max_value, 40);
  // After a clear, the first store of a cluster goes into its first entry.
  EXPECT_EQ(At(100).key, key);
  EXPECT_EQ(trans.read_nb, 2);
  EXPECT_EQ(trans.read_hit, 1);
}

TEST_F(TarvoTransTest, AbsentBoundsAndMovesKeepNoDepth) {
  const std::uint64_t key = Key(5, 1);
  tarvo::trans_store(trans, key, 0, 4, Bounds(-30000, 30000));
  trans_rtrv out;
  ASSERT_TRUE(tarvo::trans_retrieve(trans, key, out));
  EXPECT_EQ(out.move, 0);
  EXPECT_EQ(out.min_depth, -128);
  EXPECT_EQ(out.max_depth, -128);
  EXPECT_EQ(out.min_value, -30000);
  EXPECT_EQ(out.max_value, 30000);
}

TEST_F(TarvoTransTest, ShallowerStoreKeepsDeeperBoundsAndMove) {
  const std::uint64_t key = Key(9, 3);
  tarvo::trans_store(trans, key, 111, 6, Bounds(10, 30000));
  tarvo::trans_store(trans, key, 222, 2, Bounds(50, 60));
  tarvo::trans_store(trans, key, 0, 7, Bounds(-30000, 80));  // a move of 0 never overwrites
  trans_rtrv out;
  ASSERT_TRUE(tarvo::trans_retrieve(trans, key, out));
  EXPECT_EQ(out.move, 111);
  EXPECT_EQ(out.min_depth, 6);
  EXPECT_EQ(out.min_value, 10);
  EXPECT_EQ(out.max_depth, 7);
  EXPECT_EQ(out.max_value, 80);
  EXPECT_EQ(At(9).depth, 7);
  EXPECT_EQ(trans.write_hit, 2);
}

TEST_F(TarvoTransTest, ReplacementPrefersOlderThenShallowerEntries) {
  // Fill a cluster in the current search with depths 5, 2, 7, 4.
  const std::int64_t depths[4] = {5, 2, 7, 4};
  for (std::uint64_t i = 0; i < 4; ++i) tarvo::trans_store(trans, Key(200, 10 + i), 1, depths[i], Bounds(0, 0));
  for (std::int64_t i = 0; i < 4; ++i) EXPECT_EQ(At(200 + i).key, Key(200, 10 + static_cast<std::uint64_t>(i)));
  // Stores at 200 walk the same four entries; the shallowest one goes.
  tarvo::trans_store(trans, Key(200, 99), 1, 9, Bounds(0, 0));
  EXPECT_EQ(At(201).key, Key(200, 99));
  EXPECT_EQ(trans.write_collision, 1);

  // An entry of an older search is replaced before any of the current one.
  tarvo::trans_set_date(trans, 2);
  trans_rtrv out;
  for (std::uint64_t tag : {10u, 99u, 13u}) ASSERT_TRUE(tarvo::trans_retrieve(trans, Key(200, tag), out));
  tarvo::trans_store(trans, Key(200, 77), 1, 1, Bounds(0, 0));
  EXPECT_EQ(At(202).key, Key(200, 77));  // the deep entry of date 1, not a shallow refreshed one
}

TEST_F(TarvoTransTest, ClustersDoNotWrapAtTheEnd) {
  const std::uint64_t last = 65534;
  tarvo::trans_store(trans, Key(last, 1), 1, 3, Bounds(0, 0));
  tarvo::trans_store(trans, Key(last, 2), 1, 3, Bounds(0, 0));
  tarvo::trans_store(trans, Key(last, 3), 1, 1, Bounds(0, 0));  // replaces one of the two
  EXPECT_EQ(At(0).key, 0u);
  EXPECT_EQ(trans.write_collision, 1);
  trans_rtrv out;
  EXPECT_TRUE(tarvo::trans_retrieve(trans, Key(last, 3), out));
}

TEST_F(TarvoTransTest, ClearEmptiesTheTableAndStatistics) {
  tarvo::trans_store(trans, Key(1, 1), 1, 3, Bounds(0, 0));
  trans_rtrv out;
  tarvo::trans_retrieve(trans, Key(1, 1), out);
  tarvo::trans_clear(trans);
  EXPECT_FALSE(tarvo::trans_retrieve(trans, Key(1, 1), out));
  EXPECT_EQ(trans.date, 0);
  EXPECT_EQ(trans.used, 0);
  EXPECT_EQ(trans.write_nb, 0);
  EXPECT_EQ(trans.read_hit, 0);
  EXPECT_EQ(trans.size, 65536);
}

}  // namespace

namespace {

// A front end's Hash setting: the largest power of two that fits, never
// less than one cluster; the table and its index follow it.
TEST(TarvoTransSize, TheTableTakesTheMemoryItIsGiven) {
  constexpr std::int64_t kEntry = sizeof(tarvo::entry_t);
  constexpr std::int64_t kMiB = std::int64_t{1} << 20;
  for (const std::int64_t mib : {4, 16, 1024}) {
    const std::int64_t size = tarvo::trans_entries_in(mib * kMiB);
    EXPECT_EQ(size & (size - 1), 0) << mib;
    EXPECT_LE(size * kEntry, mib * kMiB) << mib;
    EXPECT_GT(2 * size * kEntry, mib * kMiB) << mib;
  }
  EXPECT_EQ(tarvo::trans_entries_in(0), 4);

  trans_t trans;
  tarvo::trans_alloc(trans, 1 << 18);
  EXPECT_EQ(trans.size, 1 << 18);
  EXPECT_EQ(trans.mask, (1 << 18) - 1);
  EXPECT_EQ(trans.table.size(), std::size_t{1} << 18);
  tarvo::trans_alloc(trans);
  EXPECT_EQ(trans.table.size(), std::size_t{65536}) << "the game's size";
  EXPECT_LE(trans.table.capacity(), std::size_t{65536}) << "a smaller table gives its memory back";
}

}  // namespace
