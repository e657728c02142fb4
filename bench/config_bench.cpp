// Reads of whole configuration files by ConfigFile and by the readers people
// use instead, each timed the same way: construction, eight lookups of
// entries spread over the file, destruction. Prints one table of times,
// speed ratios to ConfigFile and, for the large files, peak memory. The
// floors of layoutFloor.h, which time parts of ConfigFile's read alone,
// share the table.
//
// Then, with no Google Benchmark needed, so that every standard library
// can be measured alike, the two number conversions of Chameleon.
//
// Usage: config_bench DATA_DIR [RUNS [FILE...]]
//   FILE is small, 1mb, 64mb, repeated or numbers; all five when none is
//   named. DATA_DIR holds small.ini, 1mb.ini, 64mb.ini and repeated.ini as
//   make_ini.py writes them. The small
//   file is read many times in a loop in this process; a large file is read
//   once per fresh process (this program again, with
//   --once), which also reports how far that read raised resident memory.
//   The readers take turns run by run, and every figure is the median of
//   RUNS runs (default 11; 5 for the 64 MB file).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Chameleon.h"
#include "ConfigFile.h"
#include "iniEntries.h"
#include "layoutFloor.h"
#include "sampleNumbers.h"

#ifdef HAVE_INIH
#include <ini.h>
#endif
#ifdef HAVE_BOOST
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#endif

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Reads the file at `path`, looks up every key, taking a copy of its value as
// a caller would, and destroys what it built; returns how many keys it found.
using Reader = std::function<std::size_t(const std::string&, const Keys&)>;

std::size_t readConfigFile(const std::string& path, const Keys& keys) {
  const ConfigFile config(path);
  std::size_t found = 0;
  for (const auto& [section, entry] : keys) {
    found += !std::string(config.Value(section, entry)).empty();
  }
  return found;
}

using StringMap = std::map<std::string, std::string>;

std::size_t lookUp(const StringMap& content, const Keys& keys) {
  std::size_t found = 0;
  for (const auto& [section, entry] : keys) {
    const auto it = content.find(section + "/" + entry);
    found += it != content.end() && !std::string(it->second).empty();
  }
  return found;
}

// A plain reader for reference: getline, trim by copies, insert by key.
std::size_t readGetlineMap(const std::string& path, const Keys& keys) {
  StringMap content;
  std::ifstream in(path);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      section = trim(line.substr(1, line.find(']') - 1));
      continue;
    }
    const std::size_t eq = line.find('=');
    content[section + "/" + trim(line.substr(0, eq))] =
        trim(line.substr(eq + 1));
  }
  return lookUp(content, keys);
}

#ifdef HAVE_INIH
int storeInMap(void* user, const char* section, const char* name,
               const char* value) {
  auto& content = *static_cast<StringMap*>(user);
  content[std::string(section) + "/" + name] = value;
  return 1;
}

std::size_t readInihMap(const std::string& path, const Keys& keys) {
  StringMap content;
  ini_parse(path.c_str(), storeInMap, &content);
  return lookUp(content, keys);
}
#endif

#ifdef HAVE_BOOST
std::size_t readBoostPropertyTree(const std::string& path, const Keys& keys) {
  boost::property_tree::ptree tree;
  boost::property_tree::read_ini(path, tree);
  std::size_t found = 0;
  for (const auto& [section, entry] : keys) {
    found += !tree.get<std::string>(section + "." + entry).empty();
  }
  return found;
}
#endif

const std::vector<std::pair<std::string, Reader>>& readers() {
  static const std::vector<std::pair<std::string, Reader>> all = {
      {"ConfigFile", readConfigFile},
#ifdef HAVE_INIH
      {"inih + std::map", readInihMap},
#endif
      {"getline + std::map", readGetlineMap},
#ifdef HAVE_BOOST
      {"Boost.PropertyTree", readBoostPropertyTree},
#endif
  };
  return all;
}

