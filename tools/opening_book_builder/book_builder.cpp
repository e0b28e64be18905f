#include "tools/opening_book_builder/book_builder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace gorvel::book {

namespace {

// Weights fixed by hand: after 1.e4 the Sicilian comes first.
const std::map<std::string, std::map<std::string, int>> kFixedWeights = {
    {"e2e4", {{"c7c5", 4}, {"e7e5", 2}}},
};
constexpr int kFixedOthers = 1;
constexpr int kWeightScale = 5;

struct Node {
  struct Child {
    std::string coord;
    std::size_t lines = 0;
    int weight = 0;
    std::string eco;
    std::unique_ptr<Node> node;
  };
  std::vector<Child> children;

  Child& Find(const std::string& coord) {
    for (Child& c : children) {
      if (c.coord == coord) return c;
    }
    children.push_back(Child{coord, 0, 0, "", std::make_unique<Node>()});
    return children.back();
  }
};

using zaz::i64;
using zaz::MOVETYPE;
using zaz::ZAZ;

// The line's moves as coordinate text, read up to the first unreadable one.
std::vector<std::string> ReadLine(ZAZ& z, const zaz::book::OpeningLine& line, std::string& problem) {
  z.ResetGame();
  std::vector<std::string> coords;
  for (const std::string& san : line.san) {
    i64 moveNo = 0;
    MOVETYPE move;
    std::string why;
    if (!zaz::book::MatchSan(z, san, moveNo, move, why)) {
      problem = line.source + ": " + san + ": " + why;
      break;
    }
    coords.push_back(ZAZ::MoveCoords(move));
    z.DoMove(move);
  }
  return coords;
}

// Weights, then the text order: lowest first, which the lookup reverses.
void Arrange(Node& node, const std::string& path) {
  std::size_t top = 0;
  for (const Node::Child& c : node.children) top = std::max(top, c.lines);
  const auto fixed = kFixedWeights.find(path);
  for (Node::Child& c : node.children) {
    c.weight = std::max<int>(1, static_cast<int>((2 * kWeightScale * c.lines + top) / (2 * top)));
    if (fixed != kFixedWeights.end()) {
      const auto w = fixed->second.find(c.coord);
      c.weight = w == fixed->second.end() ? kFixedOthers : w->second;
    }
  }
  std::sort(node.children.begin(), node.children.end(), [](const Node::Child& a, const Node::Child& b) {
    if (a.weight != b.weight) return a.weight < b.weight;
    if (a.lines != b.lines) return a.lines < b.lines;
    return a.coord > b.coord;
  });
  for (Node::Child& c : node.children) Arrange(*c.node, path + c.coord);
}

class Writer {
 public:
  explicit Writer(BookStats& stats) : stats_(stats) {}

  void Walk(const Node& node, std::size_t depth) {
    for (const Node::Child& c : node.children) {
      if (length_ > depth) {
        if (depth == 0) {
          text_ += '.';
          ++stats_.rootTokens;
        } else {
          text_ += '-' + std::to_string(length_ - depth);
          ++stats_.backTokens;
        }
      }
      text_ += c.coord + static_cast<char>('0' + c.weight);
      ++stats_.moveTokens;
      length_ = depth + 1;
      stats_.maxDepth = std::max(stats_.maxDepth, length_);
      if (!c.eco.empty()) {
        text_ += c.eco + '.';
        ++stats_.markers;
        codes_.insert(c.eco);
      }
      Walk(*c.node, depth + 1);
    }
  }

  std::string Text() {
    stats_.distinctCodes = codes_.size();
    stats_.characters = text_.size();
    return text_;
  }

 private:
  BookStats& stats_;
  std::string text_;
  std::size_t length_ = 0;
  std::set<std::string> codes_;
};

bool IsCode(const std::string& eco) {
  return eco.size() == 3 && eco[0] >= 'A' && eco[0] <= 'Z' && std::isdigit(static_cast<unsigned char>(eco[1])) &&
         std::isdigit(static_cast<unsigned char>(eco[2]));
}

}  // namespace

