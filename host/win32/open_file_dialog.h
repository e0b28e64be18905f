// The common Open dialog, shown from the thread that asks. That thread is
// never the window's: the window's thread runs the engine's search inside
// its frames, and a dialog modal on it would either stop the frames or run
// them re-entrantly from within the dialog's loop. For the same reason the
// dialog has no owner: an owner on another thread would tie the two
// threads' input together, freezing the dialog during a search, and
// re-enabling the owner would wait on the window's thread.
#pragma once

#include <windows.h>

#include <mutex>

#include "host/common/file_chooser.h"

class OpenFileDialog : public FileChooser {
 public:
  Choice choose(const std::filesystem::path& folder) override;
  // Cancels the dialog that is open, waiting until it has gone.
  void close() override;

 private:
  std::mutex mutex_;
  DWORD thread_ = 0;  // the thread showing the dialog, while it does
  bool closed_ = false;
};
