#include "tools/opening_library_builder/library_builder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz::book {

namespace {

constexpr i64 kMarker = ZAZ::libMarker;
constexpr i64 kMaxChoosable = 7;  // the random choice never steps further

// A fixed list: the moves in order, the first `choosable` of them choosable.
struct FixedList {
  std::vector<std::string> moves;
  std::size_t choosable;
};

const FixedList kRootList = {{"e2e4", "d2d4", "g1f3", "c2c4", "f2f4", "b2b3", "g2g3", "b2b4", "g2g4"}, 5};

const std::map<std::string, FixedList> kRootReplies = {
    {"e2e4", {{"e7e5", "c7c5", "e7e6", "g8f6", "d7d5", "d7d6", "c7c6", "b7b6", "g7g6", "b8c6"}, 5}},
    {"d2d4", {{"g8f6", "d7d5", "f7f5", "c7c5", "e7e5"}, 3}},
    {"g1f3", {{"g8f6", "d7d5"}, 2}},
    {"c2c4", {{"e7e5", "g8f6", "c7c5", "e7e6", "g7g6", "f7f5", "c7c6", "d7d6"}, 1}},
    {"f2f4", {{"d7d5", "g8f6", "e7e5", "c7c5"}, 2}},
    {"b2b3", {{"d7d5"}, 1}},
    {"g2g3", {{"d7d5"}, 1}},
    {"b2b4", {{"c7c6"}, 1}},
    {"g2g4", {{"d7d5"}, 1}},
};

// The tree's first line, first at every level whatever the weights say.
const std::vector<std::string> kFirstLine = {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4",
                                             "g8f6", "e1g1", "f8e7", "f1e1", "b7b5", "a4b3", "e8g8"};

struct Node;

struct Child {
  i64 moveNo = 0;
  std::string coord;
  std::size_t weight = 0;
  bool choosable = false;
  std::unique_ptr<Node> node;
};

struct Node {
  std::vector<Child> children;
  Child& Find(i64 moveNo, const std::string& coord) {
    for (Child& c : children) {
      if (c.moveNo == moveNo) return c;
    }
    children.push_back(Child{moveNo, coord, 0, false, std::make_unique<Node>()});
    return children.back();
  }
};

std::string Coord(const MOVETYPE& m) { return ZAZ::sq2str(m.fromsquare) + ZAZ::sq2str(m.tosquare); }

// The legal moves of the side to move with their generator numbers.
std::vector<std::pair<i64, MOVETYPE>> LegalMoves(ZAZ& z) {
  std::vector<std::pair<i64, MOVETYPE>> moves;
  z.InitMovGen();
  const i64 count = z.genCount;
  for (i64 n = 0; n < count; ++n) {
    z.ReadNext();
    if (z.IsLegal(z.Next)) moves.emplace_back(n, z.Next);
  }
  return moves;
}

i64 PieceOfLetter(char c) {
  switch (c) {
    case 'K':
      return KING;
    case 'Q':
      return QUEEN;
    case 'R':
      return ROOK;
    case 'B':
      return BISHOP;
    case 'N':
      return KNIGHT;
    default:
      return EMPTY;
  }
}

}  // namespace

bool MatchSan(ZAZ& z, std::string text, i64& moveNo, MOVETYPE& move, std::string& why) {
  while (!text.empty() && std::string("+#!?").find(text.back()) != std::string::npos) text.pop_back();
  const auto legal = LegalMoves(z);
  std::vector<std::pair<i64, MOVETYPE>> found;

  if (text == "O-O" || text == "O-O-O" || text == "0-0" || text == "0-0-0") {
    const bool shortSide = text.size() == 3;
    for (const auto& [n, m] : legal) {
      if (m.special && m.movpiece == KING && (m.fromsquare < m.tosquare) == shortSide) found.emplace_back(n, m);
    }
  } else {
    i64 promotion = EMPTY;
    if (const auto eq = text.find('='); eq != std::string::npos && eq + 1 < text.size()) {
      promotion = PieceOfLetter(text[eq + 1]);
      text.erase(eq);
    } else if (text.size() >= 3 && std::isdigit(static_cast<unsigned char>(text[text.size() - 2])) &&
               PieceOfLetter(text.back()) != EMPTY) {
      promotion = PieceOfLetter(text.back());
      text.pop_back();
    }
    i64 piece = PieceOfLetter(text.empty() ? ' ' : text.front());
    std::string rest = piece == EMPTY ? text : text.substr(1);
    if (piece == EMPTY) piece = PAWN;
    const bool capture = rest.find('x') != std::string::npos;
    rest.erase(std::remove(rest.begin(), rest.end(), 'x'), rest.end());
    if (rest.size() < 2 || rest[rest.size() - 2] < 'a' || rest[rest.size() - 2] > 'h' || rest.back() < '1' ||
        rest.back() > '8') {
      why = "unreadable move";
      return false;
    }
    const i64 to = ZAZ::sqByAt(rest.substr(rest.size() - 2));
    const std::string from = rest.substr(0, rest.size() - 2);
    for (const auto& [n, m] : legal) {
      if (m.tosquare != to || z.board[U(m.fromsquare)].piece != piece) continue;
      const bool isPromotion = m.special && m.movpiece != KING && m.movpiece != PAWN;
      if (isPromotion != (promotion != EMPTY) || (isPromotion && m.movpiece != promotion)) continue;
      const bool takes = m.captured != EMPTY || (m.special && m.movpiece == PAWN);
      if (takes != capture) continue;
      bool fits = true;
      for (const char c : from) {
        if (c >= 'a' && c <= 'h')
          fits = fits && (m.fromsquare & 7) == c - 'a';
        else if (c >= '1' && c <= '8')
          fits = fits && (m.fromsquare >> 4) == c - '1';
        else
          fits = false;
      }
      if (fits) found.emplace_back(n, m);
    }
  }
  if (found.size() != 1) {
    why = found.empty() ? "no such legal move" : "ambiguous move";
    return false;
  }
  moveNo = found.front().first;
  move = found.front().second;
  return true;
}

