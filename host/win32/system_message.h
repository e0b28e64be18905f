// Windows error codes in words, as UTF-8.
#pragma once

#include <windows.h>

#include <string>

// The system's text for `code` without its closing full stop, or "error N".
std::string systemMessage(DWORD code);
