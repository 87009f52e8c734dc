# The two commands a developer needs: `make run` and `make test`. Both install what is missing.
.PHONY: all packages build host windows run test

all: build

packages:
	@scripts/install-packages.sh

host: packages
	@cmake --preset host >/dev/null
	@cmake --build --preset host -j

windows: host
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j

build: windows

test: build
	@ctest --preset host -j2
	@ctest --preset windows
