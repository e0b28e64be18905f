/*
 * Decides from its headers alone whether an ELF or PE library is whole and fits this program,
 * before the loader sees it. libraryFileProblem opens the file and hands the platform's checker
 * its size and a function that reads ranges of it. A checker validates the main header, compares
 * it with the target and collects in a Reach the ranges that the headers describe. A table's range
 * is compared with the file size before the table is read, so a damaged count cannot cause a huge
 * read. An empty result means that no problem was found.
 */
#include "host/common/library_file_check.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "host/common/regular_file.h"

namespace {

// Stands for an end too large for 64 bits. It exceeds any real file size, so such a range makes
// the file count as cut short.
constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();

// Integers of a header in its file's byte order.
class Fields {
 public:
  // Keeps a view, not a copy: the string behind it must outlive this object and stay unchanged
  // while fields are read.
  Fields(std::string_view bytes, bool littleEndian) : bytes_(bytes), little_(littleEndian) {}
  std::uint64_t u16(std::size_t at) const { return read(at, 2); }
  std::uint64_t u32(std::size_t at) const { return read(at, 4); }
  std::uint64_t u64(std::size_t at) const { return read(at, 8); }

 private:
  // Collects the bytes from the most significant down, so little-endian files are read from the
  // last byte back: 34 12 gives 0x1234 there and 0x3412 in big-endian order. There is no bounds
  // check; callers first make sure that the header is long enough.
  std::uint64_t read(std::size_t at, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::uint64_t byte = static_cast<unsigned char>(bytes_[at + (little_ ? width - 1 - i : i)]);
      value = value << 8 | byte;
    }
    return value;
  }

  std::string_view bytes_;
  bool little_;
};

// The furthest byte the headers describe; past the end of the file means
// the file was cut short.
class Reach {
 public:
  void add(std::uint64_t offset, std::uint64_t length) {
    // Comparing with kNoEnd - length detects an overflow without causing one.
    end_ = std::max(end_, offset > kNoEnd - length ? kNoEnd : offset + length);
  }
  // For a table of `count` entries: offset 64 with 10 entries of 56 bytes reaches 624. `each` must
  // not be 0, since it divides.
  void add(std::uint64_t offset, std::uint64_t count, std::uint64_t each) {
    add(offset, count > kNoEnd / each ? kNoEnd : count * each);
  }
  bool within(std::uint64_t size) const { return end_ <= size; }
  std::string problem(std::uint64_t size) const {
    return "cut short: its headers describe " + (end_ == kNoEnd ? std::string("more") : std::to_string(end_)) +
           " bytes, the file has " + std::to_string(size);
  }

 private:
  std::uint64_t end_ = 0;
};

std::string bits(bool is64Bit) { return is64Bit ? "64-bit" : "32-bit"; }

std::string machineName(unsigned machine, bool elf) {
  static const struct {
    unsigned elf, pe;
    const char* name;
  } kMachines[] = {
      {62, 0x8664, "x86-64"},  {3, 0x14C, "x86"},     {183, 0xAA64, "ARM64"}, {40, 0x1C4, "ARM"},
      {243, 0x5064, "RISC-V"}, {21, 0, "PowerPC 64"}, {8, 0, "MIPS"},
  };
  for (const auto& m : kMachines)
    if ((elf ? m.elf : m.pe) == machine) return m.name;
  return "machine " + std::to_string(machine);
}

std::string otherMachine(unsigned machine, unsigned wanted, bool elf) {
  return "built for " + machineName(machine, elf) + "; this program runs on " + machineName(wanted, elf);
}

}  // namespace

