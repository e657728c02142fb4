#include "platform.h"

#include <fcntl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#if __has_include(<version>)
#include <version>
#endif

// Whether the library converts doubles with <charconv>. The build answers by
// compiling each call (THREE_CITIES_HAVE_TO_CHARS, THREE_CITIES_HAVE_FROM_CHARS
// set to 1 or 0, both 0 to force the replacements); without the build's
// answer, the library's feature-test macro decides for both.
#if defined(THREE_CITIES_HAVE_TO_CHARS)
#define THREE_CITIES_TO_CHARS THREE_CITIES_HAVE_TO_CHARS
#elif defined(__cpp_lib_to_chars)
#define THREE_CITIES_TO_CHARS 1
#else
#define THREE_CITIES_TO_CHARS 0
#endif
#if defined(THREE_CITIES_HAVE_FROM_CHARS)
#define THREE_CITIES_FROM_CHARS THREE_CITIES_HAVE_FROM_CHARS
#elif defined(__cpp_lib_to_chars)
#define THREE_CITIES_FROM_CHARS 1
#else
#define THREE_CITIES_FROM_CHARS 0
#endif

// Whether files are read with the system's own calls: the build answers by
// compiling them (THREE_CITIES_HAVE_POSIX_READ, 0 to force the C library);
// without the build's answer, the C library reads.
#if defined(THREE_CITIES_HAVE_POSIX_READ)
#define THREE_CITIES_POSIX_READ THREE_CITIES_HAVE_POSIX_READ
#else
#define THREE_CITIES_POSIX_READ 0
#endif

#if THREE_CITIES_TO_CHARS || THREE_CITIES_FROM_CHARS
#include <charconv>
#include <system_error>
#endif
#if !THREE_CITIES_TO_CHARS || !THREE_CITIES_FROM_CHARS
#include <clocale>
#include <cstdlib>
#endif

#if defined(_O_BINARY)
#include <io.h>
#endif
#if __has_include(<unistd.h>)
#include <unistd.h>
#endif
#if THREE_CITIES_POSIX_READ
#include <cerrno>
#endif

#include "platformArena.h"
#if THREE_CITIES_ARENA
#include <new>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif
// Whether the arena maps its blocks from the system itself.
#if defined(MAP_ANONYMOUS) && defined(_SC_PAGESIZE)
#define THREE_CITIES_MAP_BLOCKS 1
#else
#define THREE_CITIES_MAP_BLOCKS 0
#endif
#endif

namespace three_cities::platform {
namespace {

#if !THREE_CITIES_TO_CHARS || !THREE_CITIES_FROM_CHARS
// The C library writes and reads numbers with the decimal point of the
// locale that the program has set; the program's texts always use ".".
std::string_view localeDecimalPoint() {
  return std::localeconv()->decimal_point;
}

// Replaces the first `from` in `text` with `to`.
void replaceFirst(std::string& text, std::string_view from,
                  std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}
#endif

#if !THREE_CITIES_FROM_CHARS
// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal number as digits and a power of ten.
struct Decimal {
  std::uint64_t digits = 0;
  std::int64_t power = 0;
  // Whether a nonzero digit did not fit in `digits`.
  bool truncated = false;
  bool nonZero = false;
};

Decimal splitDecimal(const char* p, const char* last) {
  constexpr std::uint64_t kRoom = (std::uint64_t{1} << 63) / 10;
  Decimal d;
  bool inFraction = false;
  for (; p != last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      inFraction = true;
      continue;
    }
    const int digit = *p - '0';
    d.nonZero = d.nonZero || digit != 0;
    if (d.digits < kRoom) {
      d.digits = d.digits * 10 + static_cast<std::uint64_t>(digit);
      if (inFraction) --d.power;
    } else {
      d.truncated = d.truncated || digit != 0;
      if (!inFraction) ++d.power;
    }
  }
  if (p != last) {
    ++p;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Saturated: such a power is far outside a double's range either way.
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    std::int64_t exponent = 0;
    for (; p != last; ++p)
      exponent = std::min(exponent * 10 + (*p - '0'), kCap);
    d.power += negative ? -exponent : exponent;
  }
  return d;
}

// The common case of few digits and a small power of ten: both are exact
// doubles, so one multiplication or division rounds correctly. That holds
// only where double arithmetic is done at double precision.
bool exactQuotient(const Decimal& d, double& value) {
#if FLT_EVAL_METHOD == 0
  constexpr std::uint64_t kExactDigits = std::uint64_t{1} << 53;
  if (d.truncated || d.digits > kExactDigits || d.power < -22 || d.power > 22) {
    return false;
  }
  const auto digits = static_cast<double>(d.digits);
  const double scale = kExactPowersOfTen[d.power < 0 ? -d.power : d.power];
  value = d.power < 0 ? digits / scale : digits * scale;
  return true;
#else
  (void)d;
  (void)value;
  return false;
#endif
}
#endif

}  // namespace

#if THREE_CITIES_TO_CHARS

std::string generalNotation(double d) {
  // Long enough for any double in general notation at precision 6.
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, d, std::chars_format::general, 6);
  return {text, written.ptr};
}

#else

// printf's "%g" rounds correctly on every C library the program is built
// with; only its decimal point follows the locale.
std::string generalNotation(double d) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%g", d);
  std::string result(text, static_cast<std::size_t>(length));
  const std::string_view point = localeDecimalPoint();
  if (point != ".") replaceFirst(result, point, ".");
  return result;
}

#endif

#if THREE_CITIES_FROM_CHARS

