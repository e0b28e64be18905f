// Shows the common Open dialog as the game does, from a thread of its own,
// and drives it from the main thread: "open FOLDER FILE" types FILE into the
// dialog and presses Open; "close FOLDER" closes it as the game does when
// it ends. Prints "shown", then the answer: "chosen PATH", "cancelled" or
// "failed WHY".
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "host/win32/open_file_dialog.h"
#include "host/win32/wide_text.h"

namespace {

// The file name box of the Explorer-style dialog, or of the old one.
constexpr int kFileNameCombo = 0x47c, kFileNameEdit = 0x480;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring mode = argv[1];
  OpenFileDialog dialog;
  FileChooser::Choice choice;
  std::thread asking([&] { choice = dialog.choose(argv[2]); });
  HWND window = nullptr;
  for (int i = 0; i < 3000 && window == nullptr; ++i) {
    window = FindWindowW(L"#32770", L"Open a game");
    if (window == nullptr) Sleep(10);
  }
  std::printf("%s\n", window != nullptr ? "shown" : "not shown");
  std::fflush(stdout);
  if (window != nullptr && mode == L"open" && argc > 3) {
    Sleep(500);  // the dialog fills its list first
    HWND name = GetDlgItem(window, kFileNameCombo);
    if (name == nullptr) name = GetDlgItem(window, kFileNameEdit);
    SetWindowTextW(name, argv[3]);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  } else {
    Sleep(500);
    dialog.close();
  }
  asking.join();
  switch (choice.status) {
    case FileChooser::Choice::Status::chosen:
      std::printf("chosen %s\n", choice.path.c_str());
      break;
    case FileChooser::Choice::Status::cancelled:
      std::printf("cancelled\n");
      break;
    default:
      std::printf("failed %s\n", choice.error.c_str());
  }
  return 0;
}
