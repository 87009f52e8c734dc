# Options shared by every target, and the link settings of a Windows executable that ships alone.

if(MSVC)
  # Headers included with angle brackets (the system's, the standard library's, GoogleTest's) are
  # their authors' to keep clean: their warnings must not fail our build.
  add_compile_options(/W4 /utf-8 /external:anglebrackets /external:W0
                      "$<$<COMPILE_LANGUAGE:CXX>:/permissive-;/EHsc>")
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
else()
  # Narrowing conversions and shadowed names are what MSVC's /W4 warns of beyond these, so the
  # GCC and clang builds hold the code to them too. /W4 also warns of a negative constant converted
  # to an unsigned type (C4245): clang's -Wsign-conversion sees that, with every other implicit
  # change of sign, which the code then makes explicit. It is on for the Windows target only,
  # where the types are MSVC's: elsewhere wchar_t is signed, and the portable code would be held
  # to changes of sign that no Windows compiler sees. GCC's -Wconversion leaves sign changes out
  # for C++ but not for C, which is held to the same.
  add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wshadow)
  if(WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-Wsign-conversion)
  else()
    add_compile_options(-Wno-sign-conversion)
  endif()
endif()

# The continuous integration run holds both compilers to zero warnings; a local build only
# reports them.
if("$ENV{CI}")
  set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()

if(WIN32 AND NOT MSVC)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
  add_compile_options(-ffunction-sections -fdata-sections)
  # Every executable carries its C and C++ runtime, as MSVC's static runtime does: neither Wine
  # nor a Windows machine is sure to have the MinGW runtime DLLs, or the ones it was built with.
  add_link_options(-static)
endif()

# A GUI executable with a Unicode entry point that imports only system DLLs, with address-space
# randomisation (high-entropy) and NX compatibility marked in its header.
function(quorvane_windows_executable target)
  if(MSVC)
    target_link_options(${target} PRIVATE /DYNAMICBASE /HIGHENTROPYVA /NXCOMPAT /MANIFEST:NO)
  else()
    target_link_options(${target} PRIVATE
      -municode -Wl,--gc-sections -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat
      $<$<CONFIG:Release,MinSizeRel>:-s>)
  endif()
endfunction()
