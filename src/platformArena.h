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
// and each key owns its text.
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

// The arena's first block lies inside the arena: room for the entries of a
// typical settings file, so that reading one allocates nothing more.
struct ArenaFirstBlock {
  alignas(std::max_align_t) std::byte bytes[std::size_t{1} << 14];
};

class Arena : private ArenaFirstBlock,
              public std::pmr::monotonic_buffer_resource {
 public:
  Arena() : monotonic_buffer_resource(bytes, sizeof bytes, arenaBlocks()) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
};
template <typename T>
using ArenaAllocator = std::pmr::polymorphic_allocator<T>;
// The text section + "/" + entry, kept in the arena at its exact length.
using ArenaText = std::string_view;
#else
// Nothing to hold: each node and key is its own allocation.
struct Arena {};
template <typename T>
using ArenaAllocator = std::allocator<T>;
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

// The key text section + "/" + entry; where there is an arena, the text
// lives in it and stays valid as long as the arena.
inline ArenaText keepKey([[maybe_unused]] Arena& arena,
                         std::string_view section, std::string_view entry) {
  const std::size_t size = section.size() + 1 + entry.size();
#if THREE_CITIES_ARENA
  auto* key = static_cast<char*>(arena.allocate(size, 1));
#else
  ArenaText text(size, '\0');
  char* key = text.data();
#endif
  key[section.copy(key, section.size())] = '/';
  entry.copy(key + section.size() + 1, entry.size());
#if THREE_CITIES_ARENA
  return {key, size};
#else
  return text;
#endif
}

}  // namespace three_cities::platform

#endif  // THREE_CITIES_SRC_PLATFORMARENA_H_
