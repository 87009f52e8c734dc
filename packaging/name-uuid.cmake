# Prints the name-based (SHA-1) UUID of NAME in the namespace NAMESPACE, upper case: the same
# inputs give the same UUID on every machine, which is what keeps the package's codes stable
# from one build to the next.
#
# usage: cmake -DNAMESPACE=<uuid> -DNAME=<text> -P name-uuid.cmake
string(UUID uuid NAMESPACE "${NAMESPACE}" NAME "${NAME}" TYPE SHA1 UPPER)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${uuid}")
