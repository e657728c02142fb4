#!/usr/bin/env bash
# check.sh WORK_DIR: builds the consumer program in the three ways a
# programmer takes the configuration facility, with g++ and libstdc++ and
# with clang++-19 and libc++ 19, runs it on tests/data/basic.ini and compares
# its output with expected.txt:
#   - find_package on a tree installed from a build of the facility alone;
#   - pkg-config --cflags --libs on the same tree;
#   - add_subdirectory of the source tree, which must build no game and no
#     test, and need no GoogleTest;
# each also with names of the program's own that the library once used
# inside (consumer_own_names), and with a program that calls every public
# function and checks its result (consumer_every_call), also in libstdc++'s
# debug mode, which the library was not built in (consumer_debug_mode). The shared library, which
# must export its three public names alone under its SONAME, and serve the
# same program. A libc++ program must be refused, with a word, by the
# libstdc++ library's CMake package. Then a project that adds the facility as
# a subproject and installs and exports a library that links it, and one
# whose C++23 and empty build type the facility must leave alone.
# The libc++ library must take the library's own number to text (to_chars),
# as the project's configure check finds it there.
set -euo pipefail
# A check reads a pipe to its end (grep without -q): with pipefail, a grep
# that stopped at its first match could fail the pipe by the signal that its
# writer then gets.
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(realpath -m "$1")
data=$top/tests/data/basic.ini
failed=0

check_output() { # check_output WHAT PROGRAM [EXPECTED]
  if "$2" "$data" | cmp -s - "$here/${3:-expected.txt}"; then
    echo "passed: $1"
  else
    echo "FAILED: $1"; failed=1
  fi
}
check_every_call() { # check_every_call WHAT PROGRAM
  check_output "$1" "$2" every-call.txt
}

