# A thin front over CMake: `make play` builds and starts the game, `make test`
# builds and runs every test.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
MARKER := $(BUILD_DIR)/.configured

.PHONY: all play test clean distclean bench sanitize lint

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

# Benchmarks of the configuration facility (not tests).
bench: $(MARKER)
	cmake --build $(BUILD_DIR) --target bench

# Every test again, in a build with AddressSanitizer and UndefinedBehavior-
# Sanitizer that stops at the first report.
SANITIZE_DIR ?= build-sanitize
sanitize:
	test -f $(SANITIZE_DIR)/.configured || { cmake -S . -B $(SANITIZE_DIR) \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DTHREE_CITIES_SANITIZE=ON $(CMAKE_FLAGS) && touch $(SANITIZE_DIR)/.configured; }
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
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
	  bench/*.cpp $(wildcard fuzz/*.cpp)
