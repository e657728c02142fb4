// A library function of the exporting project, built on the facility.
#include <three-cities/ConfigFile.h>

#include <string>

std::string serverHost(const std::string& file) {
  ConfigFile config(file);
  return config.Value("server", "host", "localhost");
}
