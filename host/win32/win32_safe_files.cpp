#include <windows.h>

#include <algorithm>
#include <string>

#include "host/common/safe_files.h"
#include "host/win32/system_message.h"

namespace {

// Closes the handle it holds when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now, so that a failed close is seen.
  bool close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

std::string failure(const char* doing, const std::filesystem::path& file, DWORD code) {
  return std::string(doing) + " " + utf8Text(file) + ": " + systemMessage(code);
}

bool missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }
bool exists(DWORD code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }

// Writes, flushes to the disk and closes; GetLastError tells a failure.
bool writeAndClose(Handle& file, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(file.get(), text.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return FlushFileBuffers(file.get()) && file.close();
}

// A file made new: whatever lies at the name already, a link included, is
// neither opened nor followed.
HANDLE createNew(const std::filesystem::path& file) {
  return CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Removes the entry at `file`: a file, or a link (to a folder too) itself.
bool removeEntry(const std::filesystem::path& file) {
  if (DeleteFileW(file.c_str())) return true;
  const DWORD attributes = GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) && RemoveDirectoryW(file.c_str());
}

std::string notPlain(DWORD attributes, bool followLinks) {
  if (!followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return "is a symbolic link, not a plain file";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder, not a plain file";
  return {};
}

}  // namespace

toolkit::FileText readPlainFile(const std::filesystem::path& file, std::size_t limit, bool followLinks) {
  toolkit::FileText out;
  out.path = utf8Text(file);
  const auto fail = [&](std::string why) {
    out.status = toolkit::FileText::Status::failed;
    out.error = utf8Text(file) + ": " + why;
    return out;
  };
  // The entry itself first: a link is not followed to learn what it is.
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    return missing(code) ? out : fail(systemMessage(code));
  }
  if (std::string why = notPlain(attributes, followLinks); !why.empty()) return fail(why);
  Handle in(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                        nullptr));
  if (!in.valid()) {
    const DWORD code = GetLastError();
    return missing(code) ? out : fail(systemMessage(code));
  }
  // What was opened, which may have been swapped in since the look above.
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(in.get(), &info)) return fail(systemMessage(GetLastError()));
  if (std::string why = notPlain(info.dwFileAttributes, followLinks); !why.empty()) return fail(why);
  // Devices and pipes ("NUL", "\\.\pipe\...") are not files on a disk.
  if (GetFileType(in.get()) != FILE_TYPE_DISK) return fail("not a plain file");
  const std::string tooLarge = "is larger than " + sizeInWords(limit);
  LARGE_INTEGER size{};
  if (GetFileSizeEx(in.get(), &size) && static_cast<unsigned long long>(size.QuadPart) > limit) return fail(tooLarge);
  // The file may grow while it is read, so the limit holds for what is read.
  std::string text(limit + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - got, 1u << 30));
    if (!ReadFile(in.get(), text.data() + got, chunk, &read, nullptr)) return fail(systemMessage(GetLastError()));
    if (read == 0) break;
    got += read;
  }
  if (got > limit) return fail(tooLarge);
  text.resize(got);
  out.status = toolkit::FileText::Status::read;
  out.text = std::move(text);
  return out;
}

std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
  return file.parent_path() / (file.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L".part");
}

std::string replaceFile(const std::filesystem::path& file, const std::string& text) {
  std::string error;
  if (!makePrivateFolder(file.parent_path(), error)) return error;
  // A leftover or a link at the temporary's name is removed, never opened.
  const std::filesystem::path part = temporaryBeside(file);
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 2 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    handle = createNew(part);
    if (handle != INVALID_HANDLE_VALUE) break;
    const DWORD code = GetLastError();
    if (!exists(code) || attempt > 0) return failure("cannot write", part, code);
    if (!removeEntry(part)) return failure("cannot remove", part, GetLastError());
  }
  Handle out(handle);
  // The rename replaces whatever lies at the file's name, a link itself
  // rather than its target.
  if (!writeAndClose(out, text) ||
      !MoveFileExW(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    DeleteFileW(part.c_str());
    return failure("cannot write", file, code);
  }
  return {};
}

Placed createNewFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
  Handle out(createNew(file));
  if (!out.valid()) {
    const DWORD code = GetLastError();
    if (exists(code)) return Placed::taken;
    error = failure("cannot write", file, code);
    return Placed::failed;
  }
  if (!writeAndClose(out, text)) {
    error = failure("cannot write", file, GetLastError());
    DeleteFileW(file.c_str());
    return Placed::failed;
  }
  return Placed::done;
}

Placed renameUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return Placed::done;
  const DWORD code = GetLastError();
  if (exists(code)) return Placed::taken;
  error = "cannot rename " + utf8Text(from) + " to " + utf8Text(to) + ": " + systemMessage(code);
  return Placed::failed;
}

// A folder made in the user's profile takes the profile's access rights,
// which admit the user alone.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& error) {
  DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    error = "cannot make the folder " + utf8Text(folder) + ": something else lies at its name";
    return false;
  }
  const DWORD code = GetLastError();
  if (!missing(code)) {
    error = failure("cannot make the folder", folder, code);
    return false;
  }
  const std::filesystem::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !makePrivateFolder(parent, error)) return false;
  if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
  const DWORD why = GetLastError();
  attributes = GetFileAttributesW(folder.c_str());
  // Another program may have made it meanwhile.
  if (exists(why) && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  error = failure("cannot make the folder", folder, why);
  return false;
}
