// The engines count and index in signed 64-bit integers; the standard
// containers take std::size_t. U() is the one conversion between them, for
// values the caller knows to be non-negative.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chess {

constexpr std::size_t U(std::int64_t v) { return static_cast<std::size_t>(v); }

}  // namespace chess
