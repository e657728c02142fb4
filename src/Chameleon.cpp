#include "Chameleon.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace {

// Long enough for any double in general notation at precision 6.
constexpr std::size_t kNumberTextSize = 32;
constexpr int kSignificantDigits = 6;

// The same text as printf's "%g" in the "C" locale.
std::string numberToText(double d) {
  char text[kNumberTextSize];
  const std::to_chars_result written =
      std::to_chars(text, text + kNumberTextSize, d, std::chars_format::general,
                    kSignificantDigits);
  return {text, written.ptr};
}

// The white space that atof skips in the "C" locale.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// For a decimal number text that does not fit a double: true when it is too
// large, false when it is too small. Only the rough power of ten matters,
// since such numbers lie hundreds of powers of ten away from 1.
bool isTooLarge(const char* first, const char* last) {
  // The power of ten of the first digit that is not zero.
  std::int64_t power = 0;
  bool seenNonZero = false;
  bool inFraction = false;
  const char* p = first;
  for (; p != last && (isDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      inFraction = true;
    } else if (!seenNonZero) {
      if (inFraction) --power;
      seenNonZero = *p != '0';
    } else if (!inFraction) {
      ++power;
    }
  }
  std::int64_t exponent = 0;
  if (p != last) {
    ++p;  // the "e" or "E"
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Saturated, so that an exponent of any length is safe.
    constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;
    for (; p != last && isDigit(*p); ++p) {
      exponent = std::min(exponent * 10 + (*p - '0'), kExponentCap);
    }
    if (negative) exponent = -exponent;
  }
  return power + exponent > 0;
}

// Reads a number from the start of `text` as atof does in the "C" locale:
// leading white space, an optional sign, then the longest decimal number
// (or infinity or nan); 0 when there is none.
double textToNumber(const std::string& text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && isSpace(*p)) ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // from_chars takes a minus of its own, which would be a second sign here.
  if (p == end || *p == '-') return 0.0;
  double value = 0.0;
  const std::from_chars_result read =
      std::from_chars(p, end, value, std::chars_format::general);
  if (read.ec == std::errc::invalid_argument) return 0.0;
  if (read.ec == std::errc::result_out_of_range) {
    value =
        isTooLarge(p, read.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

Chameleon::Chameleon(const std::string& value) : value_(value) {}

Chameleon::Chameleon(std::string&& value) noexcept : value_(std::move(value)) {}

Chameleon::Chameleon(double d) : value_(numberToText(d)) {}

Chameleon::Chameleon(const char* c) : value_(c != nullptr ? c : "") {}

Chameleon& Chameleon::operator=(double i) {
  value_ = numberToText(i);
  return *this;
}

Chameleon& Chameleon::operator=(const std::string& s) {
  value_ = s;
  return *this;
}

Chameleon::operator std::string() const { return value_; }

Chameleon::operator double() const { return textToNumber(value_); }
