#ifndef THREE_CITIES_TESTS_REFERENCECONVERSIONS_H_
#define THREE_CITIES_TESTS_REFERENCECONVERSIONS_H_

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// What Chameleon must give, taken from the C library's "%g" and strtod where
// C libraries agree. Where they differ, the expected result is the program's
// own, the same on every platform: the text of a NaN is "nan" or "-nan" by
// its sign, and a text without a number reads as +0.

inline std::string referenceText(double d) {
  if (std::isnan(d)) return std::signbit(d) ? "-nan" : "nan";
  char text[64];
  std::snprintf(text, sizeof text, "%g", d);
  return text;
}

inline double referenceNumber(const std::string& text) {
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : d;
}

#endif  // THREE_CITIES_TESTS_REFERENCECONVERSIONS_H_
