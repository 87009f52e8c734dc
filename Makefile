# The two commands a developer needs: `make run` and `make test`. Both install what is missing.
.PHONY: all packages build host windows windows-clang run test screenshot lint

all: build

packages:
	@scripts/install-packages.sh

host: packages
	@cmake --preset host >/dev/null
	@cmake --build --preset host -j2

windows: host
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j2

windows-clang: host
	@cmake --preset windows-clang >/dev/null
	@cmake --build --preset windows-clang -j2

build: windows windows-clang

# Only what the run needs: the form compiler on this machine and the program it compiles the form for.
run: packages
	@cmake --preset host >/dev/null
	@cmake --build --preset host -j2 --target form_compiler
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j2 --target Quorvane
	@scripts/run.sh

# Every test set runs even if an earlier one fails, so that one run reports every failure. The
# Windows tests run against both compilers' builds.
test: build
	@status=0; \
	ctest --preset host -j2 || status=1; \
	ctest --preset windows || status=1; \
	ctest --preset windows-clang || status=1; \
	{ cmake --preset sanitize >/dev/null && cmake --build --preset sanitize -j2 && \
	  ctest --preset sanitize -j2; } || status=1; \
	exit $$status

# Format, static analysis and shell scripts; analysis reads the clang build's and the host
# build's compile databases, which configuring alone writes.
lint: packages
	@cmake --preset host >/dev/null
	@cmake --preset windows-clang >/dev/null
	@scripts/lint.sh build/windows-clang build/host

# Regenerates the README's picture of the program under the window manager.
screenshot: build
	@env -u DISPLAY scripts/run.sh
	@mkdir -p docs && cp build/screenshot.png docs/screenshot.png

# Runs the stored form fuzzer for FUZZ_SECONDS seconds.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	@scripts/install-packages.sh clang libclang-rt-14-dev
	@tests/fuzz/run.sh $(FUZZ_SECONDS)

# Measures the program against a bare Win32 window under Wine and prints the figures.
.PHONY: bench
bench: build
	@bench/run.sh build/windows

# The release packages in dist/: the MSI, the portable zip and SHA256SUMS (README, "Release").
# They are signed when SIGN_PKCS12 and SIGN_PASSWORD_FILE name a certificate and its password
# file (make passes them on, from its command line or the environment).
.PHONY: dist
dist: host
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows --target dist -j2
