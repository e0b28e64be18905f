// Opens web addresses in the user's browser. Both calls answer later on the
// UI thread, without blocking frames.
#pragma once

#include <functional>
#include <string>

namespace toolkit {

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  virtual void canLaunch(const std::string& url, std::function<void(bool)> done) = 0;
  virtual void launch(const std::string& url, std::function<void(bool)> done) = 0;
};

}  // namespace toolkit
