#ifndef THREE_CITIES_BENCH_LAYOUTFLOOR_H_
#define THREE_CITIES_BENCH_LAYOUTFLOOR_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The least that parts of ConfigFile's read cost.
//
// The least that storing a file's entries costs in ConfigFile's layout: the
// same map, keys, values and memory as ConfigFile's, built from names and
// values already in memory, so that nothing is read, split or trimmed. What
// a read of the file costs beyond this is the reading itself.
//
// Two orders of storing are offered. In the file's order, each section's
// entries are stored sorted by name, next to one another, after one search
// of the map for the section, as a reader that sees the file once must. In
// key order, every entry goes at the map's end with no search at all, which
// only a reader that held the whole file before storing could do: the least
// the map itself costs.
class LayoutFloor {
 public:
  enum class Order { kFile, kKey };
  using Keys = std::vector<std::pair<std::string, std::string>>;

  // Reads the entries of `path`, a file that make_ini.py wrote, and lays
  // their text out in memory in the order they will be stored.
  LayoutFloor(const std::string& path, Order order);

  // Builds the map of every entry, looks each of `keys` up, taking a copy of
  // its value, and destroys the map; returns how many keys it found.
  std::size_t store(const Keys& keys) const;

 private:
  struct Entry {
    std::size_t section;
    std::size_t name;
    std::size_t nameSize;
    std::size_t value;
    std::size_t valueSize;
  };

  Order order_;
  std::vector<std::string> sections_;
  std::string text_;
  std::vector<Entry> entries_;
};

// Reads `path` to its end as ConfigFile does, through the same calls and
// into blocks of the same sizes, and keeps nothing: the least that reading
// the file costs. Returns how many bytes it read.
std::size_t readBytesAlone(const std::string& path);

#endif  // THREE_CITIES_BENCH_LAYOUTFLOOR_H_
