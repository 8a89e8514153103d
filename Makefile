# Thin wrappers around the CMake presets (CMakePresets.json). Each target
# installs what it needs first.
#   dev      build/          everyday work: run, test, bench
#   release  build-release/  what ships: install, package
JOBS ?= $(shell nproc)
# Most tests wait on timers and real-time audio, so more of them run at once than there are cores.
TEST_JOBS ?= $(JOBS)
# configure, build and test take another preset too: make test PRESET=asan
PRESET ?= dev
BUILD := build
RELEASE := build-release

.PHONY: all deps configure build run test bench desktops fuzz fuzz-replay release install package clean

all: build

deps:
	bash scripts/deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j$(JOBS)

# The game with its audio module, the Maker and the checker: the tests wait for make test.
run: configure
	cmake --build --preset dev -j$(JOBS) --target plonkies plonkies-maker plonkies-controle
	$(BUILD)/bin/plonkies

test: build
	ctest --preset $(PRESET) -j$(TEST_JOBS)

bench: configure
	cmake --build --preset dev -j$(JOBS) --target bench

# The game's windows under openbox, Mutter, KWin and weston (X11 and Wayland),
# each on a screen of its own: tests/desktops/run-matrix, by hand, not in CI.
# The compositors are not in scripts/deps (README, "Desktops").
desktops: configure
	cmake --build --preset dev -j$(JOBS) --target plonkies
	tests/desktops/run-matrix $(SESSIONS)

# The readers' libFuzzer targets, built with clang in build-fuzz/: each runs
# FUZZ_SECONDS (or FUZZ_RUNS executions); fuzz-replay only replays the seeds.
FUZZ_SECONDS ?= 60
fuzz: deps
	JOBS=$(JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

fuzz-replay: deps
	JOBS=$(JOBS) bash fuzz/run.sh replay

# The game, the checker, the audio module, the icons, the manual pages and the
# changelog: what install and package ship (CMake target "shipped"); no tests.
release: deps
	cmake --preset release
	cmake --build --preset release -j$(JOBS) --target shipped

# DESTDIR=... stages the files elsewhere, as packagers expect.
PREFIX ?= /usr/local
install: release
	cmake --install $(RELEASE) --prefix $(PREFIX)

# The Debian package, plonkies_<version>_<arch>.deb in $(RELEASE); it builds
# nothing beyond the release target.
package: release
	cmake --build --preset release --target package

clean:
	rm -rf $(BUILD) $(RELEASE) build-asan build-fuzz
