#ifndef THREE_CITIES_TESTS_CONSOLESWAP_H_
#define THREE_CITIES_TESTS_CONSOLESWAP_H_

#include <iostream>
#include <sstream>
#include <string>

// Points std::cin at a fixed input and std::cout at a string for as long as
// the object lives, so code that talks to the console can be driven in-process.
class ConsoleSwap {
 public:
  explicit ConsoleSwap(const std::string& input)
      : in_(input),
        oldIn_(std::cin.rdbuf(in_.rdbuf())),
        oldOut_(std::cout.rdbuf(out_.rdbuf())) {}
  ~ConsoleSwap() {
    std::cin.rdbuf(oldIn_);
    std::cout.rdbuf(oldOut_);
  }
  ConsoleSwap(const ConsoleSwap&) = delete;
  ConsoleSwap& operator=(const ConsoleSwap&) = delete;

  std::string output() const { return out_.str(); }
  // What is left of the input, unread.
  std::string rest() {
    std::ostringstream left;
    left << in_.rdbuf();
    return left.str();
  }

 private:
  std::istringstream in_;
  std::ostringstream out_;
  std::streambuf* oldIn_;
  std::streambuf* oldOut_;
};

#endif  // THREE_CITIES_TESTS_CONSOLESWAP_H_
