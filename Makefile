# The two commands a developer needs: `make run` and `make test`; `make check` is the edit loop.
# Each installs what is missing first. A run that takes long goes through scripts/group.sh, the
# one place that stops it: Ctrl-C or a termination ends everything it started.
.PHONY: packages run test check lint screenshot fuzz bench dist

# The builds make test runs, one after another, each configured, built and tested by its workflow
# preset: the program and every test with each Windows compiler (tools and tests under Wine), the
# unit tests on this machine under the sanitizers, and the stored form fuzzer (built only; make
# fuzz runs it).
PRESETS := mingw-wine clang-wine sanitize fuzz

# Each build is parallel within itself; the targets here run one after another even under -j, as
# make test's workflows must.
.NOTPARALLEL:

export CMAKE_BUILD_PARALLEL_LEVEL ?= $(shell nproc)

packages:
	@scripts/install-packages.sh

# A build folder that make run, lint and the other targets below need is configured once, and again
# when the presets change; after that its build configures it again whenever a CMake file changes.
# make test's workflows configure it every time.
build/%/CMakeCache.txt: CMakePresets.json | packages
	@cmake --preset $* >/dev/null && touch $@

# Only what the run needs: the program, and the form compiler that compiles its form.
run: build/mingw-wine/CMakeCache.txt
	@cmake --build --preset mingw-wine --target Quorvane
	@scripts/group.sh scripts/run.sh build/mingw-wine/Quorvane.exe

# Every build and every test. Each workflow runs even if another failed, so that one run reports
# every failure; a workflow whose build fails runs no tests, and make test fails.
test: packages
	@$(MAKE) --no-print-directory -k $(PRESETS:%=workflow/%)

workflow/%:
	@scripts/group.sh cmake --workflow --preset $*

# The edit loop: the GCC build and its tests less those labelled slow (the soak test, the
# reproducible build, the release packages, the Wine prefix test), which make test runs.
check: packages
	@scripts/group.sh cmake --workflow --preset check

# Format, static analysis, shell scripts and workflows; the analysis reads the compile databases
# that configuring writes: the clang Windows build's, the sanitizer build's, and the fuzzer's, which
# only clang builds.
lint: build/clang-wine/CMakeCache.txt build/sanitize/CMakeCache.txt build/fuzz/CMakeCache.txt
	@scripts/group.sh scripts/lint.sh build/clang-wine build/sanitize build/fuzz

# Regenerates the README's picture of the program under the window manager; fails, copying
# nothing, when the screen never settled.
screenshot: build/mingw-wine/CMakeCache.txt
	@cmake --build --preset mingw-wine --target Quorvane
	@env -u DISPLAY scripts/group.sh scripts/run.sh build/mingw-wine/Quorvane.exe
	@mkdir -p docs && cp build/screenshot.png docs/screenshot.png

# Runs the stored form fuzzer for FUZZ_SECONDS seconds (60 by default; make passes it on).
fuzz: build/fuzz/CMakeCache.txt
	@scripts/group.sh cmake --build --preset fuzz --target fuzz

# Measures the program against a bare Win32 window under Wine and prints the figures.
bench: build/mingw-wine/CMakeCache.txt
	@scripts/group.sh cmake --build --preset mingw-wine --target bench

# The release packages in dist/: the MSI, the portable zip and SHA256SUMS (README, "Release").
# They are signed when SIGN_PKCS12 and SIGN_PASSWORD_FILE name a certificate and its password
# file (make passes them on, from its command line or the environment).
dist: build/mingw-wine/CMakeCache.txt
	@cmake --build --preset mingw-wine --target dist

# Tries the committed work (HEAD) on a bare Debian 12, in a root of its own: `make run` as a user
# who may use sudo, then the CI run as root (scripts/bare-debian.sh). On this machine it installs
# only debootstrap. It downloads about a gigabyte, so make test leaves it out.
.PHONY: bare-debian
bare-debian:
	@scripts/bare-debian.sh
