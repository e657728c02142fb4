#ifndef THREE_CITIES_BENCH_INIENTRIES_H_
#define THREE_CITIES_BENCH_INIENTRIES_H_

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ConfigFile.h"

// Every entry of a file that make_ini.py wrote, as (section, entry name), in
// the file's order. Such files have only ";" comments and "=" in every entry.
inline std::vector<std::pair<std::string, std::string>> entriesOf(
    const std::string& path) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::ifstream in(path);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else {
      entries.emplace_back(section, trim(line.substr(0, line.find('='))));
    }
  }
  return entries;
}

#endif  // THREE_CITIES_BENCH_INIENTRIES_H_
