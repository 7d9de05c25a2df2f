/*
 * Checks how command line words become host options, against fixed values and exact error texts.
 * Cases that should parse mostly go through one helper, while wrong command lines call the parser
 * directly and read its error. Plugin options come in as a table that both the parser and the help
 * text take. The rule for the default data folder is checked apart from parsing.
 */
#include "desktop/host_options.h"

#include <gtest/gtest.h>

using host::HostOptions;
using host::parseHostOptions;

namespace {

// gtest's ASSERT macros cannot be used in a function that returns a value, so a failed parse is
// recorded with EXPECT and the caller goes on with default options instead of reading an empty
// optional.
HostOptions parsed(const std::vector<std::string>& args,
                   const std::vector<host::OptionSpec>& plugins = {}) {
  host::ParsedOptions result = parseHostOptions(args, "/res", plugins);
  EXPECT_TRUE(result.options.has_value()) << result.error;
  return result.options.value_or(HostOptions{});
}

}  // namespace

TEST(HostOptions, DefaultsWithoutArguments) {
  HostOptions o = parsed({});
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.frames.has_value());
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_EQ(o.dataDir, "");
  EXPECT_EQ(o.resourcesDir, "/res");
  EXPECT_FALSE(o.printStore || o.help || o.version);
}

TEST(HostOptions, EveryOptionInBothForms) {
  HostOptions o = parsed({"--headless", "--frames", "600", "--seed=1", "--data-dir", "d",
                          "--input=script.txt", "--scene", "empty", "--resources", "r",
                          "--print-store", "--help", "--version"});
  EXPECT_TRUE(o.headless);
  // An empty optional never equals a plain number, so this also checks that the value was set.
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 1u);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.inputFile, "script.txt");
  EXPECT_EQ(o.scene, "empty");
  EXPECT_EQ(o.resourcesDir, "r");
  EXPECT_TRUE(o.printStore && o.help && o.version);
  // Limits of the numbers.
  EXPECT_EQ(parsed({"--frames", "0"}).frames, 0);
  EXPECT_EQ(parsed({"--seed", "4294967295"}).seed, 4294967295u);
  // The last use of an option wins.
  EXPECT_EQ(parsed({"--frames", "5", "--frames", "7"}).frames, 7);
}

TEST(HostOptions, WrongCommandLinesAreExplained) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A missing value and an empty one differ: "--frames" alone gets "needs N", while an empty
  // string counts as a value and fails the number check. The zero width space keeps its word from
  // starting with dashes, so it is reported as an argument; the word with the tab does start with
  // them and is an unknown option.
  const Case cases[] = {
      {{"--frames"}, "--frames needs N"},
      {{"--frames", "-1"}, "--frames needs a whole number >= 0, not \"-1\""},
      {{"--frames", "12x"}, "--frames needs a whole number >= 0, not \"12x\""},
      {{"--frames", ""}, "--frames needs a whole number >= 0, not \"\""},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not \"4294967296\""},
      {{"--seed=-3"}, "--seed needs a whole number from 0 to 4294967295, not \"-3\""},
      {{"--data-dir", ""}, "--data-dir must not be empty"},
      {{"--headless=yes"}, "--headless does not take \"=value\""},
      {{"--fast"}, "unknown option \"--fast\""},
      {{"level1"}, "unexpected argument \"level1\""},
      {{"\xE2\x80\x8B--headless"}, "unexpected argument \"\\u{200B}--headless\""},
      {{"--frames\t"}, "unknown option \"--frames\\x09\""},
  };
  for (const Case& c : cases) {
    host::ParsedOptions result = parseHostOptions(c.args, "/res");
    EXPECT_FALSE(result.options.has_value()) << c.args[0];
    EXPECT_EQ(result.error, c.error);
  }
}

TEST(HostOptions, PluginOptionsAreKeptByNameAndListedInHelp) {
  // The number is how many words the option takes: with 2, both "300" and "out" belong to
  // --screenshot-every.
  const std::vector<host::OptionSpec> plugins = {
      {"--screenshot-every", 2, "N DIR", "save a picture every N frames into DIR"},
      {"--tall", 0, "", "a 320 x 568 design"}};
  HostOptions o = parsed({"--tall", "--screenshot-every", "300", "out"}, plugins);
  EXPECT_EQ(o.extra["--tall"], std::vector<std::string>{});
  EXPECT_EQ(o.extra["--screenshot-every"], (std::vector<std::string>{"300", "out"}));
  EXPECT_EQ(o.extra.count("--scale"), 0u);
  EXPECT_EQ(parseHostOptions({"--screenshot-every", "300"}, "/res", plugins).error,
            "--screenshot-every needs N DIR");

  std::string usage = host::hostUsage(plugins);
  for (const char* name : {"--headless", "--frames N", "--seed N", "--data-dir DIR", "--input FILE",
                           "--print-store", "--help", "--version", "--scene NAME",
                           "--resources DIR", "--screenshot-every N DIR", "--tall"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
}

// An absolute first path wins, otherwise .local/share is added to the second. With "x" and
// "relative" neither is absolute, and the result is empty.
TEST(HostOptions, DataFolderFollowsXdgOnlyWhenAbsolute) {
  EXPECT_EQ(host::defaultDataDir("/xdg", "/home/p"), "/xdg/lumigrid");
  EXPECT_EQ(host::defaultDataDir("relative/xdg", "/home/p"), "/home/p/.local/share/lumigrid");
  EXPECT_EQ(host::defaultDataDir("", "/home/p"), "/home/p/.local/share/lumigrid");
  EXPECT_EQ(host::defaultDataDir(nullptr, "/home/p"), "/home/p/.local/share/lumigrid");
  EXPECT_EQ(host::defaultDataDir(nullptr, nullptr), "");
  EXPECT_EQ(host::defaultDataDir("x", "relative"), "");
}
