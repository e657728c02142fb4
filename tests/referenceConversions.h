#ifndef THREE_CITIES_TESTS_REFERENCECONVERSIONS_H_
#define THREE_CITIES_TESTS_REFERENCECONVERSIONS_H_

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

// The number of `text` when strtod reads all of it but white space at the
// end; nothing otherwise.
inline std::optional<double> referenceWholeNumber(const std::string& text) {
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return std::nullopt;
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (end != text.c_str() + text.size()) return std::nullopt;
  return d;
}

#endif  // THREE_CITIES_TESTS_REFERENCECONVERSIONS_H_
