#include "ConfigFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "platform.h"
#include "platformArena.h"
#include "storedKey.h"

namespace {

using three_cities::platform::Arena;

using three_cities::config::Entries;
using three_cities::config::KeyOrder;
using three_cities::config::KeyParts;
using three_cities::config::SectionNames;

std::string_view trimmed(std::string_view text, std::string_view delims) {
  const std::size_t first = text.find_first_not_of(delims);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(delims) + 1 - first);
}

// What trimming removes from both ends of a name or a value: " \t\r\n",
// tested inline, since the reader trims two pieces of every line and a
// search of the set per character costs more than the rest of the line.
bool isLineSpace(char c) {
  // Every one of them is at most ' ', which most bytes are not.
  return c <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

std::string_view trimmedLineSpace(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isLineSpace(text[first])) ++first;
  while (last > first && isLineSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Turns the lines of a file into entries of the map. line() holds every rule
// of the format; the rest of the class only reads the file and stores the
// entries fast, and says what each of its tricks must keep.
class Reader {
 public:
  Reader(Entries& content, SectionNames& sections, Arena& arena)
      : content_(content), sections_(sections), arena_(arena) {
    // Room for a typical section at once, rather than growing into it.
    pending_.reserve(kTypicalSection);
    order_.reserve(kTypicalSection);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Reads `file`, opened from `path`, to its end, or to its first read
  // error, or past kMostFromOtherFiles bytes when it is no regular file;
  // what was read before stays. Returns whether the end was reached.
  bool readFile(three_cities::platform::InputFile& file,
                const std::string& path);

  // The most that is read from a pipe, a device or any other file that is
  // not a regular file, since such a file may never end.
  static constexpr std::uintmax_t kMostFromOtherFiles = std::uintmax_t{1} << 26;

 private:
  void lines(std::string_view block, std::string& pending);

  // One line of the file: its text up to the line feed, without the line
  // feed; `endsWithLineFeed` is false only for a last line that has none.
  void line(std::string_view text, bool endsWithLineFeed) {
    // A carriage return directly before the line feed belongs to the line
    // end, so CR LF files read like LF files.
    if (endsWithLineFeed && !text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    // Classified as read, not trimmed: empty lines and comments say nothing.
    if (text.empty() || text[0] == '#' || text[0] == ';') return;
    if (text[0] == '[') {
      // The name ends at the first "]", or with the line when there is none;
      // text after the "]" is ignored. A blank name is the empty section.
      const std::size_t close = text.find(']');
      const std::size_t length =
          close == std::string_view::npos ? std::string_view::npos : close - 1;
      changeSection(trimmedLineSpace(text.substr(1, length)));
      return;
    }
    // An entry splits at its first "="; without one, the whole line is both
    // the name and the value. Both are trimmed.
    const std::size_t posEqual = text.find('=');
    std::string_view name = text;
    std::string_view value = text;
    if (posEqual != std::string_view::npos) {
      name = text.substr(0, posEqual);
      value = text.substr(posEqual + 1);
    }
    // Stored under section + "/" + name; of two lines with the same key, the
    // later one's value is kept.
    store(trimmedLineSpace(name), trimmedLineSpace(value));
  }

  // A section's name is numbered when its first new key is stored, so a
  // file that repeats sections numbers only those that bring new keys, and
  // a header that repeats the section before it keeps its number.
  void changeSection(std::string_view name) {
    flush();
    if (name == section_.name) return;
    storedSection_.assign(name);
    section_ = KeyParts{storedSection_, {}, KeyParts::kNoSection};
  }

  std::size_t sectionNumber() {
    if (section_.section == KeyParts::kNoSection) {
      section_.section = sections_.add(section_.name);
    }
    return section_.section;
  }

  // The entries of a section are held back and stored sorted by name, each
  // next to the one before: in a large map that turns most insertions from a
  // search of the whole map into a check of two neighbours. They wait as
  // views of the text read, which is why every block of the file and every
  // line that runs across blocks is flushed before its memory is reused. A
  // key goes into the arena only when it is new, so a file that repeats a
  // key holds it once.
  void store(std::string_view name, std::string_view value) {
    pending_.push_back(Entry{name, value});
    if (pending_.size() == kMaxPending) flush();
  }

  std::string_view nameOf(std::size_t i) const { return pending_[i].name; }

  // The first eight bytes of `name` as a number that orders like the bytes
  // themselves, zeros standing in for bytes past its end. The bytes are
  // copied out first, so that the number is put together from eight fixed
  // places, which compilers turn into one load.
  static std::uint64_t prefixOf(std::string_view name) {
    unsigned char bytes[8] = {};
    if (name.size() >= 8) {
      std::memcpy(bytes, name.data(), 8);
    } else {
      std::memcpy(bytes, name.data(), name.size());
    }
    return std::accumulate(std::begin(bytes), std::end(bytes), std::uint64_t{0},
                           [](std::uint64_t prefix, unsigned char byte) {
                             return (prefix << 8) | byte;
                           });
  }

  void flush() {
    order_.resize(pending_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
      order_[i] = Order{prefixOf(nameOf(i)), i};
    }
    // Most names differ in their first eight bytes, which compare as one
    // number; equal names keep the file's order, so the last of them is the
    // later line, whose value wins.
    std::sort(order_.begin(), order_.end(),
              [this](const Order& a, const Order& b) {
                if (a.prefix != b.prefix) return a.prefix < b.prefix;
                const int byName = nameOf(a.index).compare(nameOf(b.index));
                return byName < 0 || (byName == 0 && a.index < b.index);
              });
    // The map's first key after the one stored last; the next name, being
    // greater, belongs there unless that key is smaller still. Once that key
    // lies past the section, every name left belongs there.
    const KeyOrder order = content_.key_comp();
    auto next = content_.end();
    bool placed = false;
    bool pastSection = false;
    auto isPastSection = [&] {
      return next == content_.end() || !order.inSection(next->first, section_);
    };
    for (std::size_t k = 0; k < order_.size(); ++k) {
      const std::size_t i = order_[k].index;
      if (k + 1 < order_.size() && nameOf(order_[k + 1].index) == nameOf(i)) {
        continue;
      }
      KeyParts key = section_;
      key.entry = nameOf(i);
      // The order of the map's key at `next` and this one: a key that is
      // smaller still sends the search through the map.
      auto orderAtNext = [&] {
        return pastSection ? 1 : order.compare(next->first, key);
      };
      int atNext = placed ? orderAtNext() : -1;
      if (atNext < 0) {
        next = content_.lower_bound(key);
        placed = true;
        pastSection = isPastSection();
        atNext = orderAtNext();
      }
      // The value's string becomes the node's own, not a copy of it.
      std::string value(pending_[i].value);
      if (atNext == 0) {
        next->second = Chameleon(std::move(value));
        ++next;
        pastSection = isPastSection();
      } else {
        next = std::next(content_.emplace_hint(
            next, std::piecewise_construct,
            std::forward_as_tuple(arena_, sectionNumber(), key.entry),
            std::forward_as_tuple(std::move(value))));
      }
    }
    pending_.clear();
  }

  struct Entry {
    std::string_view name;
    std::string_view value;
  };

  // Bounds the memory held back for a very long section.
  static constexpr std::size_t kMaxPending = 512;
  static constexpr std::size_t kTypicalSection = 64;

  Entries& content_;
  SectionNames& sections_;
  Arena& arena_;
  // The current section: its name, and its number once it has one.
  std::string storedSection_;
  KeyParts section_;
  std::vector<Entry> pending_;
  struct Order {
    std::uint64_t prefix;
    std::size_t index;
  };
  std::vector<Order> order_;
};

// Hands the reader each line that ends in `block`; `pending` holds the start
// of a line that began in an earlier block, and keeps what is left of this
// one when it returns. The entries waiting to be stored are views of `block`
// and `pending`, so they are stored before either changes.
void Reader::lines(std::string_view block, std::string& pending) {
  for (std::size_t end = block.find('\n'); end != std::string_view::npos;
       end = block.find('\n')) {
    const std::string_view text = block.substr(0, end);
    if (pending.empty()) {
      line(text, true);
    } else {
      pending.append(text);
      line(pending, true);
      flush();
      pending.clear();
    }
    block.remove_prefix(end + 1);
  }
  flush();
  pending.append(block);
}

// The file is read in blocks straight into the reader's own memory: the
// first one small and on the stack, so that a small file costs no more than
// it holds; then, for a file that proves larger, blocks on the heap, large
// enough that reading costs little and small enough that the file never sits
// in memory whole. Each read goes straight into a block, since the file has
// no buffer of its own, and a file that fills the first block gets the larger
// ones. Lines are cut out of the blocks as views; only a line that runs on
// into the next read is copied.
//
// A regular file ends; a pipe or a device may not (/dev/zero is one endless
// line), so once more than kMostFromOtherFiles bytes have come, the reader
// asks what `path` is and stops unless it is a regular file, dropping the
// unfinished line. A small file is never asked about.
bool Reader::readFile(three_cities::platform::InputFile& file,
                      const std::string& path) {
  constexpr std::size_t kFirstBlockSize = std::size_t{1} << 14;
  constexpr std::size_t kBlockSize = std::size_t{1} << 18;
  constexpr std::uintmax_t kUnbounded = UINTMAX_MAX;
  std::array<char, kFirstBlockSize> first;
  std::vector<char> later;
  char* block = first.data();
  std::size_t blockSize = first.size();
  std::string pending;
  std::uintmax_t left = kMostFromOtherFiles + 1;
  for (;;) {
    const std::size_t want =
        left < blockSize ? static_cast<std::size_t>(left) : blockSize;
    const std::size_t got = file.read(block, want);
    // Only the end of the file, or an error, gives nothing.
    if (got == 0) break;
    lines(std::string_view(block, got), pending);
    if (left != kUnbounded) left -= got;
    if (left == 0) {
      std::error_code error;
      if (!std::filesystem::is_regular_file(path, error)) {
        flush();
        return false;
      }
      left = kUnbounded;
    }
    if (got == blockSize && later.empty()) {
      later.resize(kBlockSize);
      block = later.data();
      blockSize = later.size();
    }
  }
  if (!pending.empty()) line(pending, false);
  flush();
  return !file.failed();
}

}  // namespace

// The arena comes first, so that the section names and the map, which take
// their memory from it, are destroyed before it; the map's keys refer to the
// section names, which come before it for the same reason.
struct ConfigFile::Content {
  Content()
      : sections(arena),
        entries(KeyOrder(sections),
                three_cities::platform::allocatorOf(arena)) {}

  Arena arena;
  SectionNames sections;
  Entries entries;
  bool loaded = false;
};

ConfigFile::ConfigFile(const std::string& configFile)
    : content_(std::make_unique<Content>()) {
  // Read as bytes on every platform; the reader itself takes a carriage
  // return before a line feed as part of the line end.
  three_cities::platform::InputFile file(configFile);
  if (!file.isOpen()) return;
  content_->loaded =
      Reader(content_->entries, content_->sections, content_->arena)
          .readFile(file, configFile);
}

ConfigFile::ConfigFile(ConfigFile&& other) noexcept = default;

ConfigFile::~ConfigFile() = default;

bool ConfigFile::loaded() const { return content_ && content_->loaded; }

const Chameleon& ConfigFile::Value(const std::string& section,
                                   const std::string& entry) const {
  if (content_) {
    const Entries& entries = content_->entries;
    const auto it = entries.find(KeyParts{section, entry});
    if (it != entries.end()) return it->second;
  }
  throw "does not exist";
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
  if (!content_) content_ = std::make_unique<Content>();
  Entries& entries = content_->entries;
  const KeyParts parts{section, entry};
  const auto it = entries.lower_bound(parts);
  if (it != entries.end() &&
      entries.key_comp().compare(it->first, parts) == 0) {
    return it->second;
  }
  return entries
      .emplace_hint(
          it, std::piecewise_construct,
          std::forward_as_tuple(content_->arena,
                                content_->sections.add(section), entry),
          std::forward_as_tuple(std::move(fallback)))
      ->second;
}

std::string trim(const std::string& source, const char* delims) {
  return std::string(trimmed(source, delims));
}
