// Opening web links through the platform's link service.
#pragma once

#include <functional>
#include <string>

#include "toolkit/console.h"
#include "toolkit/url_launcher.h"

class UrlLauncherMixin {
 public:
  UrlLauncherMixin(toolkit::UrlLauncher& launcher, toolkit::Console& console)
      : launcher_(launcher), console_(console) {}
  virtual ~UrlLauncherMixin() = default;

  // Opens `address` if the link service can; otherwise prints
  // "Could not launch " + address and calls launchFailed. `done` runs when
  // either has happened.
  void launchURL(const std::string& address, std::function<void()> done = {});

 protected:
  // The page could not be opened; the console has said so.
  virtual void launchFailed(const std::string& address) { (void)address; }

 private:
  toolkit::UrlLauncher& launcher_;
  toolkit::Console& console_;
};
