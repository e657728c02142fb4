#include "ConfigFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "scratchFile.h"

#if defined(__unix__)
#include <sys/stat.h>
#endif

namespace {

std::string dataFile(const std::string& name) { return TEST_DATA_DIR + name; }

// Runs a strict lookup and returns the text it throws, or "" when it finds
// the entry.
std::string thrownBy(const ConfigFile& config, const std::string& section,
                     const std::string& entry) {
  try {
    config.Value(section, entry);
  } catch (const char* message) {
    return message;
  }
  return "";
}

// One lookup in one fixture file. A null `value` means the entry must be
// missing.
struct Lookup {
  const char* file;
  const char* section;
  const char* entry;
  const char* value;
};

class ConfigFileLookupTest : public testing::TestWithParam<Lookup> {};

TEST_P(ConfigFileLookupTest, FindsWhatTheFileSays) {
  const Lookup& p = GetParam();
  const ConfigFile config(dataFile(p.file));
  if (p.value == nullptr) {
    EXPECT_EQ(thrownBy(config, p.section, p.entry), "does not exist");
  } else {
    EXPECT_EQ(std::string(config.Value(p.section, p.entry)), p.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ConfigFileLookupTest,
    testing::Values(
        // Comments, empty lines, entries before the first header.
        Lookup{"basic.ini", "", "before", "top"},
        Lookup{"basic.ini", "server", "host", "example"},
        Lookup{"basic.ini", "server", "port", "8080"},
        Lookup{"basic.ini", "", "# a comment", nullptr},
        Lookup{"basic.ini", "server", ";port", nullptr},
        Lookup{"basic.ini", " server ", "host", nullptr},
        // Headers: trimmed, without "]", empty or blank.
        Lookup{"headers.ini", "spaced name", "key", "a"},
        Lookup{"headers.ini", "unclosed section", "key", "b"},
        Lookup{"headers.ini", "", "key", "c"},
        Lookup{"headers.ini", "", "other", "d"},
        // A header is only a header: it stores no entry of its own.
        Lookup{"headers.ini", "spaced name", "[  spaced name  ] trailing text",
               nullptr},
        Lookup{"headers.ini", "unclosed section", "[unclosed section", nullptr},
        Lookup{"headers.ini", "", "[]", nullptr},
        // Entries: first "=", empty value or name, blank-only lines, leading
        // blanks before "#" or "[", tabs, no inline comments.
        Lookup{"entries.ini", "s", "url", "http://x/?a=b=c"},
        Lookup{"entries.ini", "s", "empty", ""},
        Lookup{"entries.ini", "s", "", ""},
        Lookup{"entries.ini", "s", "plain line without equals",
               "plain line without equals"},
        Lookup{"entries.ini", "s", "# not a comment", "# not a comment"},
        Lookup{"entries.ini", "s", "[not a header]", "[not a header]"},
        Lookup{"entries.ini", "not a header", "key", nullptr},
        Lookup{"entries.ini", "s", "key", "value with\ttab inside"},
        Lookup{"entries.ini", "s", "semi", "a;b#c"},
        Lookup{"entries.ini", "s", "cr", "value"},
        // Keys: case-sensitive, last duplicate wins, "/" not escaped.
        Lookup{"keys.ini", "s", "key", "second"},
        Lookup{"keys.ini", "", "key", "second in the empty section"},
        Lookup{"keys.ini", "s", "Key", "upper"},
        Lookup{"keys.ini", "S", "key", nullptr},
        Lookup{"keys.ini", "x/y", "z", "from section x"},
        Lookup{"keys.ini", "x", "y/z", "from section x"},
        Lookup{"keys.ini", "a much longer section name", "k", "v"},
        // Sections that come back: their keys are one, whichever header
        // brought them, and the last line wins.
        Lookup{"sections.ini", "a", "k", "5"},
        Lookup{"sections.ini", "a", "m", "4"},
        Lookup{"sections.ini", "b", "k", "2"},
        Lookup{"sections.ini", "a/b", "c", "7"},
        Lookup{"sections.ini", "a", "b/c", "7"},
        Lookup{"sections.ini", "", "a/b/c", nullptr},
        // Line ends: CRLF reads like LF; a last line without line feed.
        Lookup{"crlf.ini", "s", "key", "value"},
        Lookup{"crlf.ini", "t", "other", "two words"},
        Lookup{"crlf.ini", "t", "last", "end"},
        Lookup{"crlf.ini", "s", "", nullptr},
        Lookup{"lf.ini", "t", "last", "end"},
        // A byte-order mark belongs to the first line.
        Lookup{"bom_header.ini", "", "\xef\xbb\xbf[s]", "\xef\xbb\xbf[s]"},
        Lookup{"bom_header.ini", "", "key", "value"},
        Lookup{"bom_header.ini", "s", "key", nullptr},
        Lookup{"bom_entry.ini", "", "\xef\xbb\xbfname", "value"},
        Lookup{"bom_entry.ini", "", "name", nullptr},
        // Nothing to read.
        Lookup{"empty.ini", "", "", nullptr},
        Lookup{"no-such-file.ini", "", "", nullptr}));

TEST(ConfigFileTest, AnEmptyPathOrADirectoryGivesNoEntries) {
  for (const char* path : {"", TEST_DATA_DIR}) {
    const ConfigFile config(path);
    EXPECT_EQ(thrownBy(config, "", ""), "does not exist") << '"' << path << '"';
  }
}

// Reading reports nothing, but loaded() tells a file that was read, even an
// empty one, from one that could not be.
TEST(ConfigFileTest, LoadedTellsWhetherTheFileWasRead) {
  const std::pair<std::string, bool> cases[] = {
      {dataFile("basic.ini"), true},
      {dataFile("empty.ini"), true},
      {dataFile("no-such-file.ini"), false},
      {TEST_DATA_DIR, false},
      {"", false},
  };
  for (const auto& [path, loaded] : cases) {
    EXPECT_EQ(ConfigFile(path).loaded(), loaded) << '"' << path << '"';
  }
  ConfigFile original(dataFile("basic.ini"));
  const ConfigFile moved(std::move(original));
  EXPECT_TRUE(moved.loaded());
  EXPECT_FALSE(original.loaded());  // NOLINT(bugprone-use-after-move)
}

#if defined(__unix__)
// A device that never ends stops the reader at its bound instead of filling
// memory; what was read before stays, and the file counts as not read.
TEST(ConfigFileTest, ADeviceThatNeverEndsIsReadUpToTheBound) {
  const ConfigFile config("/dev/zero");
  EXPECT_FALSE(config.loaded());
  EXPECT_EQ(thrownBy(config, "", ""), "does not exist");
  EXPECT_TRUE(ConfigFile("/dev/null").loaded());
}

// A pipe that ends is read whole, however it is cut into writes.
TEST(ConfigFileTest, APipeIsReadToItsEnd) {
  const std::string path = TEST_SCRATCH_DIR "pipe";
  std::remove(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::string text;
  int sections = 0;
  for (; text.size() < (std::size_t{4} << 20); ++sections) {
    text += "[section " + std::to_string(sections) +
            "]\nkey = " + std::to_string(sections) + "\n";
  }
  std::thread writer([&path, &text] {
    std::ofstream(path, std::ios::binary) << text << "last = line";
  });
  const ConfigFile config(path);
  writer.join();
  std::remove(path.c_str());
  EXPECT_TRUE(config.loaded());
  EXPECT_EQ(std::string(config.Value("section 0", "key")), "0");
  const std::string last = std::to_string(sections - 1);
  EXPECT_EQ(std::string(config.Value("section " + last, "key")), last);
  EXPECT_EQ(std::string(config.Value("section " + last, "last")), "line");
}
#endif

TEST(ConfigFileTest, StrictLookupThrowsAConstCharPointer) {
  const ConfigFile config(dataFile("basic.ini"));
  EXPECT_THROW(config.Value("server", "missing"), const char*);
}

TEST(ConfigFileTest, ADefaultIsStoredAndRemembered) {
  ConfigFile config(dataFile("basic.ini"));
  EXPECT_EQ(std::string(config.Value("server", "user", "guest")), "guest");
  EXPECT_EQ(std::string(config.Value("server", "user")), "guest");
  EXPECT_EQ(std::string(config.Value("server", "user", "other")), "guest");
  const Chameleon& pi = config.Value("math", "pi", 3.14159265);
  EXPECT_EQ(std::string(pi), "3.14159");
  EXPECT_EQ(double(config.Value("math", "pi")), 3.14159);
  EXPECT_EQ(&config.Value("math", "pi", 1.0), &pi) << "one stored value";
  EXPECT_EQ(std::string(config.Value("", "", "blank")), "blank");
  EXPECT_EQ(std::string(config.Value("", "")), "blank");
}

TEST(ConfigFileTest, ADefaultForAPresentKeyIsNotStored) {
  ConfigFile config(dataFile("basic.ini"));
  EXPECT_EQ(double(config.Value("server", "port", 1.0)), 8080.0);
  EXPECT_EQ(std::string(config.Value("server", "port", "x")), "8080");
  EXPECT_EQ(std::string(config.Value("server", "port")), "8080");
}

TEST(ConfigFileTest, ReferencesStayValidAsDefaultsArrive) {
  ConfigFile config(dataFile("basic.ini"));
  const Chameleon& host = config.Value("server", "host");
  for (int i = 0; i < 1000; ++i) config.Value("new", std::to_string(i), i);
  EXPECT_EQ(std::string(host), "example");
  EXPECT_EQ(double(config.Value("new", "999")), 999.0);
}

// Many entries, out of order, each key repeated about twenty times in a
// section and again when the section comes back: whatever order the reader
// stores them in, the last line wins.
TEST(ConfigFileTest, TheLastOfManyDuplicatesWins) {
  constexpr int kKeys = 70;
  std::string text;
  for (int pass = 0; pass < 3; ++pass) {
    text += "[big]\n";
    for (int i = 0; i < 1500; ++i) {
      text += "k" + std::to_string((i * 7919) % kKeys) + " = " +
              std::to_string(pass) + "-" + std::to_string(i) + "\n";
    }
    text += "[other]\nk1 = other" + std::to_string(pass) + "\n";
  }
  const ConfigFile config(ScratchFile("duplicates.ini", text).path());
  for (int k = 0; k < kKeys; ++k) {
    int last = 0;
    for (int i = 0; i < 1500; ++i) {
      if ((i * 7919) % kKeys == k) last = i;
    }
    EXPECT_EQ(std::string(config.Value("big", "k" + std::to_string(k))),
              "2-" + std::to_string(last));
  }
  EXPECT_EQ(std::string(config.Value("other", "k1")), "other2");
}

// A section's names are sorted by their first eight bytes before anything
// else: names that share those bytes, that end within them, or that hold a
// zero byte there must still be told apart, and the last of equal names
// must still win.
TEST(ConfigFileTest, NamesAlikeInTheirFirstBytesStayApart) {
  using namespace std::string_literals;
  const std::string text =
      "[s]\nabcdefgh1 = 1\nabcdefgh = 2\nabcdefgh\0 = 3\nabcdefgh12 = 4\n"
      "abc = 5\nabc\0 = 6\nabcdefgh1 = 7\n = 8\n\0 = 9\n"s;
  const ConfigFile config(ScratchFile("alike.ini", text).path());
  const std::pair<std::string, const char*> cases[] = {
      {"abcdefgh1", "7"},  {"abcdefgh", "2"}, {"abcdefgh\0"s, "3"},
      {"abcdefgh12", "4"}, {"abc", "5"},      {"abc\0"s, "6"},
      {"", "8"},           {"\0"s, "9"},
  };
  for (const auto& [name, value] : cases) {
    EXPECT_EQ(std::string(config.Value("s", name)), value)
        << '"' << name << '"';
  }
}

// The reader takes the file in blocks. Every 4 KiB boundary, and so every
// boundary of a power-of-two block up to 1 MiB, splits a line: in turn a
// CRLF line end between its two bytes (a blank line that must stay no
// entry), a header and an entry. One entry is longer than any block.
TEST(ConfigFileTest, LinesRunAcrossBlockBoundaries) {
  constexpr std::size_t kStep = 4096;
  std::string text;
  std::vector<std::string> sections = {""};
  std::vector<std::array<std::string, 3>> entries;
  auto padTo = [&text](std::size_t offset) {
    const std::size_t gap = offset - text.size();
    text += gap == 1 ? "\n" : ";" + std::string(gap - 2, '-') + "\n";
  };
  for (std::size_t m = 1; m <= 256; ++m) {
    const std::string n = std::to_string(m);
    const std::size_t boundary = m * kStep;
    if (m % 3 == 0) {
      padTo(boundary - 1);
      text += "\r\n";
    } else if (m % 3 == 1) {
      padTo(boundary - 3);
      text += "[s" + n + "]\r\n";
      sections.push_back("s" + n);
    } else {
      padTo(boundary - 3);
      text += "e" + n + " = v" + n + "\r\n";
      entries.push_back({sections.back(), "e" + n, "v" + n});
    }
  }
  const std::string longValue(3 * (std::size_t{1} << 19), 'x');
  text += "long = " + longValue + "\r\nlast = end";
  entries.push_back({sections.back(), "long", longValue});
  entries.push_back({sections.back(), "last", "end"});

  const ConfigFile config(ScratchFile("blocks.ini", text).path());
  for (const auto& [section, entry, value] : entries) {
    EXPECT_EQ(std::string(config.Value(section, entry)), value)
        << section << "/" << entry;
  }
  for (const std::string& section : sections) {
    EXPECT_EQ(thrownBy(config, section, ""), "does not exist") << section;
  }
}

TEST(ConfigFileTest, MovesWithItsEntries) {
  ConfigFile original(dataFile("basic.ini"));
  const Chameleon& host = original.Value("server", "host");
  original.Value("added", "later", "default");
  const ConfigFile moved(std::move(original));
  EXPECT_EQ(&moved.Value("server", "host"), &host);
  EXPECT_EQ(std::string(moved.Value("added", "later")), "default");
}

TEST(ConfigFileTest, AMovedFromObjectIsEmptyAndUsable) {
  auto original = std::make_unique<ConfigFile>(dataFile("basic.ini"));
  ConfigFile moved(std::move(*original));
  EXPECT_EQ(thrownBy(*original, "server", "host"), "does not exist");
  EXPECT_EQ(std::string(original->Value("server", "host", "left")), "left");
  EXPECT_EQ(std::string(original->Value("server", "host")), "left");
  const Chameleon& kept = original->Value("s", "k", 2.5);
  EXPECT_EQ(std::string(moved.Value("server", "host")), "example");
  EXPECT_EQ(thrownBy(moved, "s", "k"), "does not exist");
  // Whichever object goes first, the other's entries stay readable.
  { const ConfigFile gone(std::move(moved)); }
  EXPECT_EQ(std::string(kept), "2.5");
}

TEST(ConfigFileTest, LookupsMatchWholeKeysOnly) {
  ConfigFile config(dataFile("keys.ini"));
  const char* const nearMisses[][2] = {
      {"x", "y"},  {"x/", "y/z"}, {"x/y/", "z"}, {"x/y", "z "}, {"", "x/y/z"},
      {"x/y", ""}, {"x/y/z", ""}, {"s", "ke"},   {"s", "keyy"}};
  for (const auto& miss : nearMisses) {
    EXPECT_EQ(thrownBy(config, miss[0], miss[1]), "does not exist")
        << miss[0] << " / " << miss[1];
  }
  EXPECT_EQ(std::string(config.Value("", "x/y/z", "d")), "d");
  EXPECT_EQ(std::string(config.Value("x", "y/z")), "from section x");
}

TEST(TrimTest, RemovesDelimitersAtBothEndsOnly) {
  const char* const cases[][3] = {
      {"  a b  ", " \t\r\n", "a b"},
      {"\t\r\n a\tb \n", " \t\r\n", "a\tb"},
      {" \t\r\n ", " \t\r\n", ""},
      {"", " \t\r\n", ""},
      {"xxaxbxx", "x", "axb"},
      {"  keep  ", "", "  keep  "},
      {"abc", "cab", ""},
      {"a", " ", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c[0], c[1]), c[2]) << '"' << c[0] << '"';
  }
  EXPECT_EQ(trim("  default delimiters\t"), "default delimiters");
}

}  // namespace
