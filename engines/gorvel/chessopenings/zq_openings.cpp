#include "engines/gorvel/chessopenings/zq_openings.h"

#include <cctype>

namespace gorvel {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Moves each candidate of weight i (i = 1..9) that is not lower than the
// current first one to the front, scanning from the second candidate on.
// The highest weight ends first; among equal highest weights the candidate
// met last in the text.
void OrderCandidates(std::string& candidates) {
  for (char i = '1'; i <= '9'; ++i) {
    for (std::size_t j = 6; j + 9 < candidates.size(); j += 9) {
      if (candidates[j + 9] == i && candidates[j + 9] >= candidates[6]) {
        const std::string moved = candidates.substr(j + 3, 9);
        candidates.erase(j + 3, 9);
        candidates.insert(0, moved);
      }
    }
  }
}

}  // namespace

zq_openings::zq_openings() : bookTxt(bookPieces, bookPieces + bookPieceCount) {}

std::string zq_openings::zq_Opening(const std::string& moves) const {
  const std::size_t b = moves.size();
  std::string line;
  std::string candidates;
  std::string bestLine;
  std::string classification;

  for (const std::string& piece : bookTxt) {
    const std::size_t n = piece.size();
    std::size_t p = 0;
    while (p < n) {
      const char c = piece[p];
      if (c == '-') {
        std::size_t q = p + 1;
        std::size_t back = 0;
        while (q < n && IsDigit(piece[q])) back = back * 10 + static_cast<std::size_t>(piece[q++] - '0');
        line.resize(line.size() >= 4 * back ? line.size() - 4 * back : 0);
        p = q;
      } else if (c == '.') {
        line.clear();
        ++p;
      } else if (c >= 'a' && c <= 'h') {
        line.append(piece, p, 4);
        p += 4;
      } else if (!IsDigit(c)) {
        // The best line starts empty, so a label at the root never counts.
        if (b >= line.size() && moves.compare(0, line.size(), line) == 0 && bestLine.size() < line.size()) {
          classification = "ECO " + piece.substr(p, 3);
          bestLine = line;
        }
        const std::size_t dot = piece.find('.', p + 3);
        p = dot == std::string::npos ? n : dot + 1;
      } else {
        if (line.size() > b && line.compare(0, b, moves) == 0) {
          const std::string next = line.substr(b, 4);
          if (candidates.find(next) == std::string::npos) candidates += next + " (" + c + ") ";
        }
        ++p;
      }
    }
  }
  if (candidates.empty()) return "";
  OrderCandidates(candidates);
  return candidates + classification;
}

}  // namespace gorvel
