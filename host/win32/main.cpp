// brelo_chess for Windows: opens the game's window, runs the application
// library from the data folder beside this program and the message loop
// until the window closes.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <io.h>
#include <iostream>

#include "host/common/data_folder.h"
#include "host/win32/app_window.h"
#include "host/win32/embedding/message_loop.h"
#include "host/win32/embedding/output_streams.h"
#include "host/win32/embedding/project.h"
#include "host/win32/wide_text.h"

namespace {

// True when the standard handle already leads somewhere (a file, a pipe or
// a console), as when the caller redirected it.
bool leadsSomewhere(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A program without a console of its own writes to the one it was started
// from, or, under a debugger, to a new one. Redirected output stays where
// the caller sent it.
void attachConsole() {
  const bool outSet = leadsSomewhere(STD_OUTPUT_HANDLE);
  const bool errSet = leadsSomewhere(STD_ERROR_HANDLE);
  if (outSet && errSet) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole())) return;
  FILE* reopened = nullptr;
  if (!outSet && freopen_s(&reopened, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (!errSet && freopen_s(&reopened, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  resyncOutputStreams();
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  attachConsole();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  int exitCode = 0;
  {
    AppWindow window(Project::inDataFolder(dataFolder(nullptr), commandLineArguments()));
    if (!window.create(L"Brelo Chess", {10, 10}, {1280, 720})) {
      exitCode = 1;
    } else {
      window.setQuitOnClose(true);
      exitCode = runMessageLoop();
    }
  }

  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
