#ifndef THREE_CITIES_SRC_CHAMELEON_H_
#define THREE_CITIES_SRC_CHAMELEON_H_

#include <optional>
#include <string>

#include "configExport.h"

// A value that holds one text and reads back as a string or as a double.
// A number is stored as its text (general notation, six significant digits,
// always with "." as the decimal point; "inf", "-inf", "nan" or "-nan" for
// the values without digits) and parsed again each time a number is asked
// for, the way atof reads text in the "C" locale, correctly rounded:
//   - leading white space (blank, \t, \n, \v, \f, \r) is skipped, then an
//     optional "+" or "-";
//   - then the longest of these, the rest of the text being ignored:
//       decimal: digits with at most one "." and at least one digit, then
//         optionally "e" or "E", an optional sign and digits;
//       hexadecimal: "0x" or "0X", hex digits with at most one "." and at
//         least one digit, then optionally "p" or "P", an optional sign and
//         decimal digits (a power of two);
//       "inf", "infinity" or "nan", in any case;
//   - a number too large for a double reads as infinity, one too small as 0;
//   - when nothing converts, the result is +0 ("0x" without a hex digit after
//     it is the number 0 followed by text).
// Neither direction depends on the locale that the process has set.
//
// The converting constructors and both conversions are implicit, so a
// Chameleon stands wherever a string or a double is expected. There are no
// stream operators: `std::cout << c` prints the number, `0` for a text
// without one; print the text with `std::cout << std::string(c)`. Assigning
// a character string is ambiguous; write `c = std::string("text")`.
class THREE_CITIES_CONFIG_API Chameleon {
 public:
  Chameleon() = default;
  Chameleon(const std::string& value);
  // Takes over the text without copying it.
  Chameleon(std::string&& value) noexcept;
  Chameleon(double d);
  // `c` must point to a zero-terminated string; a null pointer gives the
  // empty text.
  Chameleon(const char* c);
  Chameleon(const Chameleon& other) = default;
  Chameleon(Chameleon&& other) noexcept = default;

  Chameleon& operator=(const Chameleon& other) = default;
  Chameleon& operator=(Chameleon&& other) noexcept = default;
  Chameleon& operator=(double i);
  Chameleon& operator=(const std::string& s);

  operator std::string() const;
  operator double() const;

  // The number of the text when the whole text is one number, with white
  // space at either end at most: the same value as the conversion to
  // double, which reads "80a" as 80 and "eighty" as 0, where this gives
  // nothing for both, and for the empty text.
  std::optional<double> number() const;

 private:
  std::string value_;
};

#endif  // THREE_CITIES_SRC_CHAMELEON_H_
