// Reads one asset file whole. The implementation is the platform's: one
// source file per platform.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// Fills `bytes` with the file, or says in `error` why it cannot: only
// regular files of at most `maxBytes` are read. Opening never waits on a
// pipe or device. The read itself may block (a stalled network mount), so
// callers run it off the UI thread.
bool readAssetFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error);

using AssetFileReader = std::function<bool(const std::filesystem::path&, std::size_t, std::string&, std::string&)>;
