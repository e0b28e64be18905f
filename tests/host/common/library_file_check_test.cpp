// The application library is checked before the system's loader sees it: a
// file cut short, built for another machine or no library at all is refused
// with the reason, and a FIFO is refused without waiting on it.
#include "host/common/library_file_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/test_files.h"

namespace {

using test_support::readFile;

// The checks below are made for an x86-64 process, whatever runs them.
constexpr LibraryTarget kX64 = {true, true, 62, 0x8664};

// Writes the low bytes of value with the lowest first, as both file formats store numbers here:
// 0x8664 with width 2 becomes 64 86. The index is not checked, so the string must already reach to
// at + width.
void put(std::string& bytes, std::size_t at, int width, std::uint64_t value) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 64-bit x86-64 shared object of 16,576 bytes laid out as linkers do it:
// the header, two segments, the section table at the end with a section of
// bytes and one (.bss) that takes none.
std::string elfLibrary() {
  std::string f(0x4000 + 3 * 64, '\0');
  // The literal is split after \x7f because a hex escape takes in all hex digits that follow, and
  // the E of ELF is one. The bytes after the letters say 64-bit, little-endian and version 1.
  f.replace(0, 7,
            "\x7f"
            "ELF\x02\x01\x01");
  put(f, 16, 2, 3);   // shared object
  put(f, 18, 2, 62);  // x86-64
  put(f, 20, 4, 1);
  put(f, 32, 8, 64);      // program headers
  put(f, 40, 8, 0x4000);  // section headers
  // Sizes and counts that the checker needs to find the tables: a header of 64 bytes, 2 program
  // headers of 56 bytes and 3 section headers of 64 bytes.
  put(f, 52, 2, 64);
  put(f, 54, 2, 56);
  put(f, 56, 2, 2);
  put(f, 58, 2, 64);
  put(f, 60, 2, 3);
  const auto segment = [&f](int i, std::uint64_t type, std::uint64_t offset, std::uint64_t size) {
    // The program headers follow the 64-byte file header directly, so segment 1 starts at 120 and
    // its size in the file is at 152.
    const std::size_t at = 64 + 56 * i;
    put(f, at, 4, type);
    put(f, at + 8, 8, offset);
    put(f, at + 32, 8, size);
    put(f, at + 40, 8, size);
  };
  segment(0, 1, 0, 0x4000);      // PT_LOAD
  segment(1, 2, 0x3000, 0x100);  // PT_DYNAMIC
  const auto section = [&f](int i, std::uint64_t type, std::uint64_t offset, std::uint64_t size) {
    // Entry 0 of the table at 0x4000 stays all zero, as the ELF format reserves it.
    const std::size_t at = 0x4000 + 64 * i;
    put(f, at + 4, 4, type);
    put(f, at + 24, 8, offset);
    put(f, at + 32, 8, size);
  };
  section(1, 1, 0x1000, 0x2000);    // PROGBITS
  // Its size would reach far past the end of the file. The whole library passes only if the
  // checker leaves the size of a NOBITS section out of its sum.
  section(2, 8, 0x4000, 0x100000);  // NOBITS
  return f;
}

// A 64-bit x86-64 DLL of 5,632 bytes: DOS and PE headers, three sections,
// the last of which (.bss) has no bytes in the file.
std::string peLibrary() {
  std::string f(0x1600, '\0');
  f.replace(0, 2, "MZ");
  // The field at 0x3C of the DOS header tells where the PE header starts.
  put(f, 0x3C, 4, 0x80);
  f.replace(0x80, 4, std::string("PE\0\0", 4));
  put(f, 0x84, 2, 0x8664);
  put(f, 0x86, 2, 3);
  // The optional header starts at 0x98 and takes 240 bytes, which puts the section table at 0x188,
  // where the lambda below writes its 40-byte entries.
  put(f, 0x94, 2, 240);
  put(f, 0x96, 2, 0x2022);  // DLL, executable, large addresses
  put(f, 0x98, 2, 0x20B);   // PE32+
  put(f, 0x98 + 60, 4, 0x400);
  const auto section = [&f](int i, std::uint64_t offset, std::uint64_t size) {
    const std::size_t at = 0x188 + 40 * i;
    put(f, at + 16, 4, size);
    put(f, at + 20, 4, offset);
  };
  section(0, 0x400, 0x1000);
  // Ends at 0x1400 + 0x200 = 0x1600, exactly the size of the file, so any cut removes described
  // bytes.
  section(1, 0x1400, 0x200);
  section(2, 0, 0);
  return f;
}

// Reads from a string in place of a file. The reader holds a reference, so the string must outlive
// it.
FileRangeReader readerOf(const std::string& bytes) {
  return [&bytes](std::uint64_t offset, std::size_t length, std::string& out) {
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids an
    // offset + length that could overflow. In a 16-byte string, 64 bytes at offset 0 are refused
    // because 64 > 16.
    if (offset > bytes.size() || length > bytes.size() - offset) return false;
    out = bytes.substr(offset, length);
    return true;
  };
}

struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* problem;  // empty for a file that may be loaded
};