std::string elfLibraryProblem(std::uint64_t size, const FileRangeReader& read, const LibraryTarget& target) {
  if (size == 0) return "the file is empty";
  std::string head;
  // 64 bytes hold the larger of the two ELF headers; a smaller file is read whole, so that it can
  // still be recognised.
  if (!read(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, 64)), head)) return "cannot read the file";
  // Tested before the length, so that a short file of another kind is not called a library cut
  // short. The literal is in two parts because E is a hexadecimal digit and would otherwise join
  // the escape.
  if (head.size() < 4 || head.compare(0, 4,
                                      "\x7f"
                                      "ELF") != 0)
    return "not an ELF shared library";
  // Words a header that is itself incomplete: a file of 10 bytes that needs 16 is said to have 10
  // of 16.
  const auto cutShort = [size](std::uint64_t needed) {
    Reach reach;
    reach.add(0, needed);
    return reach.problem(size);
  };
  if (size < 16) return cutShort(16);
  // Class and byte order come first because they decide where the later fields lie and how to read
  // them. Both are single bytes, so they can be read before either is known.
  const unsigned elfClass = static_cast<unsigned char>(head[4]), order = static_cast<unsigned char>(head[5]);
  if (elfClass != 1 && elfClass != 2) return "damaged ELF header: unknown class " + std::to_string(elfClass);
  const bool is64 = elfClass == 2;
  if (is64 != target.is64Bit) return "a " + bits(is64) + " library; this program is " + bits(target.is64Bit);
  if (order != 1 && order != 2) return "damaged ELF header: unknown byte order " + std::to_string(order);
  const bool little = order == 1;
  if (little != target.littleEndian)
    return std::string(little ? "a little-endian" : "a big-endian") + " library; this program is " +
           (target.littleEndian ? "little-endian" : "big-endian");
  const std::uint64_t headerSize = is64 ? 64 : 52;
  if (size < headerSize) return cutShort(headerSize);

  const Fields h(head, little);
  const std::uint64_t type = h.u16(16), machine = h.u16(18);
  if (type == 1) return "an object file, not a shared library";
  if (type == 2) return "a program, not a shared library";
  if (type != 3) return "not a shared library (ELF type " + std::to_string(type) + ")";
  // A target machine of 0 accepts every machine.
  if (target.elfMachine != 0 && machine != target.elfMachine)
    return otherMachine(static_cast<unsigned>(machine), target.elfMachine, true);

  // Offsets in the file take 8 bytes in the 64-bit header and 4 in the 32-bit one, so the fields
  // after them move as well.
  const std::uint64_t programs = is64 ? h.u64(32) : h.u32(28), sections = is64 ? h.u64(40) : h.u32(32);
  const std::size_t fields = is64 ? 54 : 42;  // e_phentsize, then e_phnum, e_shentsize, e_shnum
  const std::uint64_t programSize = h.u16(fields), programCount = h.u16(fields + 2);
  const std::uint64_t sectionSize = h.u16(fields + 4);
  std::uint64_t sectionCount = h.u16(fields + 6);
  const std::uint64_t programEntry = is64 ? 56 : 32, sectionEntry = is64 ? 64 : 40;
  if (programCount == 0) return "damaged ELF header: no program headers";
  // The loop below steps by the standard entry size and reads fixed fields in each entry, so any
  // other size would give nonsense.
  if (programSize != programEntry)
    return "damaged ELF header: program headers of " + std::to_string(programSize) + " bytes";
  if (sections != 0 && sectionSize != sectionEntry)
    return "damaged ELF header: section headers of " + std::to_string(sectionSize) + " bytes";

  Reach reach;
  reach.add(0, headerSize);
  reach.add(programs, programCount, programEntry);
  if (!reach.within(size)) return reach.problem(size);
  std::string table;
  if (!read(programs, static_cast<std::size_t>(programCount * programEntry), table)) return "cannot read the file";
  for (std::uint64_t i = 0; i < programCount; ++i) {
    const Fields p(std::string_view(table).substr(i * programEntry), little);
    // The size in the file counts, not the size in memory, which may be larger because the loader
    // fills the rest with zeros.
    reach.add(is64 ? p.u64(8) : p.u32(4), is64 ? p.u64(32) : p.u32(16));  // p_offset, p_filesz
  }

  // An offset of 0 means that there is no section table, which a library can be loaded without.
  if (sections != 0) {
    if (sectionCount == 0) {
      // Many sections: the count is the first section header's size.
      reach.add(sections, sectionEntry);
      if (!reach.within(size)) return reach.problem(size);
      if (!read(sections, static_cast<std::size_t>(sectionEntry), table)) return "cannot read the file";
      const Fields first(table, little);
      sectionCount = is64 ? first.u64(32) : first.u32(20);
    }
    // The count may now be any 64-bit number from the file. The sum saturates and the check
    // refuses it, so the product in the read below cannot wrap.
    reach.add(sections, sectionCount, sectionEntry);
    if (!reach.within(size)) return reach.problem(size);
    if (!read(sections, static_cast<std::size_t>(sectionCount * sectionEntry), table)) return "cannot read the file";
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
      const Fields s(std::string_view(table).substr(i * sectionEntry), little);
      const std::uint64_t kind = s.u32(4);
      constexpr std::uint64_t kNull = 0, kNoBits = 8;  // no bytes in the file
      // A kNoBits section states a size but takes no room in the file, so counting it would
      // condemn whole files. The first header is of kind kNull, and its size field may hold the
      // section count instead of a length.
      if (kind != kNull && kind != kNoBits) reach.add(is64 ? s.u64(24) : s.u32(16), is64 ? s.u64(32) : s.u32(20));
    }
  }
  // Without a section table, this is the first test of the segments' ranges.
  return reach.within(size) ? std::string() : reach.problem(size);
}

