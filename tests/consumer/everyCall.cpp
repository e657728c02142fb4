// Calls every public function, constructor and operator of the configuration
// library at least once, from outside the project, and checks what each
// gives. Built in libstdc++'s debug mode against a library built without it,
// it fails as soon as a public signature passes a standard container other
// than std::string, whose layout and name that mode changes: a parameter
// fails to link, a returned container (its type is not part of the linked
// name) reads the library's object with the wrong layout.
//
// Usage: consumer_every_call FILE (tests/data/basic.ini); prints one line per
// part of the interface and exits with 1 at the first wrong result.

#include <three-cities/ConfigFile.h>
#include <three-cities/version.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

namespace {

void expect(bool holds, const char* what) {
  if (!holds) {
    std::cerr << "consumer_every_call: wrong: " << what << "\n";
    std::exit(1);
  }
}

bool throwsMissing(const ConfigFile& config, const std::string& section,
                   const std::string& entry) {
  try {
    config.Value(section, entry);
  } catch (const char* message) {
    return std::string(message) == "does not exist";
  }
  return false;
}

void checkChameleon() {
  const Chameleon empty;
  expect(std::string(empty).empty() && double(empty) == 0, "default Chameleon");
  expect(!empty.number().has_value(), "number() of the empty text");

  const std::string text = " 80 ";
  const Chameleon copiedText(text);
  expect(std::string(copiedText) == " 80 " && copiedText.number() == 80.0,
         "Chameleon from a std::string, and number()");
  std::string moving = "80a";
  const Chameleon movedText(std::move(moving));
  expect(std::string(movedText) == "80a" && double(movedText) == 80 &&
             !movedText.number().has_value(),
         "Chameleon from a moved std::string");
  expect(std::string(Chameleon(2.0 / 3)) == "0.666667",
         "Chameleon from double");
  const char* noText = nullptr;
  expect(std::string(Chameleon("0x1p3")) == "0x1p3" &&
             double(Chameleon("0x1p3")) == 8 &&
             std::string(Chameleon(noText)).empty(),
         "Chameleon from a const char*");

  Chameleon copy(copiedText);
  Chameleon moved(std::move(copy));
  expect(std::string(moved) == " 80 ", "copy and move construction");
  Chameleon assigned;
  assigned = movedText;
  expect(std::string(assigned) == "80a", "copy assignment");
  assigned = Chameleon(1.5);
  expect(std::string(assigned) == "1.5", "move assignment");
  assigned = 1e7;
  expect(std::string(assigned) == "1e+07", "assignment of a double");
  assigned = std::string("text");
  expect(std::string(assigned) == "text" && double(assigned) == 0,
         "assignment of a std::string");
}

void checkConfigFile(const char* path) {
  ConfigFile config(path);
  expect(config.loaded(), "loaded() of a readable file");
  const ConfigFile& reader = config;
  const Chameleon& host = reader.Value("server", "host");
  expect(std::string(host) == "example", "Value of an entry");
  expect(double(reader.Value("server", "port")) == 8080, "Value as a number");
  expect(throwsMissing(reader, "server", "timeout"),
         "Value of a missing entry");

  expect(std::string(config.Value("server", "user", std::string("guest"))) ==
             "guest",
         "Value with a std::string default");
  expect(std::string(config.Value("server", "user", "other")) == "guest",
         "Value with a default finds the stored one");
  expect(std::string(config.Value("server", "retries", 3.0)) == "3",
         "Value with a double default");
  expect(double(config.Value("server", "port", 1.0)) == 8080,
         "Value with a default finds the file's entry");

  ConfigFile moved(std::move(config));
  expect(moved.loaded() && &moved.Value("server", "host") == &host &&
             std::string(moved.Value("server", "retries")) == "3",
         "move construction keeps the entries and their references");
  // The object left behind stays usable, with no entries.
  expect(!config.loaded() && throwsMissing(config, "server", "host"),
         "a moved-from ConfigFile");

  const ConfigFile missing(std::string(path) + ".missing");
  expect(!missing.loaded(), "loaded() of a missing file");
}

void checkTrim() {
  expect(trim(" \t value \r\n") == "value", "trim with its default delimiters");
  expect(trim("--value-", "-") == "value", "trim with delimiters given");
  expect(trim("  ").empty(), "trim of blanks alone");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: consumer_every_call FILE\n";
    return 2;
  }
  static_assert(THREE_CITIES_VERSION_MAJOR == 1,
                "built against the release this program was written for");
  expect(std::string(THREE_CITIES_VERSION) == "1.0", "THREE_CITIES_VERSION");
  checkChameleon();
  std::cout << "Chameleon: every constructor, assignment and conversion\n";
  checkConfigFile(argv[1]);
  std::cout << "ConfigFile: every constructor and lookup\n";
  checkTrim();
  std::cout << "trim\n";
  return 0;
}
