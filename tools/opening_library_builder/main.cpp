// Writes ZAZ's opening library source from the named opening lines:
//   zaz_opening_library_builder <folder with *.tsv> <output .cpp>
#include <fstream>
#include <iostream>

#include "tools/opening_library_builder/library_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <openings folder> <output .cpp>\n";
    return 2;
  }
  zaz::book::BuildStats stats;
  const auto lines = zaz::book::ReadOpeningLines(zaz::book::OpeningFiles(argv[1]), stats);
  const auto bytes = zaz::book::BuildOpeningLibrary(lines, stats);
  // Problems go to stderr and leave the exit status alone, so a library whose lines were partly
  // cut short is still written.
  for (const std::string& problem : stats.problems) std::cerr << problem << '\n';
  std::ofstream out(argv[2], std::ios::binary);
  out << zaz::book::RenderLibrarySource(bytes);
  out.close();
  // Closing before the test flushes the last buffered bytes, so a folder that does not exist, a
  // failed write and a full disk all show in the stream state here and end in exit status 1.
  if (!out) {
    std::cerr << "cannot write " << argv[2] << '\n';
    return 1;
  }
  std::cout << "lines " << stats.lines << ", used " << stats.linesUsed << ", left out " << stats.linesLeftOut
            << ", cut short " << stats.linesCut << "\n"
            << "bytes " << stats.bytes << ", entries " << stats.entries << ", markers " << stats.markers
            << ", longest line " << stats.maxDepth << " plies\n";
  return 0;
}