// Each case damages a fresh copy of the whole file, so cases do not affect one another. The
// expected text is only the start of the problem, which lets a case leave out numbers that do not
// matter to it.
void expectProblems(const std::string& whole, const std::vector<DamageCase>& cases,
                    std::string (*check)(std::uint64_t, const FileRangeReader&, const LibraryTarget&)) {
  for (const auto& c : cases) {
    std::string file = whole;
    if (c.damage) c.damage(file);
    const std::string problem = check(file.size(), readerOf(file), kX64);
    // Every text starts with the empty one, so a file that should pass needs this exact
    // comparison; the prefix test would accept any problem.
    if (*c.problem == '\0')
      EXPECT_EQ(problem, "") << c.name;
    else
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.name << ": " << problem;
  }
}

// The sizes come from the furthest end that the headers describe. Segment 1 at 0x3000 with 0x10000
// bytes ends at 77824, and section 1 at 0x1000 with 0x8000 bytes ends at 36864. In the overflow
// case 0x3000 plus the size wraps round to 12279, which would seem to fit in the file, so the
// checker must notice the wrap itself.
TEST(LibraryFileCheck, ElfLibrariesThatAreDamagedOrForAnotherSystemAreRefused) {
  expectProblems(
      elfLibrary(),
      {
          {"a whole library", nullptr, ""},
          {"an empty file", [](std::string& f) { f.clear(); }, "the file is empty"},
          {"cut to 4 KiB", [](std::string& f) { f.resize(4096); },
           "cut short: its headers describe 16576 bytes, the file has 4096"},
          {"only the identification", [](std::string& f) { f.resize(16); },
           "cut short: its headers describe 64 bytes, the file has 16"},
          {"four bytes", [](std::string& f) { f.resize(4); }, "cut short"},
          {"a 32-bit library", [](std::string& f) { f[4] = 1; }, "a 32-bit library; this program is 64-bit"},
          {"a big-endian library", [](std::string& f) { f[5] = 2; }, "a big-endian library"},
          {"another machine", [](std::string& f) { put(f, 18, 2, 183); },
           "built for ARM64; this program runs on x86-64"},
          {"a program", [](std::string& f) { put(f, 16, 2, 2); }, "a program, not a shared library"},
          {"an object file", [](std::string& f) { put(f, 16, 2, 1); }, "an object file"},
          {"a Windows DLL", [](std::string& f) { f = peLibrary(); }, "not an ELF shared library"},
          {"a text file", [](std::string& f) { f = "#!/bin/sh\necho hello\n"; }, "not an ELF shared library"},
          {"a segment past the end", [](std::string& f) { put(f, 64 + 56 + 32, 8, 0x10000); },
           "cut short: its headers describe 77824 bytes"},
          {"a section past the end", [](std::string& f) { put(f, 0x4000 + 64 + 32, 8, 0x8000); },
           "cut short: its headers describe 36864 bytes"},
          {"a segment whose end overflows", [](std::string& f) { put(f, 64 + 56 + 32, 8, ~0ull - 8); },
           "cut short: its headers describe more bytes"},
          {"the section count in the first section",
           [](std::string& f) {
             // A count of 0 in the header means that the real count is in the size field of
             // section 0, so this library is still whole.
             put(f, 60, 2, 0);
             put(f, 0x4000 + 32, 8, 3);
           },
           ""},
          {"a section count past the end",
           [](std::string& f) {
             put(f, 60, 2, 0);
             // The table alone would take 64 times 2^40 bytes, so the count must be checked
             // against the file size and not simply walked through.
             put(f, 0x4000 + 32, 8, 1ull << 40);
           },
           "cut short"},
          {"no program headers", [](std::string& f) { put(f, 56, 2, 0); }, "damaged ELF header"},
      },
      elfLibraryProblem);
}

