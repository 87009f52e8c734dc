#!/bin/sh
# compiler-cache.sh SOURCE_DIR COMPILER ARGUMENTS...: compiles through ccache, the compiler launcher
# of the Linux presets. Its settings live here, not in the environment of one way of building, so
# that every build of a folder (make, cmake --build, an IDE, the reproducible-build check) keys its
# objects alike: paths below the checkout are made relative, so that another clone of the same
# sources finds them, and objects are keyed on the compiler's own list of the files it read
# (depend mode), which spares running the preprocessor on a hit.
CCACHE_BASEDIR=$1
CCACHE_DEPEND=1
export CCACHE_BASEDIR CCACHE_DEPEND
shift
exec ccache "$@"
