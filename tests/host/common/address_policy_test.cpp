/*
 * Runs isOpenableAddress over a table of addresses: http, https and file pass, in capitals too,
 * while other schemes and bare paths fail.
 */
#include "host/common/address_policy.h"

#include <gtest/gtest.h>

TEST(AddressPolicy, OnlyWebAndFileAddressesWithoutControlCharactersAreOpened) {
  // The newline and \x7f rows begin like accepted addresses, so checking the prefix alone would
  // let them through.
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.org/view?m=e2e4_", true},
      {"HTTP://example.org/", true},
      {"file:///usr/share/brelo/view.html?m=", true},
      {"file:///C:/Program%20Files/brelo/data/view.html", true},
      {"https://", false},
      {"https:/example.org/", false},
      {"httpx://example.org/", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"/etc/passwd", false},
      {"C:\\Windows\\system32\\calc.exe", false},
      {"https://example.org/\nrm -rf /", false},
      {"https://example.org/\x7f", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOpenableAddress(c.url), c.allowed) << c.url;
}
