// UTF-8 for the game, UTF-16 for Windows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text that is not valid UTF-16 (a lone surrogate) becomes empty.
std::string toUtf8(std::wstring_view utf16);
// Text that is not valid UTF-8 becomes empty.
std::wstring toUtf16(std::string_view utf8);

// Every argument after the program name, each converted on its own.
std::vector<std::string> argumentsFrom(int argc, const wchar_t* const* argv);
// The same for this process's command line.
std::vector<std::string> commandLineArguments();
