/*
 * Converts text between UTF-16 and UTF-8 and splits the command line into UTF-8 arguments. Each
 * conversion calls Windows twice, first to measure and then to fill a string of exactly that
 * length.
 */
#include "host/win32/wide_text.h"

#include <windows.h>
#include <shellapi.h>

std::string toUtf8(std::wstring_view utf16) {
  // Windows treats a length of 0 as an error, so empty text is answered first.
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, out.data(), length, nullptr, nullptr) !=
      length)
    return {};
  return out;
}

std::wstring toUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), length) != length) return {};
  return out;
}

std::vector<std::string> argumentsFrom(int argc, const wchar_t* const* argv) {
  std::vector<std::string> out;
  // An argument that cannot be converted stays as an empty string, so the later ones keep their
  // positions.
  for (int i = 1; i < argc; ++i) out.push_back(toUtf8(argv[i]));
  return out;
}

std::vector<std::string> commandLineArguments() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return {};
  std::vector<std::string> out = argumentsFrom(argc, argv);
  // The array and its strings are one block, freed once, after the copies are made.
  LocalFree(argv);
  return out;
}
