#ifndef THREE_CITIES_BENCH_INIENTRIES_H_
#define THREE_CITIES_BENCH_INIENTRIES_H_

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ConfigFile.h"

// Calls visit(section, name, value) for every entry of a file that
// make_ini.py wrote, in the file's order, each text trimmed as ConfigFile
// trims it. Such files have only ";" comments and "=" in every entry.
template <typename Visit>
void forEachEntry(const std::string& path, Visit visit) {
  std::ifstream in(path);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = trim(line.substr(1, line.find(']') - 1));
      continue;
    }
    const std::size_t equals = line.find('=');
    visit(section, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
  }
}

// Every entry of such a file as (section, entry name), in the file's order.
inline std::vector<std::pair<std::string, std::string>> entriesOf(
    const std::string& path) {
  std::vector<std::pair<std::string, std::string>> entries;
  forEachEntry(path, [&entries](const std::string& section,
                                const std::string& name, const std::string&) {
    entries.emplace_back(section, name);
  });
  return entries;
}

#endif  // THREE_CITIES_BENCH_INIENTRIES_H_
