#ifndef THREE_CITIES_SRC_CHAMELEON_H_
#define THREE_CITIES_SRC_CHAMELEON_H_

#include <string>

// A value that holds one text and reads back as a string or as a double.
// A number is stored as its text (general notation, six significant digits,
// always with "." as the decimal point) and parsed again each time a number
// is asked for, the way atof reads text in the "C" locale. Neither direction
// depends on the locale that the process has set.
//
// The converting constructors and both conversions are implicit, so a
// Chameleon stands wherever a string or a double is expected.
class Chameleon {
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

 private:
  std::string value_;
};

#endif  // THREE_CITIES_SRC_CHAMELEON_H_