// Follows the same steps as the ELF check, but PE fields are little-endian on every machine.
std::string peLibraryProblem(std::uint64_t size, const FileRangeReader& read, const LibraryTarget& target) {
  if (size == 0) return "the file is empty";
  std::string head;
  if (!read(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, 64)), head)) return "cannot read the file";
  if (head.size() < 2 || head.compare(0, 2, "MZ") != 0) return "not a Windows DLL";
  Reach reach;
  reach.add(0, 64);
  if (!reach.within(size)) return reach.problem(size);
  // The last four bytes of the 64-byte DOS header say where the PE header starts.
  const std::uint64_t pe = Fields(head, true).u32(0x3C);
  reach.add(pe, 24);  // signature and file header
  if (!reach.within(size)) return reach.problem(size);
  std::string header;
  if (!read(pe, 24, header)) return "cannot read the file";
  // The explicit length keeps the two zero bytes, at which a plain literal would end.
  if (header.compare(0, 4, std::string_view("PE\0\0", 4)) != 0) return "not a Windows DLL (no PE header)";
  const Fields file(header, true);
  // Offsets count from the signature, whose 4 bytes come before the file header.
  const std::uint64_t machine = file.u16(4), sectionCount = file.u16(6), optionalSize = file.u16(20);
  const std::uint64_t characteristics = file.u16(22);
  if (target.peMachine != 0 && machine != target.peMachine)
    return otherMachine(static_cast<unsigned>(machine), target.peMachine, false);
  constexpr std::uint64_t kDll = 0x2000;
  if ((characteristics & kDll) == 0) return "a Windows program, not a DLL";
  // 64 bytes are the least that hold the four-byte field read at offset 60 below.
  if (optionalSize < 64) return "damaged PE header: optional header of " + std::to_string(optionalSize) + " bytes";
  reach.add(pe + 24, optionalSize);
  if (!reach.within(size)) return reach.problem(size);
  std::string optional;
  if (!read(pe + 24, static_cast<std::size_t>(optionalSize), optional)) return "cannot read the file";
  const Fields options(optional, true);
  const std::uint64_t magic = options.u16(0);
  if (magic != 0x10B && magic != 0x20B) return "damaged PE header: unknown kind " + std::to_string(magic);
  const bool is64 = magic == 0x20B;
  if (is64 != target.is64Bit) return "a " + bits(is64) + " DLL; this program is " + bits(target.is64Bit);
  reach.add(0, options.u32(60));  // SizeOfHeaders

  constexpr std::uint64_t kSectionEntry = 40;
  // The section table follows the optional header directly: with the PE header at 128 and 240
  // optional bytes, it starts at 392.
  const std::uint64_t sections = pe + 24 + optionalSize;
  reach.add(sections, sectionCount, kSectionEntry);
  if (!reach.within(size)) return reach.problem(size);
  std::string table;
  if (!read(sections, static_cast<std::size_t>(sectionCount * kSectionEntry), table)) return "cannot read the file";
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const Fields s(std::string_view(table).substr(i * kSectionEntry), true);
    const std::uint64_t rawSize = s.u32(16);
    // A section without bytes in the file has no meaningful position there, so it is left out.
    if (rawSize != 0) reach.add(s.u32(20), rawSize);  // PointerToRawData
  }
  return reach.within(size) ? std::string() : reach.problem(size);
}

std::string libraryFileProblem(const std::filesystem::path& file) {
  RegularFile library;
  std::string error;
  if (!library.open(file, error)) return error;
  // Reads go through the file already open, the same one that gives the size, so both describe one
  // file even if the path is replaced meanwhile.
  const FileRangeReader read = [&library](std::uint64_t offset, std::size_t length, std::string& bytes) {
    return library.readAt(offset, length, bytes);
  };
#ifdef _WIN32
  return peLibraryProblem(library.size(), read);
#else
  return elfLibraryProblem(library.size(), read);
#endif
}
