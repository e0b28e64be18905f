/*
 * Opens permitted addresses through the shell, with one thread for each launch. Answers return to
 * the UI thread as tasks, through an outlet that the destructor closes before it joins the
 * threads.
 */
#include "host/win32/web_link_plugin/shell_url_launcher.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>

#include "host/common/address_policy.h"
#include "host/win32/wide_text.h"

bool ShellUrlLauncher::openWithShell(const std::wstring& address) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success as a value above 32; the result is not a real instance handle.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

ShellUrlLauncher::ShellUrlLauncher(UiTaskQueue& ui, Opener open, std::filesystem::path pagesFolder)
    : ui_(ui), open_(std::move(open)), pagesFolder_(std::move(pagesFolder)), outlet_(std::make_shared<UiOutlet>(ui)) {}

ShellUrlLauncher::~ShellUrlLauncher() {
  outlet_->close();
  // A std::thread destroyed while still joinable ends the program, so each one is joined here.
  for (std::thread& opener : openers_) opener.join();
}

void ShellUrlLauncher::canLaunch(const std::string& url, std::function<void(bool)> done) {
  // The address policy alone decides; the shell is not asked.
  const bool can = isOpenableAddress(url);
  ui_.post([done = std::move(done), can] { done(can); });
}

void ShellUrlLauncher::launch(const std::string& url, std::function<void(bool)> done) {
  std::string error;
  const std::wstring address = isOpenableAddress(url) ? toUtf16(addressToOpen(url, pagesFolder_, error)) : L"";
  if (!error.empty()) std::fprintf(stderr, "brelo_chess: cannot open %s: %s\n", url.c_str(), error.c_str());
  // Empty when the policy refuses the address or it does not convert to UTF-16.
  if (address.empty()) {
    ui_.post([done = std::move(done)] { done(false); });
    return;
  }
  // The thread holds copies and a share of the outlet, so it uses no member of the launcher.
  openers_.emplace_back([outlet = outlet_, open = open_, address, done = std::move(done)]() mutable {
    // The shell may hand the address on through COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const bool ok = open(address);
    if (SUCCEEDED(com)) CoUninitialize();
    // Dropped here, while the launcher still waits, when the outlet is closed.
    outlet->post([done = std::move(done), ok] { done(ok); });
  });
}
