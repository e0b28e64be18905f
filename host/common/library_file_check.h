// What the host checks of the application library before the system's
// loader maps it. A library cut short would end the program with a bus
// error once a missing page is touched, one built for another system fails
// with the loader's terse message; both are refused here with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The kind of library a process can load: its word size, byte order and
// machine (0: any), as ELF and PE files write them.
struct LibraryTarget {
  bool is64Bit = true;
  bool littleEndian = true;
  unsigned elfMachine = 0;
  unsigned peMachine = 0;
};

inline constexpr LibraryTarget kThisProcess = {
    sizeof(void*) == 8,
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    false,
#else
    true,
#endif
#if defined(__x86_64__) || defined(_M_X64)
    62,
    0x8664,
#elif defined(__aarch64__) || defined(_M_ARM64)
    183,
    0xAA64,
#elif defined(__i386__) || defined(_M_IX86)
    3,
    0x14C,
#elif defined(__arm__) || defined(_M_ARM)
    40,
    0x1C4,
#else
    0,
    0,
#endif
};

// Fills `bytes` with `length` bytes from `offset`; false when the file has
// fewer or cannot be read.
using FileRangeReader = std::function<bool(std::uint64_t offset, std::size_t length, std::string& bytes)>;

// Why the file of `size` bytes that `read` reads is not an ELF shared
// object `target` can load, with everything its headers describe inside the
// file; empty when it is.
std::string elfLibraryProblem(std::uint64_t size, const FileRangeReader& read,
                              const LibraryTarget& target = kThisProcess);
// The same for a Windows DLL (a PE file).
std::string peLibraryProblem(std::uint64_t size, const FileRangeReader& read,
                             const LibraryTarget& target = kThisProcess);

// Why `file` is not a library this program's platform can load; empty when
// it is. Never waits on a FIFO or device.
std::string libraryFileProblem(const std::filesystem::path& file);
