# A thin front over CMake: `make play` builds and starts the game, `make test`
# builds and runs every test. Every build directory is configured through
# `configure` below, so a change of flags always reaches CMake.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all play test clean distclean bench bench-game soak sanitize \
  sanitize-build lint fuzz fuzz-game test-libcxx test-libcxx14 test-windows \
  libcxx-build bench-libcxx test-m32 test-debian11 test-debian13 test-library test-shared \
  test-dev-package package package-windows \
  web serve-web package-web test-web test-web-node bench-web lint-web mutation-web

# $(call configure,DIR,CMAKE ARGUMENTS): configures DIR unless it was last
# configured with exactly these arguments. The arguments may hold double
# quotes but no single quotes.
configure = @args='-S . -B $(1) $(strip $(2))'; \
  if [ "$$(cat $(1)/.configure-args 2>/dev/null)" != "$$args" ]; then \
    echo "cmake $$args"; eval "cmake $$args" || exit 1; \
    echo "$$args" > $(1)/.configure-args; \
  fi

# $(call ctest,DIR[,ENVIRONMENT]): every test of DIR; a directory without
# tests fails.
ctest = cd $(1) && $(2) ctest --output-on-failure --no-tests=error -j $(JOBS)

MAIN_CONFIGURE = $(call configure,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS))

