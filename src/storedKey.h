#ifndef THREE_CITIES_SRC_STOREDKEY_H_
#define THREE_CITIES_SRC_STOREDKEY_H_

#include <cstddef>
#include <deque>
#include <map>
#include <string_view>
#include <utility>

#include "Chameleon.h"
#include "platformArena.h"

// The keys of a ConfigFile's map, kept small: a key "section/entry" holds
// its section as a number into a table of section names, each kept once,
// and its entry's name after it. A large file repeats each section name in
// every key of that section; here it is kept once, and the map's node holds
// a single pointer. Keys still order exactly as the joined text
// section + "/" + entry would, byte by byte, so "[x/y] z" and "[x] y/z" are
// one key, and lookups by section and entry find either.
namespace three_cities::config {

using platform::Arena;

// Writes `value` at `out`, 7 bits a byte from the lowest, each byte but the
// last with its high bit set; returns how many bytes it wrote.
inline std::size_t putNumber(char* out, std::size_t value) {
  std::size_t written = 0;
  while (value >= 0x80) {
    out[written++] = static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out[written++] = static_cast<char>(value);
  return written;
}

// Reads a number that putNumber wrote at `in`, and moves `in` past it.
inline std::size_t takeNumber(const char*& in) {
  auto byte = static_cast<unsigned char>(*in++);
  std::size_t value = byte & 0x7f;
  for (unsigned shift = 7; byte >= 0x80; shift += 7) {
    byte = static_cast<unsigned char>(*in++);
    value |= static_cast<std::size_t>(byte & 0x7f) << shift;
  }
  return value;
}

// The number of bytes that putNumber writes for `value`.
inline std::size_t numberSize(std::size_t value) {
  std::size_t size = 1;
  for (; value >= 0x80; value >>= 7) ++size;
  return size;
}

// Keeps `number`, then the length of `text`, then `text`.
inline platform::ArenaBytes keepNumbered(Arena& arena, std::size_t number,
                                         std::string_view text) {
  const std::size_t head = numberSize(number) + numberSize(text.size());
  return platform::keepBytes(arena, head + text.size(), [&](char* bytes) {
    bytes += putNumber(bytes, number);
    bytes += putNumber(bytes, text.size());
    text.copy(bytes, text.size());
  });
}

// The names of the sections that stored keys refer to, numbered from 0 in
// the order they were added. A name added twice gets two numbers; both
// compare as the same text.
class SectionNames {
 public:
  // `arena` must outlive this table.
  explicit SectionNames(Arena& arena)
      : arena_(&arena), names_(platform::allocatorOf(arena)) {}
  SectionNames(const SectionNames&) = delete;
  SectionNames& operator=(const SectionNames&) = delete;

  // Keeps `name` and returns its number.
  std::size_t add(std::string_view name) {
    names_.push_back(platform::keepText(*arena_, name));
    return names_.size() - 1;
  }

  // The name of number `section`, which add() returned.
  std::string_view operator[](std::size_t section) const {
    return names_[section];
  }

 private:
  Arena* arena_;
  std::deque<platform::ArenaText, platform::ArenaAllocator<platform::ArenaText>>
      names_;
};

// A key as the map holds it: its section's number and its entry's name,
// one after the other as numbers and bytes.
class StoredKey {
 public:
  StoredKey(Arena& arena, std::size_t section, std::string_view entry)
      : record_(keepNumbered(arena, section, entry)) {}

  // The section's number; `entry` is left where the entry's length begins,
  // for entryAt() to read when it is needed.
  std::size_t section(const char*& entry) const {
    entry = platform::bytesOf(record_);
    return takeNumber(entry);
  }

 private:
  platform::ArenaBytes record_;
};

// The entry of a stored key, from where StoredKey::section() left it.
inline std::string_view entryAt(const char* entry) {
  const std::size_t size = takeNumber(entry);
  return {entry, size};
}
inline std::string_view entryAt(std::string_view entry) { return entry; }

// A key given as its two names, as a lookup has it. `section`, when it is
// not kNoSection, is the number of a section name equal to `name`, which
// lets a stored key of that number compare by entry alone.
struct KeyParts {
  static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

  std::string_view name;
  std::string_view entry;
  std::size_t section = kNoSection;
};

// Orders stored keys among themselves and against KeyParts as their joined
// texts section + "/" + entry compare byte by byte. Holds the table that
// the stored keys' section numbers refer to, which must outlive it.
class KeyOrder {
 public:
  using is_transparent = void;

  explicit KeyOrder(const SectionNames& sections) : sections_(&sections) {}

  // Negative, zero or positive as `key` comes before, is or comes after
  // `parts`.
  int compare(const StoredKey& key, const KeyParts& parts) const {
    const char* entry = nullptr;
    const std::size_t section = key.section(entry);
    if (section == parts.section) {
      return compareText(entryAt(entry), parts.entry);
    }
    return compareJoined((*sections_)[section], entry, parts.name, parts.entry);
  }

  int compare(const StoredKey& a, const StoredKey& b) const {
    const char* entryA = nullptr;
    const char* entryB = nullptr;
    const std::size_t sectionA = a.section(entryA);
    const std::size_t sectionB = b.section(entryB);
    if (sectionA == sectionB) {
      return compareText(entryAt(entryA), entryAt(entryB));
    }
    return compareJoined((*sections_)[sectionA], entryA, (*sections_)[sectionB],
                         entryB);
  }

  // Whether the joined text of `key` starts with that of `parts.name`
  // followed by "/": whether the key lies among those of that section.
  bool inSection(const StoredKey& key, const KeyParts& parts) const {
    const char* entry = nullptr;
    const std::size_t section = key.section(entry);
    if (section == parts.section) return true;
    const std::string_view name = (*sections_)[section];
    const std::string_view prefix = parts.name;
    if (name.size() >= prefix.size()) {
      return name.substr(0, prefix.size()) == prefix &&
             (name.size() == prefix.size() || name[prefix.size()] == '/');
    }
    // The section "x/y" holds the key "y/z" of the section "x".
    if (prefix.substr(0, name.size()) != name || prefix[name.size()] != '/') {
      return false;
    }
    const std::string_view rest = prefix.substr(name.size() + 1);
    const std::string_view tail = entryAt(entry);
    return tail.size() > rest.size() && tail.substr(0, rest.size()) == rest &&
           tail[rest.size()] == '/';
  }

  bool operator()(const StoredKey& a, const StoredKey& b) const {
    return compare(a, b) < 0;
  }
  bool operator()(const StoredKey& key, const KeyParts& parts) const {
    return compare(key, parts) < 0;
  }
  bool operator()(const KeyParts& parts, const StoredKey& key) const {
    return compare(key, parts) > 0;
  }

  // Compares sectionA + "/" + entryA with sectionB + "/" + entryB; each
  // entry is read only when the sections leave the order to it.
  template <typename EntryA, typename EntryB>
  static int compareJoined(std::string_view sectionA, EntryA entryA,
                           std::string_view sectionB, EntryB entryB) {
    // Mostly the sections differ within the shorter one's length, and decide
    // alone; of equal sections, the entries decide.
    const std::size_t common =
        sectionA.size() < sectionB.size() ? sectionA.size() : sectionB.size();
    const int order =
        compareText(sectionA.substr(0, common), sectionB.substr(0, common));
    if (order != 0) return order;
    if (sectionA.size() == sectionB.size()) {
      return compareText(entryAt(entryA), entryAt(entryB));
    }
    // One section goes on where the other has its "/" and entry.
    if (sectionA.size() < sectionB.size()) {
      return compareShorter(entryAt(entryA), sectionB.substr(common),
                            entryAt(entryB));
    }
    return -compareShorter(entryAt(entryB), sectionA.substr(common),
                           entryAt(entryA));
  }

 private:
  // Compares as std::string_view does. Most names that differ do so in
  // their first byte, which decides here without a call of memcmp.
  static int compareText(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0]) {
      return compareByte(a[0], b[0]);
    }
    return a.compare(b);
  }

