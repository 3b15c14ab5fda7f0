# The everyday commands. CMake does the building; see CMakePresets.json.

PRESET ?= release
JOBS ?= $(shell getconf _NPROCESSORS_ONLN)

.PHONY: all run test lint format fuzz clean

all:
	@scripts/install-packages build
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target plovix

# The engine keeps its logs, books and games in run/.
run: all
	@scripts/lay-out-run run
	@cd run && ../build/$(PRESET)/plovix

test:
	@scripts/install-packages build test
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET) --parallel $(JOBS)

lint:
	@scripts/install-packages build test lint
	cmake --preset release
	scripts/lint

format:
	@scripts/install-packages lint
	scripts/lint --fix-format

# Builds the fuzz targets for libFuzzer; scripts/fuzz runs them.
fuzz:
	@scripts/install-packages fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz

clean:
	rm -rf build
