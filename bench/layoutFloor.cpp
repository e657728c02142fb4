#include "layoutFloor.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <tuple>

#include "iniEntries.h"
#include "platform.h"
#include "platformArena.h"
#include "storedKey.h"

namespace {

using three_cities::config::Entries;
using three_cities::config::KeyOrder;
using three_cities::config::KeyParts;
using three_cities::config::SectionNames;

}  // namespace

// The entries are read into one text in the file's order, then laid out
// again in the order of storing. Only large blocks are freed on the way, which
// go back to the system, so that the map's memory is counted in full when it
// is built; smaller pieces freed here would be reused by it unseen.
LayoutFloor::LayoutFloor(const std::string& path, Order order)
    : order_(order), sections_(1) {
  std::string read;
  std::vector<Entry> inFile;
  forEachEntry(path, [&](const std::string& section, const std::string& name,
                         const std::string& value) {
    if (section != sections_.back()) sections_.push_back(section);
    inFile.push_back({sections_.size() - 1, read.size(), name.size(),
                      read.size() + name.size(), value.size()});
    read += name;
    read += value;
  });
  auto nameOf = [&read](const Entry& entry) {
    return std::string_view(read).substr(entry.name, entry.nameSize);
  };
  auto byKey = [&](const Entry& a, const Entry& b) {
    return KeyOrder::compareJoined(sections_[a.section], nameOf(a),
                                   sections_[b.section], nameOf(b)) < 0;
  };
  // Sections follow one another as in the file, each sorted by name.
  auto bySectionThenName = [&](const Entry& a, const Entry& b) {
    return a.section != b.section ? a.section < b.section
                                  : nameOf(a) < nameOf(b);
  };
  if (order == Order::kKey) {
    std::sort(inFile.begin(), inFile.end(), byKey);
  } else {
    std::sort(inFile.begin(), inFile.end(), bySectionThenName);
  }
  // The text lies in the order it is stored, so that going through it costs
  // next to nothing.
  text_.reserve(read.size());
  entries_.reserve(inFile.size());
  for (const Entry& entry : inFile) {
    entries_.push_back({entry.section, text_.size(), entry.nameSize,
                        text_.size() + entry.nameSize, entry.valueSize});
    text_.append(read, entry.name, entry.nameSize);
    text_.append(read, entry.value, entry.valueSize);
  }
}

std::size_t LayoutFloor::store(const Keys& keys) const {
  three_cities::platform::Arena arena;
  SectionNames sections(arena);
  Entries entries(KeyOrder(sections),
                  three_cities::platform::allocatorOf(arena));
  std::vector<std::size_t> numbers(sections_.size(), KeyParts::kNoSection);
  const std::string_view text = text_;
  auto next = entries.end();
  std::size_t last = KeyParts::kNoSection;
  for (const Entry& entry : entries_) {
    const std::string_view name = text.substr(entry.name, entry.nameSize);
    std::size_t& number = numbers[entry.section];
    if (number == KeyParts::kNoSection) {
      number = sections.add(sections_[entry.section]);
    }
    if (order_ == Order::kFile && entry.section != last) {
      next =
          entries.lower_bound(KeyParts{sections_[entry.section], name, number});
      last = entry.section;
    }
    next = std::next(entries.emplace_hint(
        next, std::piecewise_construct,
        std::forward_as_tuple(arena, number, name),
        std::forward_as_tuple(
            std::string(text.substr(entry.value, entry.valueSize)))));
  }
  std::size_t found = 0;
  for (const auto& [section, name] : keys) {
    const auto it = entries.find(KeyParts{section, name});
    found += it != entries.end() && !std::string(it->second).empty();
  }
  return found;
}

std::size_t readBytesAlone(const std::string& path) {
  std::array<char, std::size_t{1} << 14> first;
  std::vector<char> later;
  char* block = first.data();
  std::size_t blockSize = first.size();
  std::size_t total = 0;
  three_cities::platform::InputFile file(path);
  for (std::size_t got; (got = file.read(block, blockSize)) != 0;) {
    total += got;
    if (got == blockSize && later.empty()) {
      later.resize(std::size_t{1} << 18);
      block = later.data();
      blockSize = later.size();
    }
  }
  return total;
}
