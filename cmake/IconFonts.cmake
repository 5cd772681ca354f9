# Fonts and the Material Icons codepoint table, made at build time from the installed packages: the
# Material Icons font and scss (Debian fonts-material-design-icons-iconfont), Font Awesome Free (npm
# @fortawesome/fontawesome-free, installed by scripts/setup) and Roboto, the program's text font (Debian
# fonts-roboto-unhinted), so that the program looks the same where Roboto is not installed. Nothing here
# is committed.
set(TOLVANEX_MATERIAL_ICONS_FONT
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
    CACHE FILEPATH "Material Icons font")
set(TOLVANEX_MATERIAL_ICONS_SCSS
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
    CACHE FILEPATH "Material Icons scss holding the codepoint map")
set(TOLVANEX_ROBOTO_DIR
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
    CACHE PATH "Roboto font folder (Debian fonts-roboto-unhinted)")
set(TOLVANEX_FONTAWESOME_WEBFONTS
    "${PROJECT_SOURCE_DIR}/node_modules/@fortawesome/fontawesome-free/webfonts"
    CACHE PATH "Font Awesome Free webfonts folder")

# Adds the fonts as resources ":/fonts/<file>" and the generated codepoint table to target.
function(tolvanex_add_icon_fonts target)
    set(fonts
        "${TOLVANEX_MATERIAL_ICONS_FONT}"
        "${TOLVANEX_FONTAWESOME_WEBFONTS}/fa-solid-900.ttf"
        "${TOLVANEX_FONTAWESOME_WEBFONTS}/fa-regular-400.ttf"
        "${TOLVANEX_FONTAWESOME_WEBFONTS}/fa-brands-400.ttf"
        "${TOLVANEX_ROBOTO_DIR}/Roboto-Regular.ttf"
        "${TOLVANEX_ROBOTO_DIR}/Roboto-Italic.ttf"
        "${TOLVANEX_ROBOTO_DIR}/Roboto-Medium.ttf"
        "${TOLVANEX_ROBOTO_DIR}/Roboto-Bold.ttf")
    foreach(font IN LISTS fonts)
        if(NOT EXISTS "${font}")
            message(FATAL_ERROR "Font not found: ${font}. Run scripts/setup "
                "(apt fonts-material-design-icons-iconfont fonts-roboto-unhinted, npm ci).")
        endif()
    endforeach()

    set(outdir "${CMAKE_CURRENT_BINARY_DIR}/iconfonts")
    set(copies)
    foreach(font IN LISTS fonts)
        get_filename_component(name "${font}" NAME)
        add_custom_command(OUTPUT "${outdir}/${name}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
            COMMAND ${CMAKE_COMMAND} -E copy_if_different "${font}" "${outdir}/${name}"
            DEPENDS "${font}"
            COMMENT "Copying icon font ${name}")
        list(APPEND copies "${outdir}/${name}")
    endforeach()
    set_source_files_properties(${copies} PROPERTIES GENERATED TRUE)
    qt_add_resources(${target} "tolvanex_icon_fonts"
        PREFIX "/fonts"
        BASE "${outdir}"
        FILES ${copies})

    set(gendir "${CMAKE_CURRENT_BINARY_DIR}/generated")
    add_custom_command(
        OUTPUT "${gendir}/materialcodepoints.h" "${gendir}/materialcodepoints.cpp"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${gendir}"
        COMMAND ${CMAKE_COMMAND}
            "-DSCSS=${TOLVANEX_MATERIAL_ICONS_SCSS}"
            "-DOUT_HEADER=${gendir}/materialcodepoints.h"
            "-DOUT_SOURCE=${gendir}/materialcodepoints.cpp"
            -P "${PROJECT_SOURCE_DIR}/cmake/MaterialCodepoints.cmake"
        DEPENDS "${TOLVANEX_MATERIAL_ICONS_SCSS}" "${PROJECT_SOURCE_DIR}/cmake/MaterialCodepoints.cmake"
        COMMENT "Generating the Material Icons codepoint table")
    # The rules above belong to this directory; a target here runs them before the library builds,
    # wherever the library itself is defined.
    add_custom_target(${target}_icon_files
        DEPENDS ${copies} "${gendir}/materialcodepoints.h" "${gendir}/materialcodepoints.cpp")
    add_dependencies(${target} ${target}_icon_files)
    set_source_files_properties("${gendir}/materialcodepoints.h" "${gendir}/materialcodepoints.cpp"
        TARGET_DIRECTORY ${target} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
    set_source_files_properties(${copies} TARGET_DIRECTORY ${target} PROPERTIES GENERATED TRUE)
    target_sources(${target} PRIVATE "${gendir}/materialcodepoints.h" "${gendir}/materialcodepoints.cpp")
    target_include_directories(${target} PRIVATE "${gendir}")
endfunction()
