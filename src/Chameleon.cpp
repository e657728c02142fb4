#include "Chameleon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform.h"
#include "whitespace.h"

namespace {

// The texts of the values that have no digits, the same on every platform.
std::string numberToText(double d) {
  if (std::isnan(d)) return std::signbit(d) ? "-nan" : "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  return three_cities::platform::generalNotation(d);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number read from the start of a text, and where it ends: at the start,
// with the value +0, when no number stands there.
struct Number {
  double value;
  const char* end;
};

// Whether [p, last) starts with `word`, in any mix of upper and lower case.
bool startsWithWord(const char* p, const char* last, std::string_view word) {
  if (static_cast<std::size_t>(last - p) < word.size()) return false;
  for (char w : word) {
    const char c = *p++;
    if (c != w && c != w - 'a' + 'A') return false;
  }
  return true;
}

// The end of the exponent whose letter ("e" or "p") stands at `p`: past its
// digits when an optional sign and at least one digit follow, else `p`
// itself, the letter then being text after the number.
const char* exponentEnd(const char* p, const char* last) {
  const char* q = p + 1;
  if (q != last && (*q == '+' || *q == '-')) ++q;
  if (q == last || !isDigit(*q)) return p;
  while (q != last && isDigit(*q)) ++q;
  return q;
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
  if (p != last && (*p == 'e' || *p == 'E')) p = exponentEnd(p, last);
  return p;
}

// The signed decimal exponent at `p` (an optional sign, then digits), as
// after the "e" of a decimal or the "p" of a hexadecimal number. Saturated,
// so that an exponent of any length is safe: such a number lies far outside
// a double's range either way.
std::int64_t exponentAt(const char* p, const char* last) {
  constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::int64_t exponent = 0;
  for (; p != last && isDigit(*p); ++p) {
    exponent = std::min(exponent * 10 + (*p - '0'), kExponentCap);
  }
  return negative ? -exponent : exponent;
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
  // Past the "e" or "E", if there is one.
  const std::int64_t exponent = p != last ? exponentAt(p + 1, last) : 0;
  return power + exponent > 0;
}

int hexDigitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// mantissa * 2^exponent, rounded to the nearest double with ties to even;
// `sticky` says that nonzero bits below the mantissa were dropped. Exact on
// every platform, since only the final scaling, by a power of two, is left
// to the library.
double roundBinary(std::uint64_t mantissa, std::int64_t exponent, bool sticky) {
  if (mantissa == 0) return 0.0;
  int bits = 0;
  while (bits < 64 && (mantissa >> bits) != 0) ++bits;
  // The value lies in [2^top, 2^(top + 1)).
  const std::int64_t top = exponent + bits - 1;
  if (top > 1023) return std::numeric_limits<double>::infinity();
  // Subnormal numbers keep fewer bits; below half the smallest one, none.
  const std::int64_t precision = top >= -1022 ? 53 : top + 1075;
  if (precision < 0) return 0.0;
  const std::int64_t shift = bits - precision;
  if (shift <= 0) {
    return std::ldexp(static_cast<double>(mantissa << -shift),
                      static_cast<int>(exponent + shift));
  }
  const std::uint64_t kept = shift >= 64 ? 0 : mantissa >> shift;
  const std::uint64_t rest =
      shift >= 64 ? mantissa : mantissa & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  // A carry out of the top bit still gives an exact double; ldexp makes
  // one beyond the range infinity.
  return std::ldexp(static_cast<double>(kept + (up ? 1 : 0)),
                    static_cast<int>(exponent + shift));
}

// Reads the hexadecimal number after "0x" at `first` when one stands there:
// hex digits with at most one ".", at least one digit, then optionally "p" or
// "P", a sign and decimal digits, a power of two.
Number hexadecimalNumber(const char* first, const char* last) {
  // Enough hex digits for every bit of a double and a rounding digit; the
  // rest only matters as being zero or not.
  constexpr std::uint64_t kRoom = std::uint64_t{1} << 60;
  std::uint64_t mantissa = 0;
  std::int64_t exponent = 0;
  bool sticky = false;
  bool hasDigit = false;
  bool inFraction = false;
  const char* p = first;
  for (; p != last; ++p) {
    const int digit = hexDigitValue(*p);
    if (digit < 0) {
      if (*p != '.' || inFraction) break;
      inFraction = true;
      continue;
    }
    hasDigit = true;
    if (mantissa < kRoom) {
      mantissa = mantissa * 16 + static_cast<std::uint64_t>(digit);
      if (inFraction) exponent -= 4;
    } else {
      sticky = sticky || digit != 0;
      if (!inFraction) exponent += 4;
    }
  }
  if (!hasDigit) return Number{0.0, first};
  if (p != last && (*p == 'p' || *p == 'P')) {
    const char* const end = exponentEnd(p, last);
    if (end != p) exponent += exponentAt(p + 1, last);
    p = end;
  }
  return Number{roundBinary(mantissa, exponent, sticky), p};
}

// The unsigned number at the start of [p, last), as strtod reads it:
// infinity, not-a-number, a hexadecimal or a decimal number.
Number unsignedNumber(const char* p, const char* last) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (startsWithWord(p, last, "infinity")) return Number{kInfinity, p + 8};
  if (startsWithWord(p, last, "inf")) return Number{kInfinity, p + 3};
  if (startsWithWord(p, last, "nan")) {
    return Number{std::numeric_limits<double>::quiet_NaN(), p + 3};
  }
  if (last - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // Without a hex digit after it, "0x" is the number 0 followed by text.
    const Number hex = hexadecimalNumber(p + 2, last);
    if (hex.end != p + 2) return hex;
  }
  const char* const end = decimalEnd(p, last);
  double value = 0.0;
  if (end != p && !three_cities::platform::readDecimal(p, end, value)) {
    value = isTooLarge(p, end) ? kInfinity : 0.0;
  }
  return Number{value, end};
}

// The number at the start of [first, last) as atof reads it in the "C"
// locale: leading white space, an optional sign, then the longest number.
// Like strtod, a text without a number gives +0 even after a minus sign.
Number leadingNumber(const char* first, const char* last) {
  const char* p = first;
  while (p != last && isCSpace(*p)) ++p;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  Number number = unsignedNumber(p, last);
  if (number.end == p) return Number{0.0, first};
  if (negative) number.value = -number.value;
  return number;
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

Chameleon::operator double() const {
  return leadingNumber(value_.data(), value_.data() + value_.size()).value;
}

std::optional<double> Chameleon::number() const {
  const char* const text = value_.data();
  const char* const last = text + value_.size();
  const Number read = leadingNumber(text, last);
  if (read.end == text) return std::nullopt;
  const char* p = read.end;
  while (p != last && isCSpace(*p)) ++p;
  if (p != last) return std::nullopt;
  return read.value;
}
