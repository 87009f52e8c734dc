# Stored form descriptions: compiled from their text source at build time and linked into an
# executable as language-neutral raw-data resources. A relative path given to these functions is
# taken from the calling CMakeLists.txt's folder, as a source's is; the form compiler itself runs
# in the build folder.

# Adds a build step that compiles the text source into the stored binary form. With SYNTAX_ONLY
# the properties are not checked against the form's rules (for sources that break them on purpose).
function(quorvane_compile_form text_file binary_file)
  cmake_parse_arguments(PARSE_ARGV 2 form "SYNTAX_ONLY" "" "")
  cmake_path(ABSOLUTE_PATH text_file)
  set(check)
  if(form_SYNTAX_ONLY)
    set(check --syntax-only)
  endif()
  add_custom_command(
    OUTPUT "${binary_file}"
    COMMAND form_compiler ${check} "${text_file}" "${binary_file}"
    DEPENDS form_compiler "${text_file}"
    COMMENT "Compiling form ${text_file}"
    VERBATIM)
endfunction()

# Compiles the form's text source and links it into the target as the raw-data resource the
# program looks the form's class up by. The form compiler derives the resource's name from the
# class the form text names, and writes a C++ source that compiles only where unit_header (the
# header of the form's unit) declares that class as a form class, so that a misspelt class fails
# the build at the form text's line instead of the program at its start. The resource script must
# be a source of the executable itself: the linker drops resources kept in static libraries.
function(quorvane_embed_form target text_file unit_header)
  cmake_path(ABSOLUTE_PATH text_file)
  cmake_path(ABSOLUTE_PATH unit_header)
  get_filename_component(name "${text_file}" NAME_WE)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}-${name}")
  add_custom_command(
    OUTPUT "${base}.bin" "${base}.rc" "${base}-class-check.cpp"
    COMMAND form_compiler --resource-script "${base}.rc" --class-check "${base}-class-check.cpp"
            --unit-header "${unit_header}" "${text_file}" "${base}.bin"
    DEPENDS form_compiler "${text_file}"
    COMMENT "Compiling form ${text_file}"
    VERBATIM)
  # The resource compiler does not see the binary file as a dependency of the script. The script
  # names the binary by its file name alone (a full path would need a code page): windres looks for
  # it in the script's folder, and the include path makes sure rc.exe does too, whatever folder it
  # runs in.
  set_property(SOURCE "${base}.rc" APPEND PROPERTY OBJECT_DEPENDS "${base}.bin")
  set_property(SOURCE "${base}.rc" APPEND PROPERTY INCLUDE_DIRECTORIES "${CMAKE_CURRENT_BINARY_DIR}")
  target_sources(${target} PRIVATE "${base}.rc" "${base}-class-check.cpp")
endfunction()