  // Two different bytes order as unsigned numbers, as std::string_view
  // compares them.
  static int compareByte(char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1
                                                                         : 1;
  }

  // Compares "/" + entry with rest + "/" + otherEntry, `rest` not empty;
  // -1, 0 or 1, so that the caller may negate it.
  static int compareShorter(std::string_view entry, std::string_view rest,
                            std::string_view otherEntry) {
    if (rest[0] != '/') return compareByte('/', rest[0]);
    rest.remove_prefix(1);
    const std::size_t common =
        entry.size() < rest.size() ? entry.size() : rest.size();
    const int order = entry.substr(0, common).compare(rest.substr(0, common));
    if (order != 0) return order < 0 ? -1 : 1;
    if (entry.size() <= rest.size()) return -1;
    // The entry goes on past `rest`, against the other's "/" and entry.
    entry.remove_prefix(common);
    if (entry[0] != '/') return compareByte(entry[0], '/');
    const int last = entry.substr(1).compare(otherEntry);
    return (last > 0) - (last < 0);
  }

  const SectionNames* sections_;
};

// A ConfigFile's entries by key. The order is transparent, so that a lookup
// compares the stored keys with the section and entry names directly.
using Entries =
    std::map<StoredKey, Chameleon, KeyOrder,
             platform::ArenaAllocator<std::pair<const StoredKey, Chameleon>>>;

}  // namespace three_cities::config

#endif  // THREE_CITIES_SRC_STOREDKEY_H_
