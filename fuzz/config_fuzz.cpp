// ConfigFile against a plain model of the file format: every entry line's
// key is found with the value of the last line that set it, a lookup with a
// default never throws, and a strict lookup throws nothing but
// "does not exist".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ConfigFile.h"

namespace {

struct Model {
  // The value of each key, the last line winning.
  std::map<std::string, std::string> values;
  // Every (section, entry) pair met, in file order.
  std::vector<std::pair<std::string, std::string>> names;
};

// Reads the file line by line in the simplest way the format allows.
Model readModel(const std::string& text) {
  Model model;
  std::string section;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line;
    if (end == std::string::npos) {
      line = text.substr(start);
      end = text.size();
    } else {
      line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      section = trim(line.substr(
          1, close == std::string::npos ? std::string::npos : close - 1));
      continue;
    }
    const std::size_t equal = line.find('=');
    const std::string name = trim(line.substr(0, equal));
    const std::string value =
        trim(equal == std::string::npos ? line : line.substr(equal + 1));
    model.values[section + "/" + name] = value;
    model.names.emplace_back(section, name);
  }
  return model;
}

// A strict lookup that must either find `expected` or, when it is null,
// throw "does not exist".
void checkStrict(const ConfigFile& config, const std::string& section,
                 const std::string& entry, const std::string* expected) {
  try {
    const std::string found = config.Value(section, entry);
    if (expected == nullptr || found != *expected) std::abort();
  } catch (const char* message) {
    if (expected != nullptr || std::strcmp(message, "does not exist") != 0) {
      std::abort();
    }
  } catch (...) {
    std::abort();
  }
}

void checkAgainstModel(ConfigFile& config, const Model& model) {
  for (const auto& [section, entry] : model.names) {
    const std::string& value = model.values.at(section + "/" + entry);
    checkStrict(config, section, entry, &value);
    if (static_cast<std::string>(config.Value(section, entry, "x")) != value) {
      std::abort();
    }
  }
  const std::string missing[][2] = {
      {"", "\x01missing"}, {"\x01missing", ""}, {"missing\x02", "entry"}};
  for (const auto& [section, entry] : missing) {
    if (model.values.count(section + "/" + entry) != 0) continue;
    checkStrict(config, section, entry, nullptr);
    const std::string fallback = config.Value(section, entry, 1.5);
    if (fallback != "1.5") std::abort();
    checkStrict(config, section, entry, &fallback);
  }
}

// The file that each input is written to, one per process so that fuzzing
// processes side by side do not meet; removed when the process ends.
class InputFile {
 public:
  InputFile()
      : path_(
            (std::filesystem::temp_directory_path() /
             ("config_fuzz_" + std::to_string(std::random_device{}()) + ".ini"))
                .string()) {}
  ~InputFile() { std::remove(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& write(const std::string& text) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    return path_;
  }

 private:
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // The reader opens files by name, so the input becomes a file.
  static InputFile file;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ConfigFile config(file.write(text));
  checkAgainstModel(config, readModel(text));
  return 0;
}
