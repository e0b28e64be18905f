/*
 * Asks the link service whether it can open an address, then opens it, reporting a failure at
 * either step.
 */
#include "app/url_launcher_mixin.h"

#include <memory>

void UrlLauncherMixin::launchURL(const std::string& address, std::function<void()> done) {
  // Shared by both callbacks, which also hold `this`: the object must outlive them. An empty
  // `done` is skipped.
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  launcher_.canLaunch(address, [this, address, finish](bool can) {
    if (!can) {
      console_.print("Could not launch " + address);
      launchFailed(address);
      if (*finish) (*finish)();
      return;
    }
    launcher_.launch(address, [this, address, finish](bool opened) {
      if (!opened) {
        console_.print("Could not launch " + address);
        launchFailed(address);
      }
      if (*finish) (*finish)();
    });
  });
}
