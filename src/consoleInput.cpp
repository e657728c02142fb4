#include "consoleInput.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <streambuf>

#include "whitespace.h"

namespace {

// The longest part of a word that is kept; longer words are cut here and so
// can never match a short answer.
constexpr std::size_t kMaxWordLength = 64;

[[noreturn]] void endOfInput() {
  std::cout << std::endl;
  std::exit(0);
}

// Skips whitespace, then hands every character of the next token to `take`.
// Returns false when the input ends before a token starts.
template <typename Consumer>
bool scanToken(Consumer take) {
  std::cout.flush();
  std::streambuf* in = std::cin.rdbuf();
  using Traits = std::streambuf::traits_type;
  int c = in->sgetc();
  while (c != Traits::eof() && isCSpace(c)) c = in->snextc();
  if (c == Traits::eof()) return false;
  while (c != Traits::eof() && !isCSpace(c)) {
    take(static_cast<char>(c));
    c = in->snextc();
  }
  return true;
}

// Parses a token one character at a time, so that a token of any length
// (such as many leading zeros) is judged without being stored.
class NumberParser {
 public:
  void take(char c) {
    if (length_++ == 0 && (c == '+' || c == '-')) {
      negative_ = c == '-';
    } else if (c >= '0' && c <= '9') {
      hasDigit_ = true;
      magnitude_ = magnitude_ * 10 + (c - '0');
      if (magnitude_ > kCap) magnitude_ = kCap;
    } else {
      malformed_ = true;
    }
  }

  // Stores the value and returns true when the token was a number in range.
  bool result(int& value) const {
    if (malformed_ || !hasDigit_) return false;
    const std::int64_t signedValue = negative_ ? -magnitude_ : magnitude_;
    if (signedValue < std::numeric_limits<int>::min() ||
        signedValue > std::numeric_limits<int>::max()) {
      return false;
    }
    value = static_cast<int>(signedValue);
    return true;
  }

 private:
  // Any magnitude above this is out of range whatever the sign.
  static constexpr std::int64_t kCap = std::int64_t{1} << 32;

  std::size_t length_ = 0;
  bool negative_ = false;
  bool hasDigit_ = false;
  bool malformed_ = false;
  std::int64_t magnitude_ = 0;
};

}  // namespace

int readNumber(const std::string& prompt) {
  for (;;) {
    std::cout << prompt;
    NumberParser parser;
    if (!scanToken([&parser](char c) { parser.take(c); })) endOfInput();
    int value = 0;
    if (parser.result(value)) return value;
    // The page reads this line (web/page/core/gameWording.mjs).
    std::cout << std::endl << "Please enter a whole number." << std::endl;
  }
}

std::string readWord(const std::string& prompt) {
  std::cout << prompt;
  std::string word;
  const bool found = scanToken([&word](char c) {
    if (word.size() < kMaxWordLength) word.push_back(c);
  });
  if (!found) endOfInput();
  return word;
}

void discardCharacters(int count) {
  std::cout.flush();
  std::streambuf* in = std::cin.rdbuf();
  using Traits = std::streambuf::traits_type;
  for (int i = 0; i < count; ++i) {
    const int c = in->sbumpc();
    if (c == Traits::eof()) return;
    // A CR LF is one line end, as a Windows console's text mode already
    // makes it, so a script plays alike whatever its line ends.
    if (c == '\r' && in->sgetc() == '\n') in->sbumpc();
  }
}
