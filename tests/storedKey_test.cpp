#include "storedKey.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using three_cities::config::KeyOrder;
using three_cities::config::KeyParts;
using three_cities::config::SectionNames;
using three_cities::config::StoredKey;
using three_cities::platform::Arena;
using namespace std::string_literals;

int sign(int order) { return (order > 0) - (order < 0); }

struct Key {
  std::string section;
  std::string entry;
  std::string joined() const { return section + "/" + entry; }
};

// Keys whose joined texts meet the cases a stored key must order right: an
// empty section or entry, a key that is a prefix of another, sections with
// "/" in them that join to the same text as other splits, bytes on either
// side of "/" and above 0x7f, a zero byte, and an entry long enough that its
// length takes two bytes.
const std::vector<Key>& keys() {
  static const std::vector<Key> all = {
      {"", ""},
      {"", "a"},
      {"a", ""},
      {"a", "b"},
      {"a", "bc"},
      {"ab", "c"},
      {"a", "b/c"},
      {"a/b", "c"},
      {"a/b", ""},
      {"a", "b/"},
      {"a/b/c", "d"},
      {"a", "b/c/d"},
      {"a.", "z"},
      {"a0", "z"},
      {"a", "\xff"},
      {"a\xff", "b"},
      {"a", "\0b"s},
      {"a\0"s, "b"},
      {"section", "x"},
      {"section", "x\0"s},
      {"sect", "ion/x"},
      {"a", std::string(200, 'x')},
      {"a", std::string(200, 'x') + "y"},
      {std::string(130, 's'), "k"},
  };
  return all;
}

// Stores every key, after `skipped` other section names, so that section
// numbers of one, two and three bytes are all met.
class StoredKeyTest : public testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < GetParam(); ++i) sections_.add("filler");
    for (const Key& key : keys()) {
      numbers_.push_back(sections_.add(key.section));
      stored_.emplace_back(arena_, numbers_.back(), key.entry);
    }
  }

  Arena arena_;
  SectionNames sections_{arena_};
  std::vector<std::size_t> numbers_;
  std::vector<StoredKey> stored_;
};

TEST_P(StoredKeyTest, OrdersAsTheJoinedText) {
  const KeyOrder order(sections_);
  const std::vector<Key>& all = keys();
  for (std::size_t a = 0; a < all.size(); ++a) {
    for (std::size_t b = 0; b < all.size(); ++b) {
      const int expected = sign(all[a].joined().compare(all[b].joined()));
      SCOPED_TRACE(all[a].joined() + " against " + all[b].joined());
      EXPECT_EQ(sign(order.compare(stored_[a], stored_[b])), expected);
      const KeyParts parts{all[b].section, all[b].entry};
      EXPECT_EQ(sign(order.compare(stored_[a], parts)), expected);
      // The same with the section's number known, as the reader has it.
      const KeyParts numbered{all[b].section, all[b].entry, numbers_[b]};
      EXPECT_EQ(sign(order.compare(stored_[a], numbered)), expected);
      EXPECT_EQ(order(stored_[a], parts), expected < 0);
      EXPECT_EQ(order(parts, stored_[a]), expected > 0);
    }
  }
}

TEST_P(StoredKeyTest, KnowsTheKeysOfASection) {
  const KeyOrder order(sections_);
  for (std::size_t a = 0; a < keys().size(); ++a) {
    for (const Key& section : keys()) {
      const std::string prefix = section.section + "/";
      SCOPED_TRACE(keys()[a].joined() + " in " + section.section);
      EXPECT_EQ(order.inSection(stored_[a], KeyParts{section.section, {}}),
                keys()[a].joined().compare(0, prefix.size(), prefix) == 0);
    }
  }
}

TEST_P(StoredKeyTest, GivesBackItsNames) {
  for (std::size_t a = 0; a < keys().size(); ++a) {
    const char* entry = nullptr;
    const std::size_t section = stored_[a].section(entry);
    EXPECT_EQ(section, numbers_[a]);
    EXPECT_EQ(sections_[section], keys()[a].section);
    EXPECT_EQ(three_cities::config::entryAt(entry), keys()[a].entry);
  }
}

INSTANTIATE_TEST_SUITE_P(SectionNumbers, StoredKeyTest,
                         testing::Values(0, 120, 16370));

}  // namespace
