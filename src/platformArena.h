#ifndef THREE_CITIES_SRC_PLATFORMARENA_H_
#define THREE_CITIES_SRC_PLATFORMARENA_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The memory of a ConfigFile's entries, which differs by what the standard
// library offers. Only the library's own sources include it: the public
// headers hold the entries behind a pointer, so that no program sees this
// choice. Where the library has <memory_resource>, the map's nodes and the text
// of its keys come from an arena and are all freed together; where it has none,
// or when the build forces the replacement, nodes come from the heap one by one
// and each key owns its bytes.
#if __has_include(<version>)
#include <version>
#endif
#if defined(__cpp_lib_memory_resource) && \
    !defined(THREE_CITIES_NO_MEMORY_RESOURCE)
#include <memory_resource>
#define THREE_CITIES_ARENA 1
#else
#define THREE_CITIES_ARENA 0
#endif

namespace three_cities::platform {

#if THREE_CITIES_ARENA
// Where the arena's blocks come from: the heap, except that blocks of 2 MiB
// and more are given transparent huge pages where the system offers them,
// so that a large file's entries take a page fault per 2 MiB, not per 4 KiB.
std::pmr::memory_resource* arenaBlocks();

// The arena's first blocks lie inside the arena: room for the entries of a
// typical settings file, so that reading one allocates nothing more.
struct ArenaFirstBlocks {
  alignas(std::max_align_t) std::byte objects[std::size_t{3} << 12];
  std::byte bytes[std::size_t{1} << 12];
};

// Objects (the map's nodes) come from the arena itself, and text, which needs
// no alignment, from a stream of its own beside it: text of odd lengths
// between the nodes would leave a few bytes of padding before each node.
class Arena : private ArenaFirstBlocks,
              public std::pmr::monotonic_buffer_resource {
 public:
  Arena()
      : monotonic_buffer_resource(objects, sizeof objects, arenaBlocks()),
        text_(bytes, sizeof bytes, arenaBlocks()) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // `size` bytes with no alignment.
  char* allocateText(std::size_t size) {
    return static_cast<char*>(text_.allocate(size, 1));
  }

 private:
  std::pmr::monotonic_buffer_resource text_;
};
template <typename T>
using ArenaAllocator = std::pmr::polymorphic_allocator<T>;
// Bytes kept in the arena, at their exact length: found by their first byte,
// so their length is theirs to say.
using ArenaBytes = const char*;
// Text kept in the arena.
using ArenaText = std::string_view;
#else
// Nothing to hold: each node and key is its own allocation.
struct Arena {};
template <typename T>
using ArenaAllocator = std::allocator<T>;
using ArenaBytes = std::string;
using ArenaText = std::string;
#endif

// The allocator that takes its memory from `arena`, which must outlive every
// object allocated by it.
inline ArenaAllocator<char> allocatorOf([[maybe_unused]] Arena& arena) {
#if THREE_CITIES_ARENA
  return &arena;
#else
  return {};
#endif
}

// The first of the kept bytes.
inline const char* bytesOf(const ArenaBytes& bytes) {
#if THREE_CITIES_ARENA
  return bytes;
#else
  return bytes.data();
#endif
}

// `size` bytes, written by `fill(char* bytes)`, kept as long as the arena
// where there is one.
template <typename Fill>
ArenaBytes keepBytes([[maybe_unused]] Arena& arena, std::size_t size,
                     Fill fill) {
#if THREE_CITIES_ARENA
  char* bytes = arena.allocateText(size);
  fill(bytes);
  return bytes;
#else
  ArenaBytes kept(size, '\0');
  fill(kept.data());
  return kept;
#endif
}

// A copy of `text`, kept as long as the arena where there is one.
inline ArenaText keepText([[maybe_unused]] Arena& arena,
                          std::string_view text) {
#if THREE_CITIES_ARENA
  if (text.empty()) return {};
  char* bytes = arena.allocateText(text.size());
  return {bytes, text.copy(bytes, text.size())};
#else
  return ArenaText(text);
#endif
}

}  // namespace three_cities::platform

#endif  // THREE_CITIES_SRC_PLATFORMARENA_H_
