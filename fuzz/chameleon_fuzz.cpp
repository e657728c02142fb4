// Chameleon against the C library: any text reads as strtod reads it, any
// double writes as printf's "%g" writes it (both as referenceConversions.h
// settles where C libraries differ), and a number's text survives
// being read and written again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Chameleon.h"
#include "referenceConversions.h"

namespace {

bool sameNumber(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkText(const std::string& text) {
  const double expected = referenceNumber(text);
  const double got = Chameleon(text);
  if (!sameNumber(expected, got)) std::abort();
  if (static_cast<std::string>(Chameleon(text)) != text) std::abort();
}

void checkNumber(double d) {
  const std::string written = Chameleon(d);
  if (written != referenceText(d)) std::abort();
  const double readBack = Chameleon(written);
  if (static_cast<std::string>(Chameleon(readBack)) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkText(text);
  if (size >= sizeof(double)) {
    double d = 0;
    std::memcpy(&d, data, sizeof d);
    checkNumber(d);
  }
  return 0;
}