// A floor of a read: what a part of it costs at least. Given a file, it
// prepares what it needs outside the time measured, and returns the reader
// that is timed.
using Floor = std::function<Reader(const std::string& path)>;

Floor storing(LayoutFloor::Order order) {
  return [order](const std::string& path) -> Reader {
    auto floor = std::make_shared<const LayoutFloor>(path, order);
    return [floor](const std::string&, const Keys& keys) {
      return floor->store(keys);
    };
  };
}

std::size_t readAlone(const std::string& path, const Keys& keys) {
  return readBytesAlone(path) > 0 ? keys.size() : 0;
}

const std::vector<std::pair<std::string, Floor>>& floors() {
  static const std::vector<std::pair<std::string, Floor>> all = {
      {"the file's reading alone",
       [](const std::string&) -> Reader { return readAlone; }},
      {"the map alone, in the file's order",
       storing(LayoutFloor::Order::kFile)},
      {"the map alone, in key order", storing(LayoutFloor::Order::kKey)},
  };
  return all;
}

// Eight entries spread evenly over the file.
Keys keysOf(const std::string& path) {
  const Keys all = entriesOf(path);
  Keys keys;
  for (std::size_t i = 0; i < 8 && !all.empty(); ++i) {
    keys.push_back(all[(2 * i + 1) * all.size() / 16]);
  }
  return keys;
}

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One read by `reader`, checked; returns its time in seconds.
double timedRead(const Reader& reader, const std::string& path,
                 const Keys& keys, int times) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t found = 0;
  for (int i = 0; i < times; ++i) found += reader(path, keys);
  const auto stop = std::chrono::steady_clock::now();
  if (found != keys.size() * static_cast<std::size_t>(times)) {
    std::fprintf(stderr, "a reader missed a key in %s\n", path.c_str());
    std::exit(1);
  }
  return seconds(stop - start) / times;
}

// A field of /proc/self/status in KiB, such as "VmRSS:" or "VmHWM:".
long statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size(), field) == 0) {
      return std::stol(line.substr(field.size()));
    }
  }
  return -1;
}

// One read by `reader`, then "SECONDS PEAK_KIB" on standard output. The
// peak counts from the memory in use just before: a floor's text, laid out
// before, may have raised the process's peak above it, so the peak is reset
// where the system allows it.
int printOnce(const Reader& reader, const std::string& path, const Keys& keys) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = statusKiB("VmRSS:");
  const double time = timedRead(reader, path, keys, 1);
  std::printf("%.6f %ld\n", time, statusKiB("VmHWM:") - before);
  return 0;
}

// The --once mode: one read by the reader or floor so named.
int once(int argc, char** argv) {
  const std::string name = argv[2];
  const std::string path = argv[3];
  Keys keys;
  for (int i = 4; i + 1 < argc; i += 2) keys.emplace_back(argv[i], argv[i + 1]);
  for (const auto& [readerName, reader] : readers()) {
    if (readerName == name) return printOnce(reader, path, keys);
  }
  for (const auto& [floorName, prepare] : floors()) {
    if (floorName == name) return printOnce(prepare(path), path, keys);
  }
  return 1;
}

struct Sample {
  double seconds;
  double peakMiB;
};

