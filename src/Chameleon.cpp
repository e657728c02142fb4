#include "Chameleon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform.h"

namespace {

// The texts of the values that have no digits, the same on every platform.
std::string numberToText(double d) {
  if (std::isnan(d)) return std::signbit(d) ? "-nan" : "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  return generalNotation(d);
}

// The white space that atof skips in the "C" locale.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether [p, last) starts with `word`, in any mix of upper and lower case.
bool startsWithWord(const char* p, const char* last, std::string_view word) {
  if (static_cast<std::size_t>(last - p) < word.size()) return false;
  for (char w : word) {
    const char c = *p++;
    if (c != w && c != w - 'a' + 'A') return false;
  }
  return true;
}

// The end of the longest decimal number at the start of [first, last):
// digits with at most one ".", then an exponent if it has digits; `first`
// when there is no digit before the exponent.
const char* decimalEnd(const char* first, const char* last) {
  const char* p = first;
  bool hasDigit = false;
  bool hasPoint = false;
  for (; p != last; ++p) {
    if (isDigit(*p)) {
      hasDigit = true;
    } else if (*p == '.' && !hasPoint) {
      hasPoint = true;
    } else {
      break;
    }
  }
  if (!hasDigit) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && isDigit(*exponent)) {
      p = exponent;
      while (p != last && isDigit(*p)) ++p;
    }
  }
  return p;
}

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

// The unsigned number at the start of [p, last), as strtod reads it:
// infinity, not-a-number or a decimal number; nothing when there is none.
std::optional<double> unsignedNumber(const char* p, const char* last) {
  if (startsWithWord(p, last, "inf")) {
    return std::numeric_limits<double>::infinity();
  }
  if (startsWithWord(p, last, "nan")) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const char* const end = decimalEnd(p, last);
  if (end == p) return std::nullopt;
  double value = 0.0;
  if (readDecimal(p, end, value)) return value;
  return isTooLarge(p, end) ? std::numeric_limits<double>::infinity() : 0.0;
}

// Reads a number from the start of `text` as atof does in the "C" locale:
// leading white space, an optional sign, then the longest number.
double textToNumber(const std::string& text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && isSpace(*p)) ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const std::optional<double> value = unsignedNumber(p, end);
  // Like strtod, a text without a number gives +0 even after a minus sign.
  if (!value) return 0.0;
  return negative ? -*value : *value;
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