bool readDecimal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general).ec ==
         std::errc();
}

#else

// Most numbers take the exact shortcut; the rest go to strtod, which rounds
// correctly on every C library the program is built with, given the
// locale's decimal point in place of ".".
bool readDecimal(const char* first, const char* last, double& value) {
  const Decimal decimal = splitDecimal(first, last);
  if (!decimal.nonZero) {
    value = 0.0;
    return true;
  }
  if (exactQuotient(decimal, value)) return true;
  std::string text(first, last);
  const std::string_view point = localeDecimalPoint();
  if (point != ".") replaceFirst(text, ".", point);
  value = std::strtod(text.c_str(), nullptr);
  // Beyond the range, strtod gives infinity or zero.
  return !std::isinf(value) && value != 0.0;
}

#endif

#if THREE_CITIES_ARENA

namespace {

constexpr std::size_t kHugePage = std::size_t{1} << 21;

// Asks the system to back [block, block + size) with transparent huge pages
// where it offers them. Only advice: where it is refused or unknown, the
// memory works as it is.
void adviseHugePages([[maybe_unused]] void* block,
                     [[maybe_unused]] std::size_t size) {
#if defined(MADV_HUGEPAGE)
  madvise(block, size, MADV_HUGEPAGE);
#endif
}

#if THREE_CITIES_MAP_BLOCKS

std::size_t pageSize() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t roundUp(std::size_t value, std::size_t boundary) {
  return (value + boundary - 1) / boundary * boundary;
}

// Blocks are mapped from the system, not taken from the C library's heap:
// freeing a large block of that heap makes it first sort every small chunk
// freed before it into its lists, and a large file's values, freed just
// before the arena, are millions of them. A block starts at a page, which is
// all the alignment the arena asks for. A block of a huge page or more is
// mapped in whole huge pages, which the system places at a huge page's
// boundary where it can, so that each of them can be backed by one; the
// mapped tail that the block does not use is never touched.
class ArenaBlocks : public std::pmr::memory_resource {
  static std::size_t mappedLength(std::size_t bytes) {
    return roundUp(bytes, bytes >= kHugePage ? kHugePage : pageSize());
  }

  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (alignment > pageSize()) throw std::bad_alloc();
    void* block = mmap(nullptr, mappedLength(bytes), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    // Only the huge pages that the arena fills: a huge page over the unused
    // tail would take memory that nothing uses.
    adviseHugePages(block, bytes / kHugePage * kHugePage);
    return block;
  }

  void do_deallocate(void* block, std::size_t bytes,
                     std::size_t /*alignment*/) override {
    munmap(block, mappedLength(bytes));
  }

#else

// Blocks of a huge page and more are aligned to it, so that every huge page
// of them can be backed by a huge page of memory.
class ArenaBlocks : public std::pmr::memory_resource {
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (bytes < kHugePage) {
      return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void* block = ::operator new (bytes, std::align_val_t{kHugePage});
    // Only the huge pages that the arena fills: a huge page over the unused
    // tail would take memory that nothing uses.
    adviseHugePages(block, bytes / kHugePage * kHugePage);
    return block;
  }

  void do_deallocate(void* block, std::size_t bytes,
                     std::size_t alignment) override {
    if (bytes < kHugePage) {
      std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    } else {
      ::operator delete (block, std::align_val_t{kHugePage});
    }
  }

#endif

  bool do_is_equal(const memory_resource& other) const noexcept override {
    return this == &other;
  }
};

}  // namespace

std::pmr::memory_resource* arenaBlocks() {
  // Holds no state: one serves every arena.
  static ArenaBlocks blocks;
  return &blocks;
}

#endif

#if THREE_CITIES_POSIX_READ

// Binary mode where the system has another, so that every platform sees the
// same bytes.
#if defined(O_BINARY)
constexpr int kReadFlags = O_RDONLY | O_BINARY;
#else
constexpr int kReadFlags = O_RDONLY;
#endif

InputFile::InputFile(const std::string& path) {
  handle_.descriptor = open(path.c_str(), kReadFlags);
}

InputFile::~InputFile() {
  if (isOpen()) close(handle_.descriptor);
}

bool InputFile::isOpen() const { return handle_.descriptor >= 0; }

std::size_t InputFile::read(char* buffer, std::size_t size) {
  for (;;) {
    // The count's type differs between systems; a size of at most 1 MiB
    // fits every one of them.
    const auto got =
        ::read(handle_.descriptor, buffer, static_cast<unsigned>(size));
    if (got >= 0) return static_cast<std::size_t>(got);
    // A signal that arrives during the read interrupts it, and nothing is
    // lost by asking again.
    if (errno != EINTR) {
      failed_ = true;
      return 0;
    }
  }
}

#else

InputFile::InputFile(const std::string& path) {
  handle_.stream = std::fopen(path.c_str(), "rb");
  if (handle_.stream != nullptr)
    std::setvbuf(handle_.stream, nullptr, _IONBF, 0);
}

InputFile::~InputFile() {
  if (isOpen()) std::fclose(handle_.stream);
}

bool InputFile::isOpen() const { return handle_.stream != nullptr; }

std::size_t InputFile::read(char* buffer, std::size_t size) {
  const std::size_t got = std::fread(buffer, 1, size, handle_.stream);
  if (got == 0 && std::ferror(handle_.stream) != 0) failed_ = true;
  return got;
}

#endif

void useBinaryStandardOutput() {
#if defined(_O_BINARY)
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace three_cities::platform