// Section 1 at 0x1400 with 0x10000 bytes ends at 70656. Cutting at 40 bytes removes the field at
// 0x3C, so the PE header cannot even be looked for. The program case differs from the DLL only in
// the missing 0x2000 flag.
TEST(LibraryFileCheck, WindowsDllsThatAreDamagedOrForAnotherSystemAreRefused) {
  expectProblems(
      peLibrary(),
      {
          {"a whole DLL", nullptr, ""},
          {"an empty file", [](std::string& f) { f.clear(); }, "the file is empty"},
          {"cut to 4 KiB", [](std::string& f) { f.resize(4096); },
           "cut short: its headers describe 5632 bytes, the file has 4096"},
          {"cut inside the DOS header", [](std::string& f) { f.resize(40); }, "cut short"},
          {"a text file", [](std::string& f) { f = "@echo off\r\n"; }, "not a Windows DLL"},
          {"an ELF library", [](std::string& f) { f = elfLibrary(); }, "not a Windows DLL"},
          {"a DOS program", [](std::string& f) { f.replace(0x80, 2, "NE"); }, "not a Windows DLL (no PE header)"},
          {"an x86 DLL", [](std::string& f) { put(f, 0x84, 2, 0x14C); }, "built for x86; this program runs on x86-64"},
          {"a 32-bit optional header", [](std::string& f) { put(f, 0x98, 2, 0x10B); },
           "a 32-bit DLL; this program is 64-bit"},
          {"a program", [](std::string& f) { put(f, 0x96, 2, 0x0022); }, "a Windows program, not a DLL"},
          {"the PE header past the end", [](std::string& f) { put(f, 0x3C, 4, 0x10000000); }, "cut short"},
          {"a section past the end", [](std::string& f) { put(f, 0x188 + 40 + 16, 4, 0x10000); },
           "cut short: its headers describe 70656 bytes"},
      },
      peLibraryProblem);
}

// The file as the host meets it: the library this build makes passes, and
// copies of it damaged on disk are refused.
TEST(LibraryFileCheck, TheBuiltLibraryPassesAndDamagedCopiesOnDiskAreRefused) {
  const std::filesystem::path built = BRELO_TEST_APP_LIBRARY;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brelo-library-check";
  std::filesystem::remove_all(dir);
  // Makes dir as well, together with a folder that has a library's name.
  std::filesystem::create_directories(dir / "folder.so");
  const std::string whole = readFile(built);
  // Otherwise the first 4096 bytes would be the whole library and cut.so would not be damaged.
  ASSERT_GT(whole.size(), 4096u);
  // The temporary stream creates the file and closes it at the end of the statement, so it is
  // complete before the check opens it.
  std::ofstream(dir / "empty.so", std::ios::binary);
  std::ofstream(dir / "cut.so", std::ios::binary) << whole.substr(0, 4096);
  std::ofstream(dir / "text.so", std::ios::binary) << "not a library\n";
  const struct {
    std::filesystem::path file;
    const char* problem;  // empty: none; nullptr: any
  } cases[] = {
      {built, ""},
      {dir / "empty.so", "the file is empty"},
      {dir / "cut.so", "cut short: its headers describe "},
      {dir / "text.so", "not a"},
      {dir / "folder.so", nullptr},
      {dir / "missing.so", nullptr},
  };
  // For text.so the expected start is just "not a", which fits the wording of both the ELF and the
  // DLL check, so the table serves either system.
  for (const auto& c : cases) {
    const std::string problem = libraryFileProblem(c.file);
    // The null pointer must be ruled out before the next branch reads its first character.
    if (c.problem == nullptr)
      EXPECT_NE(problem, "") << c.file;
    else if (*c.problem == '\0')
      EXPECT_EQ(problem, "") << c.file;
    else
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.file << ": " << problem;
  }
  std::filesystem::remove_all(dir);
}

#ifndef _WIN32
TEST(LibraryFileCheck, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::filesystem::path fifo =
      std::filesystem::temp_directory_path() / ("brelo-fifo-" + std::to_string(::getpid()));
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO to read normally blocks until a writer comes, so the check runs on a thread of
  // its own and the test can give up after ten seconds.
  auto checking = std::async(std::launch::async, [&fifo] { return libraryFileProblem(fifo); });
  if (checking.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Lets the waiting open go on, so that the test can end.
    std::ofstream writer(fifo);
    // The check uses fifo by reference, so it has to end before this function returns.
    checking.wait();
    FAIL() << "the check waited on the FIFO";
  }
  EXPECT_EQ(checking.get(), "not a regular file");
  std::filesystem::remove(fifo);
}
#endif

}  // namespace
