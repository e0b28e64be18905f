// Writes engine 3's opening book source from the named opening lines:
//   gorvel_opening_book_builder <folder with *.tsv> <output .cpp>
#include <fstream>
#include <iostream>

#include "tools/opening_book_builder/book_builder.h"

// Turns the folder's files into opening lines, the lines into one book text, and the text into
// pieces that are rendered as source. Problems found in single rows or moves are printed but
// neither stop the build nor change the exit code.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <openings folder> <output .cpp>\n";
    return 2;
  }
  zaz::book::BuildStats readStats;
  const auto lines = zaz::book::ReadOpeningLines(zaz::book::OpeningFiles(argv[1]), readStats);
  gorvel::book::BookStats stats;
  const std::string text = gorvel::book::BuildBookText(lines, stats);
  const auto pieces = gorvel::book::SplitIntoPieces(text, gorvel::book::kPieceSize);
  for (const std::string& problem : readStats.problems) std::cerr << problem << '\n';
  for (const std::string& problem : stats.problems) std::cerr << problem << '\n';
  // Opening empties an existing file, so it waits until the whole text has been built.
  std::ofstream out(argv[2], std::ios::binary);
  out << gorvel::book::RenderBookSource(pieces);
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[2] << '\n';
    return 1;
  }
  // Used and left out add up to the lines; those cut short are also counted as used.
  std::cout << "lines " << stats.lines << ", used " << stats.linesUsed << ", left out " << stats.linesLeftOut
            << ", cut short " << stats.linesCut << "\n"
            << "characters " << stats.characters << " in " << pieces.size() << " pieces; moves " << stats.moveTokens
            << ", backs " << stats.backTokens << ", roots " << stats.rootTokens << ", markers " << stats.markers << " ("
            << stats.distinctCodes << " codes), longest line " << stats.maxDepth << " half-moves\n";
  return 0;
}