std::string BuildBookText(const std::vector<zaz::book::OpeningLine>& lines, BookStats& stats) {
  ZAZ z;
  z.output = [](const std::string&) {};
  stats.lines = lines.size();

  struct ReadLineResult {
    std::vector<std::string> coords;
    bool whole = false;
    const zaz::book::OpeningLine* line = nullptr;
  };
  std::vector<ReadLineResult> read;
  std::map<std::string, std::size_t> firstMoves;
  for (const zaz::book::OpeningLine& line : lines) {
    std::string problem;
    auto coords = ReadLine(z, line, problem);
    if (!problem.empty()) stats.problems.push_back(problem);
    if (!IsCode(line.eco)) stats.problems.push_back(line.source + ": no ECO code");
    if (!coords.empty()) ++firstMoves[coords.front()];
    read.push_back(ReadLineResult{std::move(coords), problem.empty(), &line});
  }

  std::vector<std::pair<std::string, std::size_t>> ranked(firstMoves.begin(), firstMoves.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::set<std::string> root;
  for (std::size_t i = 0; i < std::min(kRootMoves, ranked.size()); ++i) root.insert(ranked[i].first);

  Node tree;
  for (const ReadLineResult& r : read) {
    if (r.coords.empty() || root.count(r.coords.front()) == 0) {
      ++stats.linesLeftOut;
      continue;
    }
    ++stats.linesUsed;
    if (!r.whole) ++stats.linesCut;
    Node* node = &tree;
    Node::Child* last = nullptr;
    for (const std::string& coord : r.coords) {
      last = &node->Find(coord);
      ++last->lines;
      node = last->node.get();
    }
    if (r.whole && last->eco.empty() && IsCode(r.line->eco)) last->eco = r.line->eco;
  }
  Arrange(tree, "");
  Writer writer(stats);
  writer.Walk(tree, 0);
  return writer.Text();
}

std::vector<std::string> SplitIntoPieces(const std::string& text, std::size_t pieceSize) {
  // A token starts at a move's first letter, "-", a root "." or a code's
  // capital; a marker's own "." and every digit continue the token before.
  std::vector<std::size_t> starts;
  for (std::size_t p = 0; p < text.size();) {
    starts.push_back(p);
    const char c = text[p];
    if (c >= 'a' && c <= 'h') {
      p += 5;
    } else if (c == '-') {
      ++p;
      while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) ++p;
    } else if (c == '.') {
      ++p;
    } else {
      p += 4;
    }
  }
  starts.push_back(text.size());

  std::vector<std::string> pieces;
  std::size_t begin = 0;
  for (std::size_t i = 1; i < starts.size(); ++i) {
    if (starts[i] - begin > pieceSize) {
      pieces.push_back(text.substr(begin, starts[i - 1] - begin));
      begin = starts[i - 1];
    }
  }
  if (begin < text.size()) pieces.push_back(text.substr(begin));
  return pieces;
}

std::string RenderBookSource(const std::vector<std::string>& pieces) {
  std::ostringstream s;
  s << "// Generated by tools/opening_book_builder from tools/openings; do not edit.\n"
       "#include \"engines/gorvel/chessopenings/zq_openings.h\"\n"
       "\n"
       "namespace gorvel {\n"
       "\n"
       "const char* const zq_openings::bookPieces[] = {\n";
  constexpr std::size_t kPerRow = 100;
  for (const std::string& piece : pieces) {
    for (std::size_t i = 0; i < piece.size(); i += kPerRow) s << "    \"" << piece.substr(i, kPerRow) << "\"\n";
    s << "    ,\n";
  }
  s << "};\n"
       "const std::size_t zq_openings::bookPieceCount = "
    << pieces.size()
    << ";\n"
       "\n"
       "}  // namespace gorvel\n";
  return s.str();
}

}  // namespace gorvel::book
