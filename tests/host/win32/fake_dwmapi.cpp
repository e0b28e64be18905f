// A stand-in for dwmapi.dll: notes every window attribute it is asked to
// set, one "attribute value" line each, in the file named by
// BRELO_TEST_DWM_LOG.
#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
  wchar_t path[MAX_PATH];
  if (GetEnvironmentVariableW(L"BRELO_TEST_DWM_LOG", path, MAX_PATH) == 0) return S_OK;
  FILE* log = _wfopen(path, L"a");
  if (log == nullptr) return S_OK;
  const long shown = size >= sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
  std::fprintf(log, "%lu %ld\n", attribute, shown);
  std::fclose(log);
  return S_OK;
}