namespace {

const FixedList* FixedListAt(const std::vector<std::string>& path) {
  if (path.empty()) return &kRootList;
  if (path.size() == 1) {
    const auto it = kRootReplies.find(path.front());
    return it == kRootReplies.end() ? nullptr : &it->second;
  }
  return nullptr;
}

bool Listed(const FixedList& list, const std::string& coord) {
  return std::find(list.moves.begin(), list.moves.end(), coord) != list.moves.end();
}

// Orders a node's alternatives and marks the choosable ones; the root and
// its replies follow the fixed lists, adding listed moves no line plays.
void Arrange(Node& node, ZAZ& z, std::vector<std::string>& path, BuildStats& stats) {
  if (const FixedList* fixed = FixedListAt(path)) {
    const auto legal = LegalMoves(z);
    std::vector<Child> ordered;
    for (std::size_t i = 0; i < fixed->moves.size(); ++i) {
      const std::string& coord = fixed->moves[i];
      auto it =
          std::find_if(node.children.begin(), node.children.end(), [&](const Child& c) { return c.coord == coord; });
      if (it == node.children.end()) {
        const auto m =
            std::find_if(legal.begin(), legal.end(), [&](const auto& entry) { return Coord(entry.second) == coord; });
        if (m == legal.end()) {
          stats.problems.push_back("fixed move " + coord + " is not legal");
          continue;
        }
        node.children.push_back(Child{m->first, coord, 0, false, std::make_unique<Node>()});
        it = node.children.end() - 1;
      }
      it->choosable = i < fixed->choosable;
      ordered.push_back(std::move(*it));
      node.children.erase(it);
    }
    node.children = std::move(ordered);
  } else {
    std::stable_sort(node.children.begin(), node.children.end(), [](const Child& a, const Child& b) {
      return a.weight != b.weight ? a.weight > b.weight : a.moveNo < b.moveNo;
    });
    const bool onFirstLine =
        path.size() < kFirstLine.size() && std::equal(path.begin(), path.end(), kFirstLine.begin());
    if (onFirstLine) {
      const auto first = std::find_if(node.children.begin(), node.children.end(),
                                      [&](const Child& c) { return c.coord == kFirstLine[path.size()]; });
      if (first != node.children.end()) std::rotate(node.children.begin(), first, first + 1);
    }
    const std::size_t top = node.children.empty() ? 0 : node.children.front().weight;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      Child& c = node.children[i];
      c.choosable = i == 0 || (i < U(kMaxChoosable) && 4 * c.weight >= top);
    }
  }
  for (Child& c : node.children) {
    const auto legal = LegalMoves(z);
    const auto m = std::find_if(legal.begin(), legal.end(), [&](const auto& e) { return e.first == c.moveNo; });
    z.DoMove(m->second);
    path.push_back(c.coord);
    Arrange(*c.node, z, path, stats);
    path.pop_back();
    z.UndoMove();
  }
}

void Encode(const Node& node, std::size_t depth, std::vector<std::uint8_t>& out, BuildStats& stats) {
  bool markerDone = false;
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    const Child& c = node.children[i];
    if (!c.choosable && !markerDone) {
      out.push_back(static_cast<std::uint8_t>(kMarker));
      ++stats.markers;
      markerDone = true;
    }
    const bool more = !c.node->children.empty();
    const bool last = i + 1 == node.children.size();
    out.push_back(static_cast<std::uint8_t>(c.moveNo | (more ? 64 : 0) | (last ? 128 : 0)));
    ++stats.entries;
    stats.maxDepth = std::max(stats.maxDepth, depth);
    if (more) Encode(*c.node, depth + 1, out, stats);
  }
}

}  // namespace

