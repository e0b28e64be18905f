// The user's files read and written without following or opening what
// lies planted at their names (a link, a FIFO, a folder). One
// implementation per platform; paths in and out of the game are UTF-8.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "toolkit/user_files.h"

// `path` as UTF-8 text, and back.
std::string utf8Text(const std::filesystem::path& path);
std::filesystem::path utf8Path(const std::string& text);

// "1 MiB", "512 bytes": a size limit in words.
std::string sizeInWords(std::size_t bytes);

// The text of the plain file `file`: `read`; `none` when nothing lies at the
// name; `failed`, with the reason, for anything but a plain file of at most
// `limit` bytes that can be read. A link is followed only when
// `followLinks` says so, and then must lead to a plain file.
toolkit::FileText readPlainFile(const std::filesystem::path& file, std::size_t limit, bool followLinks);

// Replaces `file` with one holding `text`: written into a new file beside
// it, flushed to the disk and renamed into place, so that the name always
// holds a whole file. A link or anything else at the file's or at the
// temporary's name is replaced, never followed. The folder is created,
// private to the user, when missing. The error in words, or empty.
std::string replaceFile(const std::filesystem::path& file, const std::string& text);
// The temporary replaceFile writes beside `file`: named after this process,
// so that two running games never share one.
std::filesystem::path temporaryBeside(const std::filesystem::path& file);

enum class Placed { done, taken, failed };

// Writes `text` into `file`, which is created and flushed; `taken` when
// something already lies at the name, which is left alone.
Placed createNewFile(const std::filesystem::path& file, const std::string& text, std::string& error);

// Renames whatever lies at `from` (a link itself, not its target) to `to`;
// `taken` when something lies at `to`, which is left alone.
Placed renameUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// Creates `folder` and its missing parents, private to the user; true when
// it is a folder now.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& error);
