# Stored form descriptions: compiled from their text source at build time and linked into an
# executable as language-neutral raw-data resources.

# Adds a build step that compiles the text source into the stored binary form. With SYNTAX_ONLY
# the properties are not checked against the form's rules (for sources that break them on purpose).
function(quorvane_compile_form text_file binary_file)
  cmake_parse_arguments(PARSE_ARGV 2 form "SYNTAX_ONLY" "" "")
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

# Links a binary file into the target as the raw-data resource resource_name. The resource script
# must be a source of the executable itself: the linker drops resources kept in static libraries.
function(quorvane_embed_form_binary target resource_name binary_file)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}-${resource_name}.rc")
  file(CONFIGURE OUTPUT "${script}" CONTENT
       "#include <winresrc.h>\nLANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n${resource_name} RCDATA \"${binary_file}\"\n")
  # The resource compiler does not see the file as a dependency of the script.
  set_property(SOURCE "${script}" APPEND PROPERTY OBJECT_DEPENDS "${binary_file}")
  target_sources(${target} PRIVATE "${script}" "${binary_file}")
endfunction()

function(quorvane_embed_form target resource_name text_file)
  set(binary_file "${CMAKE_CURRENT_BINARY_DIR}/${target}-${resource_name}.bin")
  quorvane_compile_form("${text_file}" "${binary_file}")
  quorvane_embed_form_binary(${target} ${resource_name} "${binary_file}")
endfunction()
