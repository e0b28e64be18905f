#include "app/url_launcher_mixin.h"

#include <cctype>
#include <memory>

void UrlLauncherMixin::launchURL(const std::string& address, std::function<void()> done) {
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  launcher_.canLaunch(address, [this, address, finish](bool can) {
    if (!can) {
      console_.print("Could not launch " + address);
      if (*finish) (*finish)();
      return;
    }
    launcher_.launch(address, [this, address, finish](bool opened) {
      if (!opened) console_.print("Could not launch " + address);
      if (*finish) (*finish)();
    });
  });
}

std::string percentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