// One read in a fresh process of this program.
Sample readInFreshProcess(const std::string& name, const std::string& path,
                          const Keys& keys) {
  std::vector<std::string> args = {"config_bench", "--once", name, path};
  for (const auto& [section, entry] : keys) {
    args.push_back(section);
    args.push_back(entry);
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int channel[2];
  if (pipe(channel) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(channel[1]);
  char answer[64] = {};
  const ssize_t got = ::read(channel[0], answer, sizeof answer - 1);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Sample sample{0, 0};
  long kib = 0;
  if (got <= 0 || status != 0 ||
      std::sscanf(answer, "%lf %ld", &sample.seconds, &kib) != 2) {
    std::fprintf(stderr, "%s failed on %s\n", name.c_str(), path.c_str());
    std::exit(1);
  }
  sample.peakMiB = static_cast<double>(kib) / 1024;
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

long fileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<long>(in.tellg());
}

// Boost.PropertyTree refuses a file that repeats a key.
bool takesRepeatedKeys(const std::string& reader) {
  return reader != "Boost.PropertyTree";
}

// Each reader's figures against ConfigFile's, from one run of measure().
struct Ratios {
  double time;  // the reader's time / ConfigFile's
  double peak;  // ConfigFile's peak memory / the reader's (0 in process)
};
using RatiosByReader = std::map<std::string, Ratios>;

RatiosByReader measure(const std::string& label, const std::string& path,
                       int runs, bool inProcess, bool repeatedKeys = false) {
  const Keys keys = keysOf(path);
  std::vector<std::pair<std::string, Reader>> all;
  for (const auto& reader : readers()) {
    if (!repeatedKeys || takesRepeatedKeys(reader.first)) all.push_back(reader);
  }
  // A file of distinct keys is also measured by the floors; in this process,
  // each prepares once, before any run.
  for (const auto& [name, prepare] : floors()) {
    if (repeatedKeys) break;
    all.emplace_back(name, inProcess ? prepare(path) : Reader());
  }
  std::vector<std::vector<double>> times(all.size());
  std::vector<std::vector<double>> peaks(all.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t r = 0; r < all.size(); ++r) {
      if (inProcess) {
        times[r].push_back(timedRead(all[r].second, path, keys, 2000));
      } else {
        const Sample sample = readInFreshProcess(all[r].first, path, keys);
        times[r].push_back(sample.seconds);
        peaks[r].push_back(sample.peakMiB);
      }
    }
  }
  const double megabytes = static_cast<double>(fileSize(path)) / 1e6;
  const double ownTime = median(times[0]);
  const double ownPeak = inProcess ? 0 : median(peaks[0]);
  RatiosByReader ratios;
  for (std::size_t r = 0; r < all.size(); ++r) {
    const double time = median(times[r]);
    ratios[all[r].first] = {time / ownTime,
                            inProcess ? 0 : ownPeak / median(peaks[r])};
    std::printf("| %s | %s | %.4g | %.0f | %.2fx |", label.c_str(),
                all[r].first.c_str(), time * (inProcess ? 1e6 : 1e3),
                megabytes / time, time / ownTime);
    const double peak = inProcess ? 0 : median(peaks[r]);
    if (inProcess) {
      std::printf(" | |\n");
    } else if (peak < 0.5 || ownPeak < 0.5) {
      // A ratio of peaks that print as 0 would say nothing true.
      std::printf(" %.0f | |\n", peak);
    } else {
      std::printf(" %.0f | %.2fx |\n", peak, ownPeak / peak);
    }
  }
  return ratios;
}

// One goal of the reader: a ratio from the table above, with the least it
// should be (or, for memory, the most).
struct Goal {
  const char* what;
  const RatiosByReader* ratios;
  const char* reader;
  bool memory;
  double target;
};

// The Debian package that a peer's row is built with.
const char* packageOf(const std::string& reader) {
  return reader == "Boost.PropertyTree" ? "libboost-dev" : "libinih-dev";
}

void reportGoals(const std::vector<Goal>& goals) {
  std::printf("\n| goal | this run | target | |\n|---|---:|---:|---|\n");
  for (const Goal& goal : goals) {
    const auto found = goal.ratios->find(goal.reader);
    if (found == goal.ratios->end()) {
      std::printf(
          "| %s | not measured: %s is not built; install %s and run make "
          "bench again | | |\n",
          goal.what, goal.reader, packageOf(goal.reader));
      continue;
    }
    const double value = goal.memory ? found->second.peak : found->second.time;
    const bool met = goal.memory ? value <= goal.target : value >= goal.target;
    std::printf("| %s | %.2fx | %s%.2gx | %s |\n", goal.what, value,
                goal.memory ? "at most " : "", goal.target,
                met ? "meets" : "SHORT");
  }
}

std::string cpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.compare(0, 10, "model name") == 0) {
      return line.substr(line.find(':') + 2);
    }
  }
  return "unknown processor";
}

