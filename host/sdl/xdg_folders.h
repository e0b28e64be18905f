// The desktop's rules for the user's folders on Linux.
#pragma once

#include <filesystem>
#include <string>

inline constexpr const char* kStateFolderName = "brelo-chess";

// The XDG base directory rule: $XDG_STATE_HOME/brelo-chess when the variable
// is an absolute path (a relative one is ignored), else
// $HOME/.local/state/brelo-chess; empty when there is no absolute home
// either. Either argument may be null.
std::filesystem::path stateFolderFrom(const char* xdgStateHome, const char* home);

// The documents folder from what "xdg-user-dir DOCUMENTS" printed: that
// folder when the output is one absolute path of an existing folder other
// than the home folder (which the tool prints when none is set), else
// $HOME/Documents; empty without an absolute home.
std::filesystem::path documentsFolderFrom(const std::string& xdgUserDirOutput, const char* home);
