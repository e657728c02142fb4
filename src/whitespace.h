#ifndef THREE_CITIES_SRC_WHITESPACE_H_
#define THREE_CITIES_SRC_WHITESPACE_H_

// The white space of C's isspace in the "C" locale: blank, tab, line feed,
// vertical tab, form feed and carriage return. Both the console and the
// reading of numbers from text skip exactly these, whatever locale is set.
inline bool isCSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

#endif  // THREE_CITIES_SRC_WHITESPACE_H_
