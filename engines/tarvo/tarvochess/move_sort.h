// The staged move picker of one search node, and the attacker lists of the
// static exchange evaluation.
#pragma once

#include <cstdint>

#include "tarvo_types.h"

namespace tarvo {

// Stages of the picker's programme (TarvoChess::stage_code).
enum : std::int64_t {
  GEN_END = 0,
  GEN_LEGAL_EVASION,
  GEN_TRANS,
  GEN_GOOD_CAPTURE,
  GEN_BAD_CAPTURE,
  GEN_KILLER,
  GEN_QUIET,
  GEN_EVASION_QS,
  GEN_CAPTURE_QS,
  GEN_CHECK_QS,
};

// The test a picked move of the current stage must pass.
enum : std::int64_t {
  TEST_NONE = 0,
  TEST_TRANS_KILLER,
  TEST_GOOD_CAPTURE,
  TEST_BAD_CAPTURE,
  TEST_KILLER,
  TEST_QUIET,
  TEST_LEGAL,
  TEST_CAPTURE_QS,
  TEST_CHECK_QS,
};

// Start positions in the programme per kind of node.
inline constexpr std::int64_t SORT_MAIN_START = 2;
inline constexpr std::int64_t SORT_EVASION_DONE = 1;
inline constexpr std::int64_t SORT_QS_EVASION_START = 8;
inline constexpr std::int64_t SORT_QS_CHECKS_START = 10;
inline constexpr std::int64_t SORT_QS_START = 13;

struct sort_t {
  std::int64_t height = 0;
  std::int64_t trans_killer = 0;
  std::int64_t killer_1 = 0;
  std::int64_t killer_2 = 0;
  std::int64_t gen = 0;
  std::int64_t test = 0;
  std::int64_t pos = 0;
  std::int64_t value = 0;
  board_t* board = nullptr;
  const attack_t* attack = nullptr;
  list_t list;
  list_t bad;
};

// Squares of one colour's men that bear on the exchange square, most
// valuable first, so the last entry is the next to capture.
struct alist_t {
  std::int64_t size = 0;
  std::int64_t square[16] = {};
};

struct alists_t {
  alist_t alist[2];
};

}  // namespace tarvo
