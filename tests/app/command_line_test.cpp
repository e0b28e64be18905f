// The program's arguments.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// The list holds no program name: entry 0 is already an argument, so a caller with main's argv has
// to skip its first entry.
CommandLine Read(std::vector<const char*> args) { return ReadCommandLine(static_cast<int>(args.size()), args.data()); }

TEST(CommandLine, NewGameAndAPgnFileAndWhatIsIgnored) {
  EXPECT_FALSE(Read({}).newGame);
  // With a count of zero the array may be null, so it must not be read.
  EXPECT_EQ(ReadCommandLine(0, nullptr).pgnFile, "");
  EXPECT_TRUE(Read({"--new"}).newGame);
  const CommandLine both = Read({"--new", "games/one.pgn"});
  EXPECT_TRUE(both.newGame);
  EXPECT_EQ(both.pgnFile, "games/one.pgn");
  // After "--" a name that starts with '-' is a file.
  EXPECT_EQ(Read({"--", "-odd.pgn"}).pgnFile, "-odd.pgn");
  // An unknown option doesn't end the reading: the first plain name after it is still the file,
  // and a second one joins the unknown in argument order.
  const CommandLine odd = Read({"--fullscreen", "a.pgn", "b.pgn"});
  EXPECT_EQ(odd.pgnFile, "a.pgn");
  EXPECT_EQ(odd.unknown, (std::vector<std::string>{"--fullscreen", "b.pgn"}));
  EXPECT_FALSE(Read({"--new"}).verbose);
  EXPECT_TRUE(Read({"--verbose", "a.pgn"}).verbose);
  EXPECT_FALSE(Read({"--", "--verbose"}).verbose) << "a file of that name";
  const CommandLine review = Read({"--review", "game.pgn"});
  EXPECT_TRUE(review.review);
  EXPECT_EQ(review.pgnFile, "game.pgn");
  EXPECT_FALSE(Read({"game.pgn"}).review);
  EXPECT_EQ(Read({"--", "--review"}).pgnFile, "--review");
  EXPECT_TRUE(Read({"--two-players"}).twoPlayers);
  EXPECT_FALSE(Read({"--new"}).twoPlayers);
  // The position is the single argument after the option, spaces included; split at its spaces, it
  // would be six.
  EXPECT_EQ(Read({"--fen", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"}).fen, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  // As the last argument, the option has no next entry to take, so it is itself reported as
  // unknown.
  EXPECT_EQ(Read({"--fen"}).unknown, (std::vector<std::string>{"--fen"})) << "without its position";
}

}  // namespace
