# The two commands a developer needs: `make run` and `make test`; `make check` is the edit loop.
# Each installs what is missing first.
.PHONY: all packages configure build run test check lint screenshot fuzz bench dist FORCE

# The builds make test runs: the program and every test with each Windows compiler (tools and
# tests under Wine), and the unit tests on this machine under the sanitizers.
PRESETS := mingw-wine clang-wine sanitize

all: build

packages:
	@scripts/install-packages.sh

# A build folder is configured once (and again when the presets change: CMake leaves a cache that
# did not change as it was); after that the build itself configures again whenever a CMake file
# changes. A folder configured by hand without the tests (-DBUILD_TESTING=OFF) is configured
# again from its preset, which turns them on.
build/%/CMakeCache.txt: CMakePresets.json | packages
	@cmake --preset $* >/dev/null && touch $@
without_tests := $(shell grep -L '^BUILD_TESTING:BOOL=ON$$' $(PRESETS:%=build/%/CMakeCache.txt) 2>/dev/null)
$(without_tests): FORCE
FORCE:

configure: $(PRESETS:%=build/%/CMakeCache.txt)

build: configure
	@for preset in $(PRESETS); do cmake --build --preset $$preset -j2 || exit; done

# Only what the run needs: the program, and the form compiler that compiles its form.
run: build/mingw-wine/CMakeCache.txt
	@cmake --build --preset mingw-wine -j2 --target Quorvane
	@scripts/run.sh

# Every build and every test; every test set runs even if another fails, so that one run reports
# every failure.
test: configure
	@scripts/test.sh

# The edit loop: the GCC build, its unit tests and its end-to-end tests, less the slow proofs
# (the soak test, the reproducible build and the release packages), which make test runs.
check: build/mingw-wine/CMakeCache.txt
	@scripts/test.sh check

# Format, static analysis, shell scripts and workflows; the analysis reads the compile databases
# that configuring writes: the clang Windows build's, the sanitizer build's, and the fuzzer's, which
# only clang builds.
lint: build/clang-wine/CMakeCache.txt build/sanitize/CMakeCache.txt build/fuzz/CMakeCache.txt
	@scripts/lint.sh build/clang-wine build/sanitize build/fuzz

# Regenerates the README's picture of the program under the window manager.
screenshot: build/mingw-wine/CMakeCache.txt
	@cmake --build --preset mingw-wine -j2 --target Quorvane
	@env -u DISPLAY scripts/run.sh
	@mkdir -p docs && cp build/screenshot.png docs/screenshot.png

# Runs the stored form fuzzer for FUZZ_SECONDS seconds.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-packages.sh clang libclang-rt-14-dev
	@tests/fuzz/run.sh $(FUZZ_SECONDS)

# Measures the program against a bare Win32 window under Wine and prints the figures.
bench: build/mingw-wine/CMakeCache.txt
	@cmake --build --preset mingw-wine -j2 --target Quorvane startup_bench handwritten_program \
	  bare_window quorvane_without_icon
	@bench/run.sh build/mingw-wine

# The release packages in dist/: the MSI, the portable zip and SHA256SUMS (README, "Release").
# They are signed when SIGN_PKCS12 and SIGN_PASSWORD_FILE name a certificate and its password
# file (make passes them on, from its command line or the environment).
dist: build/mingw-wine/CMakeCache.txt
	@cmake --build --preset mingw-wine --target dist -j2

# Tries the committed work (HEAD) on a bare Debian 12, in a root of its own: `make run` as a user
# who may use sudo, then the CI run as root (scripts/bare-debian.sh). On this machine it installs
# only debootstrap. It downloads about a gigabyte, so make test leaves it out.
.PHONY: bare-debian
bare-debian:
	@scripts/bare-debian.sh
