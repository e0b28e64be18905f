// The names the host gives the user's files: a damaged kept game moved
// aside, and games saved as PGN. Both carry the local date and time, so that
// they sort by it and a later one never takes an earlier one's name.
#pragma once

#include <ctime>
#include <string>

inline constexpr const char* kKeptGameFile = "game.txt";
// Locked by the running game that owns the kept game; left in place, since
// removing it would let a third game lock a new file beside a held one.
inline constexpr const char* kKeptGameLockFile = "game.txt.lock";

// "game.txt" becomes "game.txt.bad-20261221-071530"; a second file set
// aside in the same second gets "-2" after the time, and so on.
std::string asideName(const std::string& name, const std::tm& when, int copy = 1);

// "Brelo Chess 2026-12-21 07-15-30.pgn", then " (2)" before ".pgn" for the
// second file of the same second, and so on.
std::string pgnFileName(const std::tm& when, int copy = 1);

// The local time of `when`, safely from any thread.
std::tm localTime(std::time_t when);
