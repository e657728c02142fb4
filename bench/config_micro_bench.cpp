// The configuration facility's small operations: lookups against a plain
// map::find, and number conversions against a string stream and atof. The
// reads of whole files are measured by config_bench.
//
// Usage: config_micro_bench DATA_DIR [benchmark flags]; DATA_DIR holds
// 1mb.ini as written by make_ini.py.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Chameleon.h"
#include "ConfigFile.h"
#include "iniEntries.h"
#include "sampleNumbers.h"

namespace {

std::string dataDir = ".";

std::string dataFile(int megabytes) {
  return dataDir + "/" + std::to_string(megabytes) + "mb.ini";
}

// Every key of the 1 MB file as section and entry, in a shuffled order.
struct Keys {
  std::vector<std::pair<std::string, std::string>> parts;
  std::vector<std::string> whole;
};

Keys keysOf(const std::string& path) {
  Keys keys;
  keys.parts = entriesOf(path);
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
  RegisterBenchmark("ConfigFileLookupPresent", ConfigFileLookupPresent);
  RegisterBenchmark("MapFindPrebuiltKey", MapFindPrebuiltKey);
  RegisterBenchmark("ConfigFileLookupMissing", ConfigFileLookupMissing);
  RegisterBenchmark("NumberToText", NumberToText);
  RegisterBenchmark("NumberToTextStream", NumberToTextStream);
  RegisterBenchmark("TextToNumber", TextToNumber);
  RegisterBenchmark("TextToNumberAtof", TextToNumberAtof);
}

}  // namespace

int main(int argc, char** argv) {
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
