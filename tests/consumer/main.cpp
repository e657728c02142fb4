// Reads a settings file with the configuration facility and prints a few of
// its values, as a program that uses the library would.
//
// Usage: consumer FILE

#include <three-cities/ConfigFile.h>
#include <three-cities/version.h>

#include <iostream>
#include <string>

static_assert(THREE_CITIES_VERSION_MAJOR == 1,
              "built against the release this program was written for");

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: consumer FILE\n";
    return 2;
  }
  ConfigFile config(argv[1]);
  if (!config.loaded()) {
    std::cerr << "consumer: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::cout << std::string(config.Value("server", "host")) << "\n"
            << double(config.Value("server", "port")) + 1 << "\n"
            << std::string(config.Value("server", "user", "guest")) << "\n"
            << std::string(Chameleon(2.0 / 3)) << "\n";
  try {
    config.Value("server", "timeout");
  } catch (const char* message) {
    std::cout << message << "\n";
  }
  return 0;
}
