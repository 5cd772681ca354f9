# Enciphering readable JSON into encrypted data files at build time, with the build's data-file key and IV
# (TOLVANEX_DATA_KEY / TOLVANEX_DATA_IV), through the encrypt-asset tool.
#
#   tolvanex_encipher_files(OUT_VAR <var> BASE_DIR <source dir> DEST_DIR <dir> FILES <relative paths...>)
#       One build step per file: BASE_DIR/<path> is enciphered into DEST_DIR/<path>. <var> receives the
#       outputs (absolute paths) for a target or a resource list to depend on. Runs again when the source,
#       the tool or the key changes; a source that is not valid JSON fails the build.
#
#   tolvanex_copy_files(OUT_VAR <var> BASE_DIR <source dir> DEST_DIR <dir> FILES <relative paths...>)
#       The same for files that stay readable: copied as they are.

# Changes whenever the key or IV changes, so enciphered outputs are rebuilt with any generator; holds a
# digest only, never the key itself.
string(SHA256 _tolvanex_data_key_digest "${TOLVANEX_DATA_KEY}\n${TOLVANEX_DATA_IV}")
set(TOLVANEX_DATA_KEY_STAMP "${CMAKE_BINARY_DIR}/generated/data-key.sha256")
file(CONFIGURE OUTPUT "${TOLVANEX_DATA_KEY_STAMP}" CONTENT "${_tolvanex_data_key_digest}\n")
unset(_tolvanex_data_key_digest)

function(tolvanex_encipher_files)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "OUT_VAR;BASE_DIR;DEST_DIR" "FILES")
    if(NOT ARG_OUT_VAR OR NOT ARG_BASE_DIR OR NOT ARG_DEST_DIR)
        message(FATAL_ERROR "tolvanex_encipher_files needs OUT_VAR, BASE_DIR and DEST_DIR")
    endif()
    set(outputs)
    foreach(rel IN LISTS ARG_FILES)
        set(source "${ARG_BASE_DIR}/${rel}")
        set(output "${ARG_DEST_DIR}/${rel}")
        add_custom_command(OUTPUT "${output}"
            COMMAND encrypt-asset --key-base64 "${TOLVANEX_DATA_KEY}" --iv-base64 "${TOLVANEX_DATA_IV}"
                    "${source}" "${output}"
            DEPENDS "${source}" encrypt-asset "${TOLVANEX_DATA_KEY_STAMP}"
            COMMENT "Enciphering ${rel}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    set(${ARG_OUT_VAR} "${outputs}" PARENT_SCOPE)
endfunction()

function(tolvanex_copy_files)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "OUT_VAR;BASE_DIR;DEST_DIR" "FILES")
    if(NOT ARG_OUT_VAR OR NOT ARG_BASE_DIR OR NOT ARG_DEST_DIR)
        message(FATAL_ERROR "tolvanex_copy_files needs OUT_VAR, BASE_DIR and DEST_DIR")
    endif()
    set(outputs)
    foreach(rel IN LISTS ARG_FILES)
        set(source "${ARG_BASE_DIR}/${rel}")
        set(output "${ARG_DEST_DIR}/${rel}")
        get_filename_component(output_dir "${output}" DIRECTORY)
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_dir}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${output}"
            DEPENDS "${source}"
            COMMENT "Copying ${rel}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    set(${ARG_OUT_VAR} "${outputs}" PARENT_SCOPE)
endfunction()
