// Names of a program's own that the configuration library must never meet,
// though they were once the library's internal names: a class with virtual
// functions, whose vtable would stand in for the library's, and functions
// that would clash with the library's at link time.

#include <cstddef>
#include <string>

namespace platform {

class Arena {
 public:
  explicit Arena(std::size_t size);
  virtual ~Arena();
  virtual std::size_t size() const;

 private:
  std::size_t size_;
};

Arena::Arena(std::size_t size) : size_(size) {}
Arena::~Arena() = default;
std::size_t Arena::size() const { return size_; }

std::string generalNotation(double d) { return "mine " + std::to_string(d); }

bool readDecimal(const char* first, const char* last, double& value) {
  value = static_cast<double>(last - first);
  return true;
}

void useBinaryStandardOutput() {}

}  // namespace platform

// Used, so that none of it is left out of the program.
std::size_t ownNamesInUse() {
  const platform::Arena arena(16);
  double value = 0;
  platform::readDecimal("1", "1", value);
  return arena.size() + platform::generalNotation(value).size();
}
