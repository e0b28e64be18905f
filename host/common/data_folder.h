// Where the host finds the application: the folder "data" beside the
// program, holding the application library and its assets.
#pragma once

#include <filesystem>

// The build names the library file once, for the library and for the host.
#ifndef BRELO_APP_LIBRARY_FILE
#error "BRELO_APP_LIBRARY_FILE must name the application library's file"
#endif

inline constexpr const char* kDataFolderName = "data";
inline constexpr const char* kAppLibraryFile = BRELO_APP_LIBRARY_FILE;

// The folder of the running program, so that its data is found wherever it
// is started from; `argv0` serves where the system cannot say. One
// implementation per platform.
std::filesystem::path programFolder(const char* argv0);

inline std::filesystem::path dataFolder(const char* argv0) { return programFolder(argv0) / kDataFolderName; }
