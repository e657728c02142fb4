# A thin front over CMake: `make play` builds and starts the game, `make test`
# builds and runs every test.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
MARKER := $(BUILD_DIR)/.configured

.PHONY: all play test clean distclean bench bench-game soak sanitize sanitize-build lint fuzz fuzz-game \
  test-libcxx test-libcxx14 test-windows test-m32 package package-windows

all: $(MARKER)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Configure once; later builds let CMake notice its own changes.
$(MARKER):
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	touch $@

play: all
	@./$(BUILD_DIR)/three-cities

test: all
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	-cmake --build $(BUILD_DIR) --target clean

distclean:
	rm -rf $(BUILD_DIR) build-*

# Benchmarks (not tests): the configuration facility, then the game against
# its floor on a long scripted session.
bench: $(MARKER)
	cmake --build $(BUILD_DIR) --target bench
	$(MAKE) bench-game

bench-game: all
	cmake --build $(BUILD_DIR) --target floor
	python3 bench/game_bench.py $(BUILD_DIR) $(SOAK_OPERATIONS)

# A long session in the sanitizer build, twice, and the memory it takes.
SOAK_OPERATIONS ?= 1000000
soak: all sanitize-build
	python3 bench/soak.py $(SANITIZE_DIR) $(BUILD_DIR) $(SOAK_OPERATIONS)

# Every test again, in a build with AddressSanitizer and UndefinedBehavior-
# Sanitizer that stops at the first report.
SANITIZE_DIR ?= build-sanitize
SANITIZE_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

sanitize-build:
	test -f $(SANITIZE_DIR)/.configured || { cmake -S . -B $(SANITIZE_DIR) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTHREE_CITIES_SANITIZE=ON $(CMAKE_FLAGS) && touch $(SANITIZE_DIR)/.configured; }
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

