#include "host/win32/open_file_dialog.h"

#include <commdlg.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "host/win32/wide_text.h"

namespace {

// Long paths are allowed on Windows 10; the buffer holds the longest.
constexpr DWORD kPathBuffer = 32768;
// How long close waits for an open dialog to go; it goes within a message.
constexpr auto kCloseWait = std::chrono::seconds(5);

// Cancels the thread's common dialogs (window class "#32770"), leaving its
// other windows (COM's, the input method's) alone.
BOOL CALLBACK cancelDialog(HWND window, LPARAM) {
  wchar_t name[16] = {};
  if (GetClassNameW(window, name, 16) > 0 && std::wstring(name) == L"#32770") PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

FileChooser::Choice OpenFileDialog::choose(const std::filesystem::path& folder) {
  Choice choice;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return choice;
    thread_ = GetCurrentThreadId();
  }
  // The dialog browses the shell's folders through COM.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::vector<wchar_t> file(kPathBuffer, L'\0');
  const std::wstring start = folder.wstring();
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = L"PGN files (*.pgn)\0*.pgn\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathBuffer;
  dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  dialog.lpstrTitle = L"Open a game";
  dialog.lpstrDefExt = L"pgn";
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  const BOOL chosen = GetOpenFileNameW(&dialog);
  const DWORD failure = chosen ? 0 : CommDlgExtendedError();
  if (SUCCEEDED(com)) CoUninitialize();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread_ = 0;
    if (closed_) return choice;
  }
  if (chosen) {
    choice.status = Choice::Status::chosen;
    choice.path = toUtf8(file.data());
  } else if (failure != 0) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04lX", static_cast<unsigned long>(failure));
    choice.status = Choice::Status::failed;
    choice.error = std::string("the Open dialog failed (error ") + code + ")";
  }
  return choice;
}

void OpenFileDialog::close() {
  const auto end = std::chrono::steady_clock::now() + kCloseWait;
  for (;;) {
    DWORD thread = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
      thread = thread_;
    }
    // Posted again until it lands: the dialog may not be up yet.
    if (thread == 0 || std::chrono::steady_clock::now() > end) return;
    EnumThreadWindows(thread, cancelDialog, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
