#ifndef THREE_CITIES_TESTS_CONSOLESWAP_H_
#define THREE_CITIES_TESTS_CONSOLESWAP_H_

#include <iostream>
#include <sstream>
#include <string>

// An output buffer that holds characters back until it is flushed, as a
// console's buffer does, so that a test can tell what a user would see.
class HeldBackBuffer : public std::streambuf {
 public:
  std::string all() const { return flushed_ + held_; }
  const std::string& flushed() const { return flushed_; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      held_.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    flushed_ += held_;
    held_.clear();
    return 0;
  }

 private:
  std::string flushed_;
  std::string held_;
};

// Points std::cin at a fixed input and std::cout at a held-back buffer for as
// long as the object lives, so code that talks to the console can be driven
// in-process.
class ConsoleSwap {
 public:
  explicit ConsoleSwap(const std::string& input)
      : in_(input),
        oldIn_(std::cin.rdbuf(in_.rdbuf())),
        oldOut_(std::cout.rdbuf(&out_)) {}
  ~ConsoleSwap() {
    std::cin.rdbuf(oldIn_);
    std::cout.rdbuf(oldOut_);
  }
  ConsoleSwap(const ConsoleSwap&) = delete;
  ConsoleSwap& operator=(const ConsoleSwap&) = delete;

  // Everything written so far, and how much of it has been flushed.
  std::string output() const { return out_.all(); }
  std::string flushed() const { return out_.flushed(); }
  // What is left of the input, unread.
  std::string rest() {
    std::ostringstream left;
    left << in_.rdbuf();
    return left.str();
  }

 private:
  std::istringstream in_;
  HeldBackBuffer out_;
  std::streambuf* oldIn_;
  std::streambuf* oldOut_;
};

#endif  // THREE_CITIES_TESTS_CONSOLESWAP_H_
