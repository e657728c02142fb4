// Speed and memory of the configuration facility, side by side with other
// readers of the same files when their packages are installed.
//
// Usage: config_bench DATA_DIR [benchmark flags]; DATA_DIR holds 1mb.ini and
// 64mb.ini as written by make_ini.py.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Chameleon.h"
#include "ConfigFile.h"

#ifdef HAVE_INIH
#include <ini.h>
#endif
#ifdef HAVE_BOOST
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#endif

namespace {

std::string dataDir = ".";

std::string dataFile(int megabytes) {
  return dataDir + "/" + std::to_string(megabytes) + "mb.ini";
}

std::size_t fileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<std::size_t>(in.tellg());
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

// How far the resident memory of a fresh process rises while it reads the
// file once with the reader named `name`, in MiB. A new program (this one,
// started with --peak) keeps the readers from sharing one heap.
double peakResidentMiB(const std::string& name, const std::string& path) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    execl("/proc/self/exe", "config_bench", "--peak", name.c_str(),
          path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(channel[1]);
  char answer[64] = {};
  const ssize_t got = ::read(channel[0], answer, sizeof answer - 1);
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return got > 0 ? std::atof(answer) / 1024 : -1;
}

// Runs `read` on the file once per iteration; reports throughput and the
// peak resident memory of one read.
template <typename Reader>
void measureRead(benchmark::State& state, const std::string& name,
                 Reader read) {
  const std::string path = dataFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto result = read(path);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fileSize(path)));
  state.counters["peak_MiB"] = peakResidentMiB(name, path);
}

ConfigFile readConfigFile(const std::string& path) { return ConfigFile(path); }

void ConfigFileRead(benchmark::State& state) {
  measureRead(state, "ConfigFile", readConfigFile);
}

// A plain reader for reference: getline, trim by copies, insert by key.
std::map<std::string, std::string> readGetlineMap(const std::string& path) {
  std::map<std::string, std::string> content;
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
  return content;
}

void GetlineMapRead(benchmark::State& state) {
  measureRead(state, "GetlineMap", readGetlineMap);
}

#ifdef HAVE_INIH
int storeInMap(void* user, const char* section, const char* name,
               const char* value) {
  auto& content = *static_cast<std::map<std::string, std::string>*>(user);
  content[std::string(section) + "/" + name] = value;
  return 1;
}

std::map<std::string, std::string> readInihMap(const std::string& path) {
  std::map<std::string, std::string> content;
  ini_parse(path.c_str(), storeInMap, &content);
  return content;
}

void InihMapRead(benchmark::State& state) {
  measureRead(state, "InihMap", readInihMap);
}
#endif

#ifdef HAVE_BOOST
boost::property_tree::ptree readBoostPropertyTree(const std::string& path) {
  boost::property_tree::ptree tree;
  boost::property_tree::read_ini(path, tree);
  return tree;
}

void BoostPropertyTreeRead(benchmark::State& state) {
  measureRead(state, "BoostPropertyTree", readBoostPropertyTree);
}
#endif

// Every key of the 1 MB file as section and entry, in a shuffled order.
struct Keys {
  std::vector<std::pair<std::string, std::string>> parts;
  std::vector<std::string> whole;
};

Keys keysOf(const std::string& path) {
  Keys keys;
  std::ifstream in(path);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    keys.parts.emplace_back(section, trim(line.substr(0, line.find('='))));
  }
  std::shuffle(keys.parts.begin(), keys.parts.end(), std::mt19937(7));
  for (const auto& [section, entry] : keys.parts) {
    keys.whole.push_back(section + "/" + entry);
  }
  return keys;
}

void ConfigFileLookupPresent(benchmark::State& state) {
  const ConfigFile config(dataFile(1));
  const Keys keys = keysOf(dataFile(1));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [section, entry] = keys.parts[i];
    benchmark::DoNotOptimize(&config.Value(section, entry));
    if (++i == keys.parts.size()) i = 0;
  }
}

void ConfigFileLookupMissing(benchmark::State& state) {
  const ConfigFile config(dataFile(1));
  const Keys keys = keysOf(dataFile(1));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [section, entry] = keys.parts[i];
    try {
      benchmark::DoNotOptimize(&config.Value(section, entry + "?"));
    } catch (const char*) {
    }
    if (++i == keys.parts.size()) i = 0;
  }
}

