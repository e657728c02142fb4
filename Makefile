# A thin front over CMake: `make play` builds and starts the game, `make test`
# builds and runs every test.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
MARKER := $(BUILD_DIR)/.configured

.PHONY: all play test clean distclean bench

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