for toolchain in gcc libcxx; do
  if [ $toolchain = gcc ]; then
    cxx=g++; flags=""
  else
    cxx=clang++-19; flags="-stdlib=libc++"
  fi
  dir=$work/$toolchain
  rm -rf "$dir"
  mkdir -p "$dir"
  cmake_args=(-DCMAKE_CXX_COMPILER=$cxx "-DCMAKE_CXX_FLAGS=$flags"
    -DCMAKE_BUILD_TYPE=Release)

  # The facility alone, built and installed.
  cmake -S "$top" -B "$dir/library" "${cmake_args[@]}" -DTHREE_CITIES_GAME=OFF \
    -DCMAKE_INSTALL_PREFIX="$dir/prefix" > "$dir/log"
  cmake --build "$dir/library" >> "$dir/log"
  cmake --install "$dir/library" >> "$dir/log"

  cmake -S "$here" -B "$dir/find" "${cmake_args[@]}" \
    -DCMAKE_PREFIX_PATH="$dir/prefix" >> "$dir/log"
  cmake --build "$dir/find" >> "$dir/log"
  check_output "find_package, $cxx" "$dir/find/consumer"
  check_output "find_package with names of its own, $cxx" "$dir/find/consumer_own_names"
  check_every_call "find_package, every public call, $cxx" "$dir/find/consumer_every_call"
  check_every_call "find_package, every public call in libstdc++'s debug mode, $cxx" \
    "$dir/find/consumer_debug_mode"

  pc_dir=$(dirname "$(find "$dir/prefix" -name three-cities-config.pc)")
  # shellcheck disable=SC2046
  $cxx $flags -std=c++17 "$here/main.cpp" -o "$dir/pkg-config-consumer" \
    $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs three-cities-config)
  check_output "pkg-config, $cxx" "$dir/pkg-config-consumer"
  # shellcheck disable=SC2046
  $cxx $flags -std=c++17 -D_GLIBCXX_DEBUG "$here/everyCall.cpp" \
    -o "$dir/pkg-config-debug-mode" \
    $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs three-cities-config)
  check_every_call "pkg-config, every public call in libstdc++'s debug mode, $cxx" \
    "$dir/pkg-config-debug-mode"

  # The shared library.
  cmake -S "$top" -B "$dir/shared" "${cmake_args[@]}" -DTHREE_CITIES_GAME=OFF \
    -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$dir/shared-prefix" >> "$dir/log"
  cmake --build "$dir/shared" >> "$dir/log"
  cmake --install "$dir/shared" >> "$dir/log"
  shared=$(find "$dir/shared-prefix" -name libthree-cities-config.so.1)
  others=$(nm -D -C --defined-only "$shared" | cut -d' ' -f3- \
    | grep -v -E '^(Chameleon::|ConfigFile::|trim\(|THREE_CITIES_CONFIG_1$)' || true)
  if [ -n "$shared" ] && [ -z "$others" ] \
     && nm -D -C --defined-only "$shared" | grep ' ConfigFile::ConfigFile(' > /dev/null \
     && readelf -d "$shared" | grep 'SONAME.*\[libthree-cities-config\.so\.1\]' > /dev/null; then
    echo "passed: the shared library exports its three names alone, as libthree-cities-config.so.1, $cxx"
  else
    echo "FAILED: the shared library, $cxx: ${shared:-not installed}; also exported:"
    echo "$others" | head -n 20; failed=1
  fi
  cmake -S "$here" -B "$dir/find-shared" "${cmake_args[@]}" \
    -DCMAKE_PREFIX_PATH="$dir/shared-prefix" >> "$dir/log"
  cmake --build "$dir/find-shared" >> "$dir/log"
  check_output "find_package of the shared library, $cxx" "$dir/find-shared/consumer"
  check_every_call "find_package of the shared library, every public call in libstdc++'s debug mode, $cxx" \
    "$dir/find-shared/consumer_debug_mode"

  if [ $toolchain = libcxx ]; then
    # The libstdc++ library, installed in the first round.
    if cmake -S "$here" -B "$dir/find-other-library" "${cmake_args[@]}" \
         -DCMAKE_PREFIX_PATH="$work/gcc/prefix" > "$dir/other-library.log" 2>&1; then
      echo "FAILED: a libc++ program took the libstdc++ library"; failed=1
    # CMake wraps the message: its words are searched for with the line
    # ends folded into blanks.
    elif tr -s ' \n' '  ' < "$dir/other-library.log" \
         | grep "was built with libstdc++, and this project's C++ compiler" > /dev/null; then
      echo "passed: a libc++ program is refused the libstdc++ library, with a word"
    else
      echo "FAILED: a libc++ program refused the libstdc++ library without a word"
      failed=1
    fi
  fi

  cmake -S "$here" -B "$dir/subdirectory" "${cmake_args[@]}" \
    -DTHREE_CITIES_SOURCE="$top" >> "$dir/log"
  cmake --build "$dir/subdirectory" >> "$dir/log"
  check_output "add_subdirectory, $cxx" "$dir/subdirectory/consumer"
  check_output "add_subdirectory with names of its own, $cxx" \
    "$dir/subdirectory/consumer_own_names"
  check_every_call "add_subdirectory, every public call in libstdc++'s debug mode, $cxx" \
    "$dir/subdirectory/consumer_debug_mode"
  if [ -n "$(find "$dir/subdirectory/three-cities" -name 'three-cities' -type f)" ] \
     || [ -d "$dir/subdirectory/three-cities/tests" ]; then
    echo "FAILED: add_subdirectory built the game or its tests"; failed=1
  fi

  if [ $toolchain = libcxx ]; then
    library=$(find "$dir/prefix" -name libthree-cities-config.a)
    if nm -C "$library" | grep ' U std::__1::to_chars(.*double' > /dev/null; then
      echo "passed: the libc++ library converts numbers with to_chars"
    else
      echo "FAILED: the libc++ library does not use to_chars"; failed=1
    fi
  fi
done

dir=$work/exporter
rm -rf "$dir"
if cmake -S "$here/exporter" -B "$dir/build" -DTHREE_CITIES_SOURCE="$top" \
     -DCMAKE_INSTALL_PREFIX="$dir/prefix" > "$dir.log" 2>&1 \
   && cmake --build "$dir/build" >> "$dir.log" 2>&1 \
   && cmake --install "$dir/build" >> "$dir.log" 2>&1 \
   && [ -f "$dir/prefix/lib/cmake/exporter/exporter-targets.cmake" ]; then
  echo "passed: a subproject's own library that links the facility, exported"
else
  echo "FAILED: a subproject's own library that links the facility, exported (see $dir.log)"
  failed=1
fi
dir=$work/parent
rm -rf "$dir"
if cmake -S "$here/parent" -B "$dir" -DTHREE_CITIES_SOURCE="$top" > "$dir.log" 2>&1 \
   && cmake --build "$dir" -- VERBOSE=1 >> "$dir.log" 2>&1 \
   && grep -E 'ConfigFile\.cpp' "$dir.log" | grep -E -- '-std=(c|gnu)\+\+23' > /dev/null \
   && ! grep -E 'ConfigFile\.cpp' "$dir.log" | grep -E -- '-O[1-3s]|-DNDEBUG' > /dev/null \
   && [ ! -e "$dir/compile_commands.json" ] \
   && "$dir/parent" "$data" | cmp -s - "$here/expected.txt"; then
  echo "passed: a parent's C++23, empty build type and compile database stay its own"
else
  echo "FAILED: a parent's C++23, empty build type and compile database (see $dir.log)"
  failed=1
fi
exit $failed
