#include "ConfigFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool isLineSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimLineSpace(std::string_view text) {
  while (!text.empty() && isLineSpace(text.back())) text.remove_suffix(1);
  while (!text.empty() && isLineSpace(text.front())) text.remove_prefix(1);
  return text;
}

// Turns the lines of a file into entries of `content`, keeping the current
// section. The rules of the format are all in read(); the rest only makes
// storing the entries fast.
template <typename Content>
class LineReader {
 public:
  LineReader(Content& content, Arena& arena)
      : content_(content), arena_(arena) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // One line, without its line end.
  void read(std::string_view line) {
    if (line.empty() || line[0] == '#' || line[0] == ';') return;
    if (line[0] == '[') {
      // The name ends at the first "]", or with the line when there is none.
      const std::size_t close = line.find(']');
      const std::size_t length =
          close == std::string_view::npos ? std::string_view::npos : close - 1;
      flush();
      section_.assign(trimLineSpace(line.substr(1, length)));
      return;
    }
    // An entry splits at its first "="; without one, the whole line is both
    // the name and the value.
    const std::size_t posEqual = line.find('=');
    std::string_view name = line;
    std::string_view value = line;
    if (posEqual != std::string_view::npos) {
      name = line.substr(0, posEqual);
      value = line.substr(posEqual + 1);
    }
    store(trimLineSpace(name), trimLineSpace(value));
  }

  // Stores the entries held back; the last of two equal keys wins.
  //
  // The entries of a section are held back and stored sorted by name, each
  // next to the one before: in a large map that turns most insertions from a
  // search of the whole map into a check of two neighbours.
  void flush() {
    // All held keys share the section, so only the names need comparing;
    // ties keep the file's order, so the later line is stored last and wins.
    const std::size_t prefix = section_.size() + 1;
    auto nameOf = [this, prefix](std::size_t i) {
      const std::string_view key = pending_[i].key;
      return std::string_view(key.data() + prefix, key.size() - prefix);
    };
    order_.resize(pending_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(),
              [&nameOf](std::size_t a, std::size_t b) {
                const std::string_view nameA = nameOf(a);
                const std::string_view nameB = nameOf(b);
                // Most names differ in their first byte: compare it inline.
                if (!nameA.empty() && !nameB.empty() && nameA[0] != nameB[0]) {
                  return static_cast<unsigned char>(nameA[0]) <
                         static_cast<unsigned char>(nameB[0]);
                }
                const int byName = nameA.compare(nameB);
                return byName < 0 || (byName == 0 && a < b);
              });
    auto hint = content_.end();
    for (std::size_t i : order_) {
      Entry& entry = pending_[i];
      hint = content_.insert_or_assign(hint, std::move(entry.key),
                                       Chameleon(std::move(entry.value)));
      ++hint;
    }
    pending_.clear();
  }

 private:
  struct Entry {
    ArenaText key;
    std::string value;
  };

  // Bounds the memory held back for a very long section.
  static constexpr std::size_t kMaxPending = 512;

  void store(std::string_view name, std::string_view value) {
    pending_.push_back(
        Entry{keepKey(arena_, section_, name), std::string(value)});
    if (pending_.size() == kMaxPending) flush();
  }

  Content& content_;
  Arena& arena_;
  std::string section_;
  std::vector<Entry> pending_;
  std::vector<std::size_t> order_;
};

// Hands every line of `in` to `reader`, without its line end. A carriage
// return right before a line feed is part of the line end.
//
// The file is read in blocks: the first one small and on the stack, so that
// a small file costs no more than it holds; then, for a file that proves
// larger, blocks on the heap, large enough that reading costs little and
// small enough that the file never sits in memory whole.
template <typename Reader>
void readLines(std::istream& in, Reader& reader) {
  constexpr std::size_t kFirstBlockSize = std::size_t{1} << 14;
  constexpr std::size_t kBlockSize = std::size_t{1} << 18;
  std::array<char, kFirstBlockSize> first;
  std::vector<char> later;
  char* block = first.data();
  std::size_t blockSize = first.size();
  // The start of a line that runs on into the next block.
  std::string pending;
  for (;;) {
    // A read error ends the file like its end: what was read stays.
    in.read(block, static_cast<std::streamsize>(blockSize));
    const auto got = static_cast<std::size_t>(in.gcount());
    std::string_view rest(block, got);
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos;
         end = rest.find('\n')) {
      std::string_view line = rest.substr(0, end);
      if (!pending.empty()) {
        pending.append(line);
        line = pending;
      }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      reader.read(line);
      pending.clear();
      rest.remove_prefix(end + 1);
    }
    pending.append(rest);
    // A read stops short only at the end of the file or at an error.
    if (got < blockSize) break;
    if (later.empty()) {
      later.resize(kBlockSize);
      block = later.data();
      blockSize = later.size();
    }
  }
  // The last line needs no line feed.
  if (!pending.empty()) reader.read(pending);
}

