// The XDG desktop portal's file chooser, asked over the session bus: the
// desktop's own dialog on GNOME, KDE and the Wayland desktops, also where
// no chooser program is installed. Only a bus that already runs is used;
// none is started for it.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "host/common/file_chooser.h"

class PortalFileChooser : public FileChooser {
 public:
  // `noChooser` when no bus runs or no portal offers a file chooser on it.
  Choice choose(const std::filesystem::path& folder) override;
  void close() override;

  // The session bus's address from the environment: $DBUS_SESSION_BUS_ADDRESS,
  // else the user's bus socket in $XDG_RUNTIME_DIR; empty when neither is
  // there.
  static std::string sessionBusAddress();
  // The local path of a "file://" address, percent-decoded; empty for any
  // other address.
  static std::string pathOfFileUri(const std::string& uri);

 private:
  bool closed();

  std::mutex mutex_;
  bool closed_ = false;
};
