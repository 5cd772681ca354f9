# Writes the Material Icons name -> codepoint table as C++ from the icon font package's scss map.
# Script mode: cmake -DSCSS=<_variables.scss> -DOUT_HEADER=<h> -DOUT_SOURCE=<cpp> -P MaterialCodepoints.cmake
if(NOT EXISTS "${SCSS}")
    message(FATAL_ERROR "Material Icons scss not found: ${SCSS} (install fonts-material-design-icons-iconfont)")
endif()

file(STRINGS "${SCSS}" lines REGEX "^[ \t]*\"[a-z0-9_]+\":[ \t]*[0-9a-fA-F]+,?[ \t]*$")
set(entries)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*\"([a-z0-9_]+)\":[ \t]*([0-9a-fA-F]+).*$" "\\1!\\2" entry "${line}")
    list(APPEND entries "${entry}")
endforeach()
# "!" sorts before every name character, so this order is the order strcmp sees.
list(SORT entries)
list(REMOVE_DUPLICATES entries)
list(LENGTH entries count)
if(count LESS 100)
    message(FATAL_ERROR "Material Icons scss ${SCSS} holds only ${count} codepoints")
endif()

set(body "")
set(previous "")
foreach(entry IN LISTS entries)
    string(REPLACE "!" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 code)
    if(name STREQUAL previous)
        continue()
    endif()
    set(previous "${name}")
    string(APPEND body "    {\"${name}\", 0x${code}},\n")
endforeach()

file(WRITE "${OUT_HEADER}.tmp" "// Generated from ${SCSS}; do not edit.
#pragma once

#include <cstddef>

namespace tolvanex::materialcodepoints {

struct Entry {
    const char* name;
    char32_t codepoint;
};

// Sorted by name (strcmp order).
extern const Entry entries[];
extern const std::size_t count;

} // namespace tolvanex::materialcodepoints
")
file(WRITE "${OUT_SOURCE}.tmp" "// Generated from ${SCSS}; do not edit.
#include \"materialcodepoints.h\"

namespace tolvanex::materialcodepoints {

const Entry entries[] = {
${body}};
const std::size_t count = sizeof(entries) / sizeof(entries[0]);

} // namespace tolvanex::materialcodepoints
")
# Only touch the outputs when they change, so an unchanged table rebuilds nothing.
file(COPY_FILE "${OUT_HEADER}.tmp" "${OUT_HEADER}" ONLY_IF_DIFFERENT)
file(COPY_FILE "${OUT_SOURCE}.tmp" "${OUT_SOURCE}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_HEADER}.tmp" "${OUT_SOURCE}.tmp")