// The floor for a lookup: the same entries in a std::map, found with keys
// that are built in advance.
void MapFindPrebuiltKey(benchmark::State& state) {
  const Keys keys = keysOf(dataFile(1));
  std::map<std::string, Chameleon> content;
  for (const std::string& key : keys.whole) content.emplace(key, key);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&content.find(keys.whole[i])->second);
    if (++i == keys.whole.size()) i = 0;
  }
}

std::vector<double> sampleNumbers() {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  std::vector<double> numbers(4096);
  for (double& d : numbers) d = spread(random);
  return numbers;
}

void NumberToText(benchmark::State& state) {
  const std::vector<double> numbers = sampleNumbers();
  std::size_t i = 0;
  for (auto _ : state) {
    Chameleon c(numbers[i++ % numbers.size()]);
    benchmark::DoNotOptimize(c);
  }
}

// The plain ways, for reference: a new string stream per number, and atof.
void NumberToTextStream(benchmark::State& state) {
  const std::vector<double> numbers = sampleNumbers();
  std::size_t i = 0;
  for (auto _ : state) {
    std::ostringstream stream;
    stream << numbers[i++ % numbers.size()];
    benchmark::DoNotOptimize(stream.str());
  }
}

void TextToNumberAtof(benchmark::State& state) {
  std::vector<std::string> texts;
  for (double d : sampleNumbers()) texts.push_back(Chameleon(d));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::atof(texts[i++ % texts.size()].c_str()));
  }
}

void TextToNumber(benchmark::State& state) {
  std::vector<Chameleon> texts;
  for (double d : sampleNumbers()) texts.emplace_back(d);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(static_cast<double>(texts[i++ % texts.size()]));
  }
}

void registerAll() {
  using benchmark::RegisterBenchmark;
  const auto reads = {
      std::make_pair("ConfigFileRead", ConfigFileRead),
      std::make_pair("GetlineMapRead", GetlineMapRead),
#ifdef HAVE_INIH
      std::make_pair("InihMapRead", InihMapRead),
#endif
#ifdef HAVE_BOOST
      std::make_pair("BoostPropertyTreeRead", BoostPropertyTreeRead),
#endif
  };
  for (const auto& [name, function] : reads) {
    RegisterBenchmark(name, function)
        ->Arg(1)
        ->Arg(64)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
  }
  RegisterBenchmark("ConfigFileLookupPresent", ConfigFileLookupPresent);
  RegisterBenchmark("MapFindPrebuiltKey", MapFindPrebuiltKey);
  RegisterBenchmark("ConfigFileLookupMissing", ConfigFileLookupMissing);
  RegisterBenchmark("NumberToText", NumberToText);
  RegisterBenchmark("NumberToTextStream", NumberToTextStream);
  RegisterBenchmark("TextToNumber", TextToNumber);
  RegisterBenchmark("TextToNumberAtof", TextToNumberAtof);
}

}  // namespace

// The --peak mode: reads `path` once with the named reader and prints how
// many KiB the resident memory rose meanwhile.
template <typename Reader>
int printPeak(Reader read, const std::string& path) {
  const long before = statusKiB("VmRSS:");
  {
    auto result = read(path);
    benchmark::DoNotOptimize(result);
  }
  std::printf("%ld\n", statusKiB("VmHWM:") - before);
  return 0;
}

int peakMode(const std::string& name, const std::string& path) {
  if (name == "ConfigFile") return printPeak(readConfigFile, path);
  if (name == "GetlineMap") return printPeak(readGetlineMap, path);
#ifdef HAVE_INIH
  if (name == "InihMap") return printPeak(readInihMap, path);
#endif
#ifdef HAVE_BOOST
  if (name == "BoostPropertyTree")
    return printPeak(readBoostPropertyTree, path);
#endif
  return 1;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak") {
    return peakMode(argv[2], argv[3]);
  }
  if (argc > 1 && argv[1][0] != '-') {
    dataDir = argv[1];
    --argc;
    ++argv;
  }
  benchmark::Initialize(&argc, argv);
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
