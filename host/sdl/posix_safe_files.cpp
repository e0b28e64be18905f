/*
 * Reads, replaces, creates and renames whole files with POSIX calls, reporting failures as text
 * that names the file. Both writers flush the contents to the disk before closing; replaceFile
 * then renames a temporary over the target, while createNewFile writes under the final name. The
 * folder is flushed last, so that the new entry lasts as well. Only replaceFile makes a missing
 * folder first.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "host/common/safe_files.h"

namespace {

std::string reason(int error) { return std::generic_category().message(error); }

std::string failure(const char* doing, const std::filesystem::path& file, int error) {
  return std::string(doing) + " " + utf8Text(file) + ": " + reason(error);
}

// Closes the descriptor it holds when it goes.
class Descriptor {
 public:
  // A negative descriptor, from a failed open, may be held too; it is not closed.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, so that a failed close is seen; errno tells why.
  bool close() {
    const int fd = fd_;
    // Cleared before closing, so that the destructor cannot close the same number again after
    // another open has reused it.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, since retrying it could loop forever.
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// Writes, flushes to the disk and closes; the errno of a failure is kept.
bool writeAndClose(Descriptor& fd, const std::string& text) {
  // On failure here the descriptor stays open, and the caller's Descriptor closes it after the
  // caller has read errno.
  if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0) return false;
  return fd.close();
}

// A rename lasts once the folder's entry is on the disk too.
void flushFolder(const std::filesystem::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The result is ignored: the file is already in place, and a failed flush only weakens its
  // survival of a crash.
  if (fd.valid()) ::fsync(fd.get());
}

std::string notPlain(mode_t mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : nullptr;
  return kind == nullptr ? "not a plain file" : std::string("is ") + kind + ", not a plain file";
}

bool isFolder(const std::filesystem::path& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// A missing file is no failure: the result comes back with its initial status and no error.
// Without followLinks only a link at the last part of the path is refused; links among the folders
// are still followed.
toolkit::FileText readPlainFile(const std::filesystem::path& file, std::size_t limit, bool followLinks) {
  toolkit::FileText out;
  out.path = utf8Text(file);
  const auto fail = [&](std::string why) {
    out.status = toolkit::FileText::Status::failed;
    out.error = utf8Text(file) + ": " + why;
    return out;
  };
  // Without blocking: a FIFO at the name would otherwise wait for a writer.
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  Descriptor fd(::open(file.c_str(), flags));
  if (!fd.valid()) {
    // A path through a plain file names no file either.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    // ELOOP also arises from too many links along the path, so lstat checks that the name itself
    // is a link before saying so.
    if (errno == ELOOP) {
      struct stat link {};
      if (!followLinks && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return fail("is a symbolic link, not a plain file");
    }
    return fail(reason(errno));
  }
  struct stat info {};
  // Asked of the open descriptor rather than the path, so the answer concerns the very file being
  // read even if its name is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) return fail(reason(errno));
  if (!S_ISREG(info.st_mode)) return fail(notPlain(info.st_mode));
  const std::string tooLarge = "is larger than " + sizeInWords(limit);
  if (static_cast<std::size_t>(info.st_size) > limit) return fail(tooLarge);
  // The file may grow while it is read, so the limit holds for what is read.
  std::string text(limit + 1, '\0');
  std::size_t got = 0;
  // The buffer has one byte to spare as evidence: with a limit of 10, a file of 10 bytes passes,
  // while an 11th byte brings got to 11 and the file is refused.
  while (got < text.size()) {
    const ssize_t read = ::read(fd.get(), text.data() + got, text.size() - got);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return fail(reason(errno));
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  if (got > limit) return fail(tooLarge);
  text.resize(got);
  out.status = toolkit::FileText::Status::read;
  out.text = std::move(text);
  return out;
}

// Returns an empty string on success, else the reason. The temporary lies in the same folder, so
// the rename stays within one file system and a reader finds either the old contents or the new. A
// link at the target's name is itself replaced, not followed, and the new file is readable and
// writable by its owner alone.
std::string replaceFile(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path folder = file.parent_path();
  std::string error;
  if (!makePrivateFolder(folder, error)) return error;
  // A leftover or a link at the temporary's name is removed, never opened.
  const std::filesystem::path part = temporaryBeside(file);
  int fd = -1;
  // The first round may find the name occupied and remove what is there; the second must then
  // succeed, as an entry that reappears is reported instead of being removed again.
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno != EEXIST || attempt > 0)) return failure("cannot write", part, errno);
    if (fd < 0 && ::unlink(part.c_str()) != 0) return failure("cannot remove", part, errno);
  }
  Descriptor out(fd);
  // The order matters: renaming before the contents are flushed could leave an empty or partial
  // file under the real name after a crash.
  if (!writeAndClose(out, text) || ::rename(part.c_str(), file.c_str()) != 0) {
    // Saved first, because unlink may change errno.
    const int why = errno;
    ::unlink(part.c_str());
    return failure("cannot write", file, why);
  }
  flushFolder(folder);
  return {};
}

std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
  // In process 412, "game.txt" gives "game.txt.412.part". The process number keeps two running
  // programs apart, but not two threads, so calls for one file within a process must not overlap.
  return file.parent_path() / (file.filename().string() + "." + std::to_string(::getpid()) + ".part");
}

Placed createNewFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
  // O_EXCL makes the check and the creation one step. Mode 0666 leaves the permissions to the
  // user's umask, unlike the private files of replaceFile.
  Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd.valid()) {
    if (errno == EEXIST) return Placed::taken;
    error = failure("cannot write", file, errno);
    return Placed::failed;
  }
  if (!writeAndClose(fd, text)) {
    error = failure("cannot write", file, errno);
    ::unlink(file.c_str());
    return Placed::failed;
  }
  flushFolder(file.parent_path());
  return Placed::done;
}

Placed renameUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  // With this flag the kernel refuses an existing target in the same step as the rename, so
  // nothing is overwritten.
  int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // A file system without the flag: the user's own folder, so a look
    // before the rename is enough.
    struct stat info {};
    // lstat does not follow links, so even a link that leads nowhere counts as taken.
    if (::lstat(to.c_str(), &info) == 0) return Placed::taken;
    result = ::rename(from.c_str(), to.c_str());
  }
  if (result != 0) {
    if (errno == EEXIST) return Placed::taken;
    error = "cannot rename " + utf8Text(from) + " to " + utf8Text(to) + ": " + reason(errno);
    return Placed::failed;
  }
  flushFolder(to.parent_path());
  return Placed::done;
}

// Makes missing parents first, each open to the user alone: for "a/b/c" where only "a" exists, it
// makes "b", then "c". Folders that exist keep their permissions, and a link to a folder is
// accepted.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& error) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    error = "cannot make the folder " + utf8Text(folder) + ": something else lies at its name";
    return false;
  }
  if (errno != ENOENT) {
    error = failure("cannot make the folder", folder, errno);
    return false;
  }
  const std::filesystem::path parent = folder.parent_path();
  // The recursion ends at a folder that exists, at an empty parent (a relative path) or at the
  // root, which is its own parent.
  if (!parent.empty() && parent != folder && !makePrivateFolder(parent, error)) return false;
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  // Kept because the stat inside isFolder may overwrite errno.
  const int why = errno;
  // Another program may have made it meanwhile.
  if (why == EEXIST && isFolder(folder)) return true;
  error = failure("cannot make the folder", folder, why);
  return false;
}
