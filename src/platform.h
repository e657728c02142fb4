#ifndef THREE_CITIES_SRC_PLATFORM_H_
#define THREE_CITIES_SRC_PLATFORM_H_

#include <memory>
#include <string>
#include <string_view>

// The one place where the targets differ. Each difference is decided here at
// compile time by what the library or the C runtime reports about itself, so
// the rest of the program reads, and behaves, the same everywhere.
#if __has_include(<version>)
#include <version>
#endif
#if defined(__cpp_lib_memory_resource)
#include <memory_resource>
#endif

// Memory for the many small objects of a ConfigFile, all freed together:
// its map's nodes and the text of its keys. The arena must outlive every
// object and key taken from it. Where the library has no <memory_resource>,
// nodes come from the heap one by one and each key owns its text.
#if defined(__cpp_lib_memory_resource)
using Arena = std::pmr::monotonic_buffer_resource;
template <typename T>
using ArenaAllocator = std::pmr::polymorphic_allocator<T>;
inline ArenaAllocator<char> allocatorOf(Arena& arena) { return &arena; }

// The text section + "/" + entry, kept in the arena at its exact length.
using ArenaText = std::string_view;
inline ArenaText keepKey(Arena& arena, std::string_view section,
                         std::string_view entry) {
  const std::size_t size = section.size() + 1 + entry.size();
  auto* key = static_cast<char*>(arena.allocate(size, 1));
  key[section.copy(key, section.size())] = '/';
  entry.copy(key + section.size() + 1, entry.size());
  return {key, size};
}
#else
struct Arena {
  explicit Arena(std::size_t /*initialSize*/) {}
};
template <typename T>
using ArenaAllocator = std::allocator<T>;
inline ArenaAllocator<char> allocatorOf(Arena& /*arena*/) { return {}; }

using ArenaText = std::string;
inline ArenaText keepKey(Arena& /*arena*/, std::string_view section,
                         std::string_view entry) {
  ArenaText key;
  key.reserve(section.size() + 1 + entry.size());
  return key.append(section).append(1, '/').append(entry);
}
#endif

// The finite number `d` in general notation with six significant digits,
// exactly as printf's "%g" writes it in the "C" locale.
std::string generalNotation(double d);

// Reads [first, last), which must be a whole decimal number: digits with at
// most one ".", at least one digit, and optionally "e" or "E", a sign and
// digits. The result is correctly rounded and ignores the locale. Returns
// false, leaving `value` unspecified, when the number lies beyond the range
// of a double (too large, or too small to be anything but zero).
bool readDecimal(const char* first, const char* last, double& value);

// Makes standard output write every "\n" as that one byte, on platforms whose
// C runtime would otherwise write a carriage return before it. Must be
// called before anything is written.
void useBinaryStandardOutput();

#endif  // THREE_CITIES_SRC_PLATFORM_H_
