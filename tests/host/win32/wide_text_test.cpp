/*
 * Checks the conversions between UTF-16 and UTF-8, for a whole argument list and for single
 * strings, with malformed input giving an empty string.
 */
#include "host/win32/wide_text.h"

#include <gtest/gtest.h>

TEST(WideText, ArgumentsAreConvertedOneByOneAndBrokenOnesBecomeEmpty) {
  // A high surrogate followed by b has no UTF-8 form. Its slot stays in the list as an empty
  // string, so later arguments keep their positions.
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  const wchar_t* argv[] = {L"brelo_chess.exe", L"--plain", L"\u00e9checs \u265e", lone, L"", L"\U0001F600"};
  const std::vector<std::string> args = argumentsFrom(6, argv);
  const std::vector<std::string> expected = {"--plain",
                                             "\xC3\xA9"
                                             "checs \xE2\x99\x9E",
                                             "", "", "\xF0\x9F\x98\x80"};
  EXPECT_EQ(args, expected);
  EXPECT_TRUE(argumentsFrom(1, argv).empty()) << "the program's own name is not an argument";
}

TEST(WideText, Utf8RoundTripsAndInvalidUtf8BecomesEmpty) {
  EXPECT_EQ(toUtf16("C:\\Program Files\\\xC3\xA9"), L"C:\\Program Files\\\u00e9");
  EXPECT_EQ(toUtf8(toUtf16("file:///C:/a%20b/view.html?m=e2e4_")), "file:///C:/a%20b/view.html?m=e2e4_");
  EXPECT_EQ(toUtf16("ab\xC3"), L"");
  EXPECT_EQ(toUtf16("\xFF"), L"");
}