const char* libraryName() {
#if defined(_LIBCPP_VERSION)
  return "libc++";
#elif defined(__GLIBCXX__)
  return "libstdc++";
#else
  return "another standard library";
#endif
}

// Nanoseconds per call of `convert` on each item, over many rounds; the
// median of `runs`. The results are summed so that none is optimized away.
template <typename Item, typename Convert>
double nanosecondsPer(const std::vector<Item>& items, Convert convert,
                      int runs) {
  constexpr int kRounds = 250;
  std::vector<double> times;
  double sink = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
      for (const Item& item : items) sink += convert(item);
    }
    times.push_back(seconds(std::chrono::steady_clock::now() - start) * 1e9 /
                    (kRounds * static_cast<double>(items.size())));
  }
  if (sink == 0.123) std::puts("");
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void measureNumbers(int runs) {
  const std::vector<double> numbers = sampleNumbers();
  std::vector<Chameleon> texts(numbers.begin(), numbers.end());
  const double toText = nanosecondsPer(
      numbers,
      [](double d) {
        return static_cast<double>(
            static_cast<std::string>(Chameleon(d)).size());
      },
      runs);
  const double toNumber = nanosecondsPer(
      texts, [](const Chameleon& c) { return static_cast<double>(c); }, runs);
  std::printf(
      "\n| conversion | time |\n|---|---:|\n"
      "| number to text (Chameleon(double), with its string) | %.0f ns |\n"
      "| text to number (double(Chameleon)) | %.0f ns |\n",
      toText, toNumber);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--once") return once(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: config_bench DATA_DIR [RUNS [FILE...]]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
  const std::vector<std::string> files(argv + std::min(argc, 3), argv + argc);
  auto wanted = [&files](const std::string& file) {
    return files.empty() ||
           std::find(files.begin(), files.end(), file) != files.end();
  };
  std::printf("%s, %ld cores; %s, %s; median of %d runs (5 for 64 MB)\n\n",
              cpuModel().c_str(), sysconf(_SC_NPROCESSORS_ONLN), __VERSION__,
              libraryName(), runs);
  std::printf(
      "| file | reader | time per read (small: us, else ms) | MB/s | "
      "time / ConfigFile's | peak MiB | ConfigFile's peak / this |\n"
      "|---|---|---:|---:|---:|---:|---:|\n");
  RatiosByReader small;
  RatiosByReader large;
  std::vector<Goal> goals;
  if (wanted("small")) {
    small = measure("small (in process)", dir + "/small.ini", runs, true);
    goals.push_back({"small file, speed against inih + std::map", &small,
                     "inih + std::map", false, 3});
  }
  if (wanted("1mb")) measure("1 MB", dir + "/1mb.ini", runs, false);
  if (wanted("64mb")) {
    large = measure("64 MB", dir + "/64mb.ini", std::min(runs, 5), false);
    goals.push_back({"64 MB, speed against inih + std::map", &large,
                     "inih + std::map", false, 3});
    goals.push_back({"64 MB, speed against Boost.PropertyTree", &large,
                     "Boost.PropertyTree", false, 4});
    goals.push_back({"64 MB, peak memory against inih + std::map", &large,
                     "inih + std::map", true, 0.6});
  }
  if (wanted("repeated")) {
    measure("16 MB, one key repeated", dir + "/repeated.ini", runs, false,
            true);
  }
  if (wanted("numbers")) measureNumbers(runs);
  if (!goals.empty()) reportGoals(goals);
  return 0;
}
