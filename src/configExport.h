#ifndef THREE_CITIES_SRC_CONFIGEXPORT_H_
#define THREE_CITIES_SRC_CONFIGEXPORT_H_

// The library is C++17, and so are the programs that include its headers.
#if (defined(_MSVC_LANG) && _MSVC_LANG < 201703L) || \
    (!defined(_MSVC_LANG) && __cplusplus < 201703L)
#error \
    "the three-cities configuration library needs C++17 or later (-std=c++17)"
#endif

// Marks the names that the configuration library shows to the programs that
// link it. The library is built with every other name hidden, so that a
// shared library built from it exports its interface alone. Where the
// compiler knows no visibility, the mark is empty.
#if defined(__has_attribute)
#if __has_attribute(visibility)
#define THREE_CITIES_CONFIG_API __attribute__((visibility("default")))
#endif
#endif
#ifndef THREE_CITIES_CONFIG_API
#define THREE_CITIES_CONFIG_API
#endif

#endif  // THREE_CITIES_SRC_CONFIGEXPORT_H_
