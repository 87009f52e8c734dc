# Writes the build's time stamp for the version information: run at every build, it rewrites
# OUTPUT only when the text changes, so an unchanged stamp rebuilds nothing.
#
# The stamp is the local time of the build. With SOURCE_DATE_EPOCH set it is that moment instead,
# written as UTC so that the same sources give the same bytes on machines in any time zone.
#
# usage: cmake -DOUTPUT=<header> -P last_compiled_time.cmake

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP stamp "%Y-%m-%d %H:%M:%S" UTC)
else()
  string(TIMESTAMP stamp "%Y-%m-%d %H:%M:%S")
endif()

set(text "#define QUORVANE_LAST_COMPILED_TIME \"${stamp}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT text STREQUAL previous)
  file(WRITE "${OUTPUT}" "${text}")
endif()
