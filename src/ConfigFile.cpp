#include "ConfigFile.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The file is read in blocks of this size: large enough that reading costs
// little, small enough that the whole file never sits in memory.
constexpr std::size_t kBlockSize = std::size_t{1} << 18;

bool isLineSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimLineSpace(std::string_view text) {
  while (!text.empty() && isLineSpace(text.back())) text.remove_suffix(1);
  while (!text.empty() && isLineSpace(text.front())) text.remove_prefix(1);
  return text;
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

bool operator<(const ArenaString& key, const KeyParts& parts) {
  return compareKey(key, parts) < 0;
}

bool operator<(const KeyParts& parts, const ArenaString& key) {
  return compareKey(key, parts) > 0;
}

// Turns lines into entries of `content`, keeping the current section.
//
// Entries are not inserted one by one as they come: the entries of a
// section are gathered, sorted by key and then inserted in order, each next
// to the one before. That turns most insertions from a search of the whole
// map into a check of two neighbours. Entries with the same key keep their
// order from the file and go in one after the other, so the later line still
// wins.
template <typename Content>
class LineReader {
 public:
  explicit LineReader(Content& content) : content_(content) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  void read(std::string_view line) {
    if (line.empty() || line[0] == '#' || line[0] == ';') return;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      const std::size_t length =
          close == std::string_view::npos ? std::string_view::npos : close - 1;
      flush();
      section_.assign(trimLineSpace(line.substr(1, length)));
      return;
    }
    const std::size_t posEqual = line.find('=');
    std::string_view name = line;
    std::string_view value = line;
    if (posEqual != std::string_view::npos) {
      name = line.substr(0, posEqual);
      value = line.substr(posEqual + 1);
    }
    gather(trimLineSpace(name), trimLineSpace(value));
  }

  // Inserts the gathered entries.
  void flush() {
    // All gathered keys share the section, so only the names need comparing;
    // ties keep the file's order.
    const std::size_t prefix = section_.size() + 1;
    order_.resize(pending_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(
        order_.begin(), order_.end(),
        [this, prefix](std::size_t a, std::size_t b) {
          const int byName =
              std::string_view(pending_[a].key)
                  .substr(prefix)
                  .compare(std::string_view(pending_[b].key).substr(prefix));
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
    ArenaString key;
    std::string value;
  };

  // Bounds the memory held back for a very long section.
  static constexpr std::size_t kMaxPending = 512;

  void gather(std::string_view name, std::string_view value) {
    // The key is built in a reused buffer and then copied once, at its
    // exact length, into the map's own memory.
    key_.assign(section_);
    key_.push_back('/');
    key_.append(name);
    pending_.push_back(
        Entry{ArenaString(key_, content_.get_allocator()), std::string(value)});
    if (pending_.size() == kMaxPending) flush();
  }

  Content& content_;
  std::string section_;
  std::string key_;
  std::vector<Entry> pending_;
  std::vector<std::size_t> order_;
};

// Hands every line of `in` to `reader`, without its line end. A carriage
// return right before a line feed is part of the line end.
template <typename Reader>
void readLines(std::istream& in, Reader& reader) {
  std::vector<char> block(kBlockSize);
  // The start of a line that runs on into the next block.
  std::string pending;
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    std::string_view rest(block.data(), got);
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
    if (in.bad()) return;
  }
  // The last line needs no line feed.
  if (!pending.empty()) reader.read(pending);
}

}  // namespace

ConfigFile::ConfigFile(const std::string& configFile)
    : arena_(std::make_unique<Arena>()), content_(allocatorOf(*arena_)) {
  // Binary mode, so that every platform sees the same bytes; the reader
  // itself takes a carriage return before a line feed as part of the line end.
  std::ifstream in(configFile, std::ios::binary);
  if (!in.is_open()) return;
  LineReader reader(content_);
  readLines(in, reader);
  reader.flush();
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
  ArenaString key(content_.get_allocator());
  key.reserve(section.size() + 1 + entry.size());
  key.append(section).append("/").append(entry);
  return content_.emplace_hint(it, std::move(key), std::move(fallback))->second;
}

std::string trim(const std::string& source, const char* delims) {
  std::string result = source;
  const std::size_t last = result.find_last_not_of(delims);
  if (last == std::string::npos) return {};
  result.erase(last + 1);
  result.erase(0, result.find_first_not_of(delims));
  return result;
}