all:
	$(MAIN_CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game alone: playing needs no test framework.
play:
	$(MAIN_CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target three-cities
	@./$(BUILD_DIR)/three-cities

test: all
	$(call ctest,$(BUILD_DIR))

clean:
	-cmake --build $(BUILD_DIR) --target clean

# Removes every build directory, including the unpacked libc++ 14 and the
# Debian systems of test-debian11 and test-debian13.
distclean:
	rm -rf $(BUILD_DIR) build-*

# Benchmarks (not tests): the configuration facility, then the game against
# its floor on a long scripted session.
bench: all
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
	$(call configure,$(SANITIZE_DIR),-DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DTHREE_CITIES_SANITIZE=ON $(CMAKE_FLAGS))
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

sanitize: sanitize-build
	$(call ctest,$(SANITIZE_DIR),$(SANITIZE_ENV))

# Static analysis and formatting; any finding fails. Chameleon converts
# implicitly from text and numbers on purpose, so cppcheck's advice to make
# its constructors explicit is turned off for that header alone.
lint: all lint-web
	clang-tidy -p $(BUILD_DIR) --quiet src/*.cpp
	cppcheck --enable=warning,style,performance,portability --std=c++17 \
	  --error-exitcode=1 --inline-suppr --quiet \
	  --suppress=noExplicitConstructor:src/Chameleon.h -I src src
	clang-format --dry-run --Werror src/*.cpp src/*.h tests/*.cpp tests/*.h \
	  bench/*.cpp bench/*.h $(wildcard fuzz/*.cpp)

# ESLint and TypeScript's checker over the page's modules, its node tools and
# its tests (web/eslint.config.mjs, web/tsconfig.json, web/test/tsconfig.json),
# every parameter of the page and the tools typed; the modules that need no
# browser (web/page/core/) are checked again without the DOM
# (web/tsconfig.core.json).
lint-web: web/node_modules
	cd web && node_modules/.bin/eslint . && node_modules/.bin/tsc -p tsconfig.json \
	  && node_modules/.bin/tsc -p tsconfig.core.json && node_modules/.bin/tsc -p test/tsconfig.json

# Fuzzing for FUZZ_SECONDS per target: the configuration reader and the
# text-backed value with libFuzzer in the sanitizer build, the whole game
# out of process with AFL++ (package afl++). The seeds are the tests' own
# files; new inputs go to build directories, and a crash stops with its file
# named, to be saved under fuzz/regressions/.
FUZZ_SECONDS ?= 20
FUZZ_WORK := $(SANITIZE_DIR)/fuzz-work
AFL_DIR ?= build-afl

# The configuration fuzzer writes each input to a file, in memory where it can.
FUZZ_TMPDIR := $(if $(wildcard /dev/shm),/dev/shm,/tmp)

fuzz: sanitize-build
	for target in config:tests/data chameleon:fuzz/corpus/chameleon; do \
	  name=$${target%%:*}; seeds=$${target#*:}; \
	  mkdir -p $(FUZZ_WORK)/$$name && \
	  TMPDIR=$(FUZZ_TMPDIR) $(SANITIZE_ENV) $(SANITIZE_DIR)/fuzz/$${name}_fuzz \
	    -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_WORK)/$$name- \
	    $(FUZZ_WORK)/$$name $$seeds fuzz/regressions/$$name || exit 1; \
	done
	$(MAKE) fuzz-game

# AFL++ takes one seed directory: the transcripts' inputs and the saved
# regressions, gathered there.
fuzz-game:
	$(call configure,$(AFL_DIR),-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_COMPILER=afl-clang-fast++ -DTHREE_CITIES_TESTS=OFF)
	AFL_USE_ASAN=1 AFL_USE_UBSAN=1 cmake --build $(AFL_DIR) -j $(JOBS) \
	  --target three-cities
	rm -rf $(AFL_DIR)/findings $(AFL_DIR)/seeds
	mkdir -p $(AFL_DIR)/seeds
	cp tests/transcripts/*.in $(wildcard fuzz/regressions/game/*) $(AFL_DIR)/seeds
	AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 \
	  AFL_SKIP_CRASHES=1 AFL_QUIET=1 \
	  afl-fuzz -V $(FUZZ_SECONDS) -t 2000 -G 65536 -m none -i $(AFL_DIR)/seeds \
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
# $(call other_target,DIR,CMAKE ARGUMENTS)
other_target = $(call configure,$(1),-DCMAKE_BUILD_TYPE=Release \
  -DTHREE_CITIES_GTEST_SOURCE=$(GTEST_SOURCE) $(2) $(CMAKE_FLAGS)); \
  cmake --build $(1) -j $(JOBS)

# clang 19 with libc++ 19, the standard library of macOS.
LIBCXX_DIR ?= build-libcxx
libcxx-build:
	$(call other_target,$(LIBCXX_DIR),-DCMAKE_CXX_COMPILER=clang++-19 \
	  -DCMAKE_CXX_FLAGS=-stdlib=libc++)

test-libcxx: libcxx-build
	$(call ctest,$(LIBCXX_DIR))

# The reads of the small and 1 MB files and the number conversions with
# libstdc++ and then libc++, for the libc++ column of the tables.
bench-libcxx: all libcxx-build
	cmake --build $(BUILD_DIR) --target config_bench bench_data
	cmake --build $(LIBCXX_DIR) --target config_bench bench_data
	$(BUILD_DIR)/bench/config_bench $(BUILD_DIR)/bench/data 11 small 1mb numbers
	$(LIBCXX_DIR)/bench/config_bench $(BUILD_DIR)/bench/data 11 small 1mb numbers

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
	$(call other_target,build-libcxx14,\
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  "-DCMAKE_CXX_FLAGS=-nostdinc++ -isystem $(LIBCXX14)/usr/lib/llvm-14/include/c++/v1 -Wno-unused-command-line-argument" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-nostdlib++ -L$(LIBCXX14)/usr/lib/llvm-14/lib -Wl$(COMMA)-rpath$(COMMA)$(LIBCXX14)/usr/lib/llvm-14/lib -lc++ -lc++abi")
	$(call ctest,build-libcxx14)

# Windows x86-64 by MinGW-w64, every test under wine.
WINDOWS_BUILD = $(call other_target,build-windows,\
  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake)
# One wine server stays up for the whole run: a test that starts while an
# idle server is shutting down fails with "Connection reset by peer".
WINE_ENV := WINEPREFIX=$(CURDIR)/build-windows/wine WINEDEBUG=-all
test-windows:
	$(WINDOWS_BUILD)
	-$(WINE_ENV) wineserver -k 2>/dev/null
	mkdir -p build-windows/wine
	$(WINE_ENV) wineserver -p
	$(WINE_ENV) wineboot -i
	$(call ctest,build-windows); status=$$?; $(WINE_ENV) wineserver -k; \
	  exit $$status

# 32-bit x86 Linux.
test-m32:
	$(call other_target,build-m32,\
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/linux-i686.cmake)
	$(call ctest,build-m32)

# `make test` on a clone of HEAD inside a minimal Debian 11 or 13 that has
# only README's apt-get line installed (needs root and debootstrap; the
# system is kept in the build directory for later runs).
test-debian11:
	.ci/test-debian-release bullseye build-debian11

test-debian13:
	.ci/test-debian-release trixie build-debian13

# A program outside the tree takes the configuration facility by
# find_package, pkg-config and add_subdirectory, with g++ and libstdc++ and
# with clang 19 and libc++ 19, static and shared, also in libstdc++'s debug
# mode (where a program calls every public function and checks each result);
# a libc++ program is refused the libstdc++ package, and a C++23
# parent keeps its settings. Then the -dev package of `make package` is
# installed into a minimal Debian 12 with g++ and pkg-config, and the same
# program builds there against it.
test-library:
	tests/consumer/check.sh build-consumer

# The whole project as a distribution builds a shared library, with
# BUILD_SHARED_LIBS=ON: the game, the tests and the shared library they use.
test-shared:
	$(MAKE) test BUILD_DIR=build-shared CMAKE_FLAGS="$(CMAKE_FLAGS) -DBUILD_SHARED_LIBS=ON"

test-dev-package: package
	.ci/test-dev-package build-debian12 $(BUILD_DIR)/libthree-cities-config-dev_1.0_amd64.deb

# The game in a web page (Debian's emscripten and node; npm fetches xterm.js
# and a QR encoder, and for the tests playwright-core and puppeteer-core, as
# web/package-lock.json pins them). The site goes to build-web/site/; the
# tests drive Debian's chromium and firefox-esr.
WEB_DIR := build-web
EMSCRIPTEN_TOOLCHAIN = $(shell em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
# Debian's emscripten finds its node modules only through NODE_PATH.
web test-web bench-web: export NODE_PATH := $(or $(NODE_PATH),/usr/share/nodejs)

web/node_modules: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund
	touch $@

web: web/node_modules
	$(call configure,$(WEB_DIR),-DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG" \
	  -DTHREE_CITIES_TESTS=OFF $(CMAKE_FLAGS))
	cmake --build $(WEB_DIR) -j $(JOBS)
	node web/tools/build-site.js $(WEB_DIR) $(WEB_DIR)/site

serve-web: web
	node web/tools/serve.js $(WEB_DIR)/site $(or $(PORT),8000)

package-web: web
	cd $(WEB_DIR)/site && cmake -E tar cf ../three-cities-web.zip --format=zip .
	@echo "$(WEB_DIR)/three-cities-web.zip"

# The page's modules under node: its rules, the game's life among them,
# without the WebAssembly build, in seconds.
test-web-node: web/node_modules
	node --test $(wildcard web/test/*.mjs)

# The server and the page's modules under node, every transcript under
# node, then typed into the page in headless Chromium, played by touch on an
# emulated phone and tablet, checked by axe-core, resumed after a reload,
# installed, played offline and saved; the ways a kept game could be lost;
# a game passed on by link, and links refused; last, the typed
# transcripts, editing, pastes, resuming, offline play and game links again
# in Firefox (Debian's firefox-esr, driven by puppeteer-core).
test-web: web test-web-node
	node web/test/serve.js $(WEB_DIR)
	node web/test/node-transcripts.js $(WEB_DIR) tests/transcripts
	node web/test/browser.js $(WEB_DIR) tests/transcripts
	node web/test/touch.js $(WEB_DIR) tests/transcripts
	node web/test/accessibility.js $(WEB_DIR)
	node web/test/keep.js $(WEB_DIR) tests/transcripts
	node web/test/neverLost.js $(WEB_DIR) tests/transcripts
	node web/test/link.js $(WEB_DIR) tests/transcripts
	node web/test/browser.js $(WEB_DIR) tests/transcripts firefox
	node web/test/keep.js $(WEB_DIR) tests/transcripts firefox
	node web/test/link.js $(WEB_DIR) tests/transcripts firefox

# Mutation testing of the page's modules that hold its rules, against their
# node tests (web/stryker.config.mjs); a report, not a test. The score of
# each module is printed; the report goes to build-web/mutation/.
mutation-web: web/node_modules
	cd web && node_modules/.bin/stryker run

# The page's size and speed, its server under floods, and every transcript
# played apart by link.
bench-web: web
	node web/tools/bench.js $(WEB_DIR)
	node web/tools/bench-serve.js $(WEB_DIR)
	node web/tools/bench-links.js $(WEB_DIR) tests/transcripts

# The Debian package, laid out and hardened as Debian wants a game, into
# $(BUILD_DIR)/ (needs dpkg-dev for the dependencies; lintian checks it).
DEB_DIR := $(BUILD_DIR)/debian-package
package:
	$(call configure,$(DEB_DIR),-DCMAKE_BUILD_TYPE=Release \
	  -DTHREE_CITIES_TESTS=OFF -DTHREE_CITIES_DEBIAN_PACKAGE=ON $(CMAKE_FLAGS))
	cmake --build $(DEB_DIR) -j $(JOBS)
	cpack --config $(DEB_DIR)/CPackConfig.cmake -B $(BUILD_DIR)

# The Windows zip, into build-windows/; its README.txt must read the same
# in every Windows editor.
package-windows:
	$(WINDOWS_BUILD)
	cd build-windows && cpack --config CPackConfig.cmake
	rm -rf build-windows/unzipped && mkdir build-windows/unzipped
	cd build-windows/unzipped && cmake -E tar xf ../three-cities-1.0-win64.zip
	cmake -DFILE=$(CURDIR)/build-windows/unzipped/three-cities-1.0-win64/README.txt \
	  -P cmake/check_plain_text.cmake
