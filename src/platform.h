#ifndef THREE_CITIES_SRC_PLATFORM_H_
#define THREE_CITIES_SRC_PLATFORM_H_

#include <cstddef>
#include <cstdio>
#include <string>

// The one place where the targets differ. Each difference is decided here
// (and, for a ConfigFile's memory, in platformArena.h) by what the build
// found when it compiled the actual call, or else by what the library
// reports about itself, so that the rest of the program reads, and behaves,
// the same everywhere.
namespace three_cities::platform {

// The finite number `d` in general notation with six significant digits,
// exactly as printf's "%g" writes it in the "C" locale.
std::string generalNotation(double d);

// Reads [first, last), which must be a whole decimal number: digits with at
// most one ".", at least one digit, and optionally "e" or "E", a sign and
// digits. The result is correctly rounded and ignores the locale. Returns
// false, leaving `value` unspecified, when the number lies beyond the range
// of a double (too large, or too small to be anything but zero).
bool readDecimal(const char* first, const char* last, double& value);

// A file opened to read its bytes as they are, closed when the object goes.
// Where the system offers them, its own calls read straight into the
// caller's buffer; elsewhere the C library does, unbuffered.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Whether the file could be opened.
  bool isOpen() const;

  // Reads at most `size` bytes into `buffer`, at most 1 MiB; returns how
  // many it read, which may be fewer than there are (a pipe gives what it
  // holds), and 0 only at the end of the file or at an error.
  std::size_t read(char* buffer, std::size_t size);

  // Whether a read failed.
  bool failed() const { return failed_; }

 private:
  // One of the two is used, as platform.cpp decides; both are here so that
  // the object is the same in every unit that includes this header.
  struct Handle {
    int descriptor = -1;
    std::FILE* stream = nullptr;
  };
  Handle handle_;
  bool failed_ = false;
};

// Makes standard output write every "\n" as that one byte, on platforms whose
// C runtime would otherwise write a carriage return before it. Must be
// called before anything is written.
void useBinaryStandardOutput();

}  // namespace three_cities::platform

#endif  // THREE_CITIES_SRC_PLATFORM_H_