sanitize: sanitize-build
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# Static analysis and formatting; any finding fails. Chameleon converts
# implicitly from text and numbers on purpose, so cppcheck's advice to make
# its constructors explicit is turned off for that header alone.
lint: $(MARKER)
	clang-tidy -p $(BUILD_DIR) --quiet src/*.cpp
	cppcheck --enable=warning,style,performance,portability --std=c++17 \
	  --error-exitcode=1 --inline-suppr --quiet \
	  --suppress=noExplicitConstructor:src/Chameleon.h -I src src
	clang-format --dry-run --Werror src/*.cpp src/*.h tests/*.cpp tests/*.h \
	  bench/*.cpp bench/*.h $(wildcard fuzz/*.cpp)

# Fuzzing for FUZZ_SECONDS per target: the configuration reader and the
# text-backed value with libFuzzer in the sanitizer build, the whole game
# out of process with AFL++ (package afl++). New inputs go to build
# directories; a crash stops with its file named, to be saved under
# fuzz/regressions/.
FUZZ_SECONDS ?= 20
FUZZ_WORK := $(SANITIZE_DIR)/fuzz-work
AFL_DIR ?= build-afl

# The configuration fuzzer writes each input to a file, in memory where it can.
FUZZ_TMPDIR := $(if $(wildcard /dev/shm),/dev/shm,/tmp)

fuzz: sanitize-build
	for target in config chameleon; do \
	  mkdir -p $(FUZZ_WORK)/$$target && \
	  TMPDIR=$(FUZZ_TMPDIR) $(SANITIZE_ENV) $(SANITIZE_DIR)/fuzz/$${target}_fuzz \
	    -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_WORK)/$$target- \
	    $(FUZZ_WORK)/$$target fuzz/corpus/$$target || exit 1; \
	done
	$(MAKE) fuzz-game

fuzz-game:
	test -f $(AFL_DIR)/.configured || { AFL_USE_ASAN=1 AFL_USE_UBSAN=1 \
	  cmake -S . -B $(AFL_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_COMPILER=afl-clang-fast++ -DTHREE_CITIES_TESTS=OFF \
	  && touch $(AFL_DIR)/.configured; }
	AFL_USE_ASAN=1 AFL_USE_UBSAN=1 cmake --build $(AFL_DIR) -j $(JOBS) \
	  --target three-cities
	rm -rf $(AFL_DIR)/findings
	AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 \
	  AFL_SKIP_CRASHES=1 AFL_QUIET=1 \
	  afl-fuzz -V $(FUZZ_SECONDS) -t 2000 -G 65536 -m none -i fuzz/corpus/game \
	    -o $(AFL_DIR)/findings -- $(AFL_DIR)/three-cities > $(AFL_DIR)/afl.log
	tail -n 3 $(AFL_DIR)/afl.log
	@found=$$(find $(AFL_DIR)/findings/default/crashes \
	  $(AFL_DIR)/findings/default/hangs -type f -name 'id:*' | head -n 5); \
	if [ -n "$$found" ]; then echo "AFL++ found: $$found"; exit 1; fi

# The same tests on other standard libraries and targets, each in a build
# directory of its own. GoogleTest is built there from the system's sources
# (package googletest) with the same compiler and library.
GTEST_SOURCE ?= /usr/src/googletest/googletest
COMMA := ,
OTHER_TARGET = test -f $(1)/.configured || { cmake -S . -B $(1) \
  -DCMAKE_BUILD_TYPE=Release -DTHREE_CITIES_GTEST_SOURCE=$(GTEST_SOURCE) \
  $(2) $(CMAKE_FLAGS) && touch $(1)/.configured; }; \
  cmake --build $(1) -j $(JOBS)

# clang 19 with libc++ 19, the standard library of macOS.
test-libcxx:
	$(call OTHER_TARGET,build-libcxx,-DCMAKE_CXX_COMPILER=clang++-19 \
	  -DCMAKE_CXX_FLAGS=-stdlib=libc++)
	ctest --test-dir build-libcxx --output-on-failure -j $(JOBS)

# clang 14 with libc++ 14, which has neither <memory_resource> nor the
# floating-point conversions of <charconv>, like the libc++ of older macOS
# releases. libc++ 14 cannot be installed beside libc++ 19, so its packages
# are downloaded and unpacked into the build directory.
LIBCXX14 := $(CURDIR)/build-libcxx14/libc++14
LIBCXX14_PACKAGES := libc++-14-dev libc++abi-14-dev libc++1-14 libc++abi1-14 \
  libunwind-14
test-libcxx14:
	test -d $(LIBCXX14) || { mkdir -p build-libcxx14/debs && cd build-libcxx14/debs \
	  && { apt-get download $(LIBCXX14_PACKAGES) || { apt-get update -q \
	       && apt-get download $(LIBCXX14_PACKAGES); }; } \
	  && for deb in *.deb; do dpkg-deb -x $$deb $(LIBCXX14) || exit 1; done; }
	$(call OTHER_TARGET,build-libcxx14,\
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  "-DCMAKE_CXX_FLAGS=-nostdinc++ -isystem $(LIBCXX14)/usr/lib/llvm-14/include/c++/v1 -Wno-unused-command-line-argument" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-nostdlib++ -L$(LIBCXX14)/usr/lib/llvm-14/lib -Wl$(COMMA)-rpath$(COMMA)$(LIBCXX14)/usr/lib/llvm-14/lib -lc++ -lc++abi")
	ctest --test-dir build-libcxx14 --output-on-failure -j $(JOBS)

# Windows x86-64 by MinGW-w64, every test under wine.
WINDOWS_BUILD = $(call OTHER_TARGET,build-windows,\
  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake)
test-windows:
	$(WINDOWS_BUILD)
	WINEPREFIX=$(CURDIR)/build-windows/wine WINEDEBUG=-all wineboot -i
	ctest --test-dir build-windows --output-on-failure -j $(JOBS)

# 32-bit x86 Linux.
test-m32:
	$(call OTHER_TARGET,build-m32,\
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/linux-i686.cmake)
	ctest --test-dir build-m32 --output-on-failure -j $(JOBS)

# The Debian package, laid out and hardened as Debian wants a game, into
# $(BUILD_DIR)/ (needs dpkg-dev for the dependencies; lintian checks it).
DEB_DIR := $(BUILD_DIR)/debian-package
package:
	test -f $(DEB_DIR)/.configured || { cmake -S . -B $(DEB_DIR) \
	  -DCMAKE_BUILD_TYPE=Release -DTHREE_CITIES_TESTS=OFF \
	  -DTHREE_CITIES_DEBIAN_PACKAGE=ON $(CMAKE_FLAGS) \
	  && touch $(DEB_DIR)/.configured; }
	cmake --build $(DEB_DIR) -j $(JOBS)
	cpack --config $(DEB_DIR)/CPackConfig.cmake -B $(BUILD_DIR)

# The Windows zip, into build-windows/.
package-windows:
	$(WINDOWS_BUILD)
	cd build-windows && cpack --config CPackConfig.cmake