// The key section + "/" + entry, seen in its pieces so that a lookup can
// compare it with the stored keys without building it.
struct KeyParts {
  std::string_view section;
  std::string_view entry;
};

// Compares `key` with the pieces laid end to end, byte by byte like
// std::string; negative, zero or positive like memcmp.
int compareKey(std::string_view key, const KeyParts& parts) {
  const std::string_view pieces[] = {parts.section, "/", parts.entry};
  for (std::string_view piece : pieces) {
    const std::string_view head = key.substr(0, piece.size());
    const int order = head.compare(piece.substr(0, head.size()));
    if (order != 0) return order;
    if (head.size() < piece.size()) return -1;
    key.remove_prefix(head.size());
  }
  return key.empty() ? 0 : 1;
}

bool operator<(std::string_view key, const KeyParts& parts) {
  return compareKey(key, parts) < 0;
}

bool operator<(const KeyParts& parts, std::string_view key) {
  return compareKey(key, parts) > 0;
}

// The arena's first block: room for the entries of a typical settings file
// at once, so that a small file takes one block.
constexpr std::size_t kFirstArenaBlockSize = std::size_t{1} << 14;

}  // namespace

ConfigFile::ConfigFile(const std::string& configFile)
    : arena_(std::make_shared<Arena>(kFirstArenaBlockSize)),
      content_(allocatorOf(*arena_)) {
  // Binary mode, so that every platform sees the same bytes; the reader
  // itself takes a carriage return before a line feed as part of the line end.
  std::ifstream in;
  // Unbuffered: the reader's own blocks go straight from the file.
  in.rdbuf()->pubsetbuf(nullptr, 0);
  in.open(configFile, std::ios::binary);
  if (!in.is_open()) return;
  LineReader reader(content_, *arena_);
  readLines(in, reader);
  reader.flush();
}

// The entries move; the arena they live in stays shared with `other`, whose
// emptied map keeps allocating from it.
ConfigFile::ConfigFile(ConfigFile&& other) noexcept
    : arena_(other.arena_), content_(std::move(other.content_)) {
  other.content_.clear();
}

const Chameleon& ConfigFile::Value(const std::string& section,
                                   const std::string& entry) const {
  const auto it = content_.find(KeyParts{section, entry});
  if (it == content_.end()) throw "does not exist";
  return it->second;
}

const Chameleon& ConfigFile::Value(const std::string& section,
                                   const std::string& entry, double value) {
  return valueOrInsert(section, entry, Chameleon(value));
}

const Chameleon& ConfigFile::Value(const std::string& section,
                                   const std::string& entry,
                                   const std::string& value) {
  return valueOrInsert(section, entry, Chameleon(value));
}

// Behaves as a strict lookup whose "does not exist" is caught and answered
// by storing the default, but finds the place only once.
const Chameleon& ConfigFile::valueOrInsert(const std::string& section,
                                           const std::string& entry,
                                           Chameleon&& fallback) {
  const KeyParts parts{section, entry};
  const auto it = content_.lower_bound(parts);
  if (it != content_.end() && compareKey(it->first, parts) == 0) {
    return it->second;
  }
  return content_
      .emplace_hint(it, keepKey(*arena_, section, entry), std::move(fallback))
      ->second;
}

std::string trim(const std::string& source, const char* delims) {
  std::string result = source;
  const std::size_t last = result.find_last_not_of(delims);
  if (last == std::string::npos) return {};
  result.erase(last + 1);
  result.erase(0, result.find_first_not_of(delims));
  return result;
}