std::vector<std::string> OpeningFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<OpeningLine> ReadOpeningLines(const std::vector<std::string>& paths, BuildStats& stats) {
  std::vector<OpeningLine> lines;
  for (const std::string& path : paths) {
    std::ifstream in(path);
    if (!in) {
      stats.problems.push_back(path + ": cannot be read");
      continue;
    }
    const std::string shortName = std::filesystem::path(path).filename().string();
    std::string row;
    for (std::size_t number = 1; std::getline(in, row); ++number) {
      if (!row.empty() && row.back() == '\r') row.pop_back();
      if (number == 1 || row.empty()) continue;  // header
      std::vector<std::string> columns;
      std::stringstream fields(row);
      for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
      if (columns.size() < 3) {
        stats.problems.push_back(shortName + ":" + std::to_string(number) + ": fewer than three columns");
        continue;
      }
      OpeningLine line{shortName + ":" + std::to_string(number), columns[0], columns[1], {}};
      std::stringstream tokens(columns[2]);
      for (std::string token; tokens >> token;) {
        // Move numbers ("12.", "12...") and a result carry no move.
        const auto dot = token.find_last_of('.');
        if (dot != std::string::npos) token.erase(0, dot + 1);
        if (token.empty() || token == "*" || token == "1-0" || token == "0-1" || token == "1/2-1/2") continue;
        line.san.push_back(token);
      }
      lines.push_back(std::move(line));
    }
  }
  stats.lines = lines.size();
  return lines;
}

std::vector<std::uint8_t> BuildOpeningLibrary(const std::vector<OpeningLine>& lines, BuildStats& stats) {
  ZAZ z;
  z.output = [](const std::string&) {};
  Node root;
  for (const OpeningLine& line : lines) {
    z.ResetGame();
    // Read the whole line first, so that a line left out by its first
    // moves adds no weight anywhere.
    std::vector<std::pair<i64, std::string>> moves;
    std::string problem;
    for (const std::string& san : line.san) {
      i64 moveNo = 0;
      MOVETYPE move;
      std::string why;
      if (!MatchSan(z, san, moveNo, move, why)) {
        problem = line.source + ": " + san + ": " + why;
        break;
      }
      if (moveNo >= kMarker) {
        problem = line.source + ": " + san + ": move number " + std::to_string(moveNo) + " cannot be stored";
        break;
      }
      moves.emplace_back(moveNo, Coord(move));
      z.DoMove(move);
    }
    const FixedList* replies = moves.empty() ? nullptr : FixedListAt({moves.front().second});
    const bool fits = !moves.empty() && Listed(kRootList, moves.front().second) &&
                      (moves.size() < 2 || (replies != nullptr && Listed(*replies, moves[1].second)));
    if (!problem.empty()) stats.problems.push_back(problem);
    if (!fits) {
      ++stats.linesLeftOut;
      continue;
    }
    if (!problem.empty()) ++stats.linesCut;
    ++stats.linesUsed;
    Node* node = &root;
    for (const auto& [moveNo, coord] : moves) {
      Child& c = node->Find(moveNo, coord);
      ++c.weight;
      node = c.node.get();
    }
  }

  z.ResetGame();
  std::vector<std::string> path;
  Arrange(root, z, path, stats);

  std::vector<std::uint8_t> bytes{255};
  Encode(root, 1, bytes, stats);
  stats.bytes = bytes.size();
  return bytes;
}

std::string RenderLibrarySource(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream s;
  s << "// Generated by tools/opening_library_builder from tools/openings; do not edit.\n"
       "// One byte per move: generator number (bits 0-5), has continuations (64),\n"
       "// last alternative (128); 63 marks the end of the choosable alternatives.\n"
       "#include \"engines/zaz/zazchess/zaz.h\"\n"
       "\n"
       "namespace zaz {\n"
       "\n"
       "const std::uint8_t ZAZ::openingLib[] = {\n";
  constexpr std::size_t kPerRow = 20;
  for (std::size_t i = 0; i < bytes.size(); i += kPerRow) {
    s << "   ";
    for (std::size_t j = i; j < std::min(bytes.size(), i + kPerRow); ++j) s << ' ' << static_cast<int>(bytes[j]) << ',';
    s << '\n';
  }
  s << "};\n"
       "const std::size_t ZAZ::openingLibSize = sizeof openingLib;\n"
       "\n"
       "}  // namespace zaz\n";
  return s.str();
}

}  // namespace zaz::book
