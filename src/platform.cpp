#include "platform.h"

#include <fcntl.h>

#include <cmath>
#include <cstdio>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#include <system_error>
#else
#include <locale>
#include <sstream>
#endif

#if defined(_O_BINARY)
#include <io.h>
#endif

#if defined(__cpp_lib_to_chars)

std::string generalNotation(double d) {
  // Long enough for any double in general notation at precision 6.
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, d, std::chars_format::general, 6);
  return {text, written.ptr};
}

bool readDecimal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general).ec ==
         std::errc();
}

#else

// A new stream in the classic locale writes and reads a double by the C
// library's "%g" and strtod in the "C" locale, whatever locale is set.

std::string generalNotation(double d) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << d;
  return out.str();
}

bool readDecimal(const char* first, const char* last, double& value) {
  std::istringstream in(std::string(first, last));
  in.imbue(std::locale::classic());
  in >> value;
  // Out of range, the stream fails and holds strtod's infinity or zero; a
  // tiny number that still has a value of its own is kept.
  return !in.fail() || (value != 0 && !std::isinf(value));
}

#endif

void useBinaryStandardOutput() {
#if defined(_O_BINARY)
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}
