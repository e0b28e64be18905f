/*
 * Moves text between the program's UTF-8 and the clipboard's UTF-16, adding carriage returns on
 * the way out and dropping them on the way in. copy() and paste() do the clipboard work during the
 * call itself. The outcome then goes through toUi_, together with the callback that receives it.
 */
#include "host/win32/embedding/win32_clipboard.h"

#include <cstring>
#include <string>

#include "host/win32/wide_text.h"

namespace {

std::string copyText(HWND owner, const std::string& text) {
  // Windows keeps CRLF line ends on its clipboard.
  std::string crlf;
  for (const char c : text) {
    // Looks at the output so far, so a lone LF gains a CR while an existing CR LF pair stays as it
    // is.
    if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
    crlf += c;
  }
  const std::wstring wide = toUtf16(crlf);
  // Checked before the clipboard is opened, so bad text leaves its contents alone.
  if (wide.empty() && !crlf.empty()) return "the text is not valid UTF-8";
  if (!OpenClipboard(owner)) return "the clipboard is in use";
  EmptyClipboard();
  // The terminator counts: two characters take 3 * 2 = 6 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::string error;
  if (memory == nullptr) {
    error = "no memory for the clipboard";
  } else {
    std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    // The clipboard owns the memory once it takes it.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
      GlobalFree(memory);
      error = "the clipboard refused the text";
    }
  }
  CloseClipboard();
  return error;
}

std::optional<std::string> pasteText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return std::nullopt;
  std::optional<std::string> text;
  // The clipboard keeps ownership of this handle: it is unlocked but not freed.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      std::string utf8 = toUtf8(wide);
      GlobalUnlock(data);
      std::string plain;
      // Every CR goes, even one without an LF: a, CR, b becomes "ab".
      for (const char c : utf8)
        if (c != '\r') plain += c;
      text = std::move(plain);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

void Win32Clipboard::copy(std::string text, std::function<void(const std::string& error)> done) {
  const std::string error = copyText(owner_, text);
  toUi_([done = std::move(done), error] { done(error); });
}

void Win32Clipboard::paste(std::function<void(std::optional<std::string> text)> done) {
  std::optional<std::string> text = pasteText(owner_);
  toUi_([done = std::move(done), text = std::move(text)] { done(text); });
}
