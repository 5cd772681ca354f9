#!/usr/bin/env bash
# scripts/check-includes on small trees of its own: a clean tree passes; core/base reaching up, folders
# that include each other (directly or round several folders), a path that climbs out of its folder, a
# core test reaching a widget helper by its bare name, in every form the compiler reads (comments over
# several lines, CR line ends, form feeds, a byte-order mark, every C++ file kind, a configured header,
# an include folder the CMake files add), fail and name what they found; what the check cannot read (an
# include continued on the next line or made through a macro, a link, a file kind it does not know, a
# precompiled header) is refused. Nothing of the real tree is read.
set -euo pipefail
repo="$1"
source "$(dirname "$0")/scriptcheck.sh"

# A tree of its own: core/base at the bottom, three base folders above it, a core feature, a ui feature,
# the shell, a core test and the test support (a core helper and a widget helper), with the include
# folders their CMake files add; then the given lines "file text" added, the file named from the tree's
# root and the text written as it is ("@link file target" makes a link instead).
run_case() { # name, expected status (pass | fail), expected text in the output, planted lines...
    local name="$1" expect="$2" text="$3"
    shift 3
    local tree="$work/$name"
    mkdir -p "$tree/scripts" "$tree/src/core/base" "$tree/src/core/json" "$tree/src/core/text" \
        "$tree/src/core/storage" "$tree/src/core/drugs" "$tree/src/ui/exam" "$tree/src/ui/shell" \
        "$tree/tests/core/drugs" "$tree/tests/support" "$tree/bench"
    cp "$repo/scripts/check-includes" "$tree/scripts/"
    printf '#pragma once\n#include <cstddef>\n' > "$tree/src/core/base/result.h"
    printf '#pragma once\n#include "core/base/result.h"\n' > "$tree/src/core/json/jsonutil.h"
    printf '#pragma once\n#include "core/json/jsonutil.h"\n' > "$tree/src/core/storage/statefile.h"
    printf '#pragma once\n#include "core/base/result.h"\n' > "$tree/src/core/text/lowercase.h"
    printf '#include "core/storage/statefile.h"\n#include "../text/lowercase.h"\n' \
        > "$tree/src/core/drugs/drugs.cpp"
    printf '#pragma once\n#include <QWidget>\n' > "$tree/src/ui/shell/myapp.h"
    printf '#include "core/text/lowercase.h"\n' > "$tree/src/ui/exam/exampage.cpp"
    printf '#pragma once\n#include "core/base/result.h"\n' > "$tree/tests/support/testenv.h"
    printf '#pragma once\n#include "ui/shell/myapp.h"\n' > "$tree/tests/support/uitesthelpers.h"
    printf '#include "testenv.h"\n#include <testenv.h>\n#include "core/drugs/drugs.h"\n' \
        > "$tree/tests/core/drugs/tst_drugs.cpp"
    printf 'target_include_directories(core PUBLIC\n    "${CMAKE_CURRENT_SOURCE_DIR}/.." "${TOLVANEX_GENERATED_DIR}")\n' \
        > "$tree/src/core/CMakeLists.txt"
    printf 'target_include_directories(support PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}") # tests\n' \
        > "$tree/tests/support/CMakeLists.txt"
    for planted in "$@"; do
        if [[ "$planted" == "@link "* ]]; then
            read -r _ link target <<< "$planted"
            ln -s "$target" "$tree/$link"
            continue
        fi
        mkdir -p "$(dirname "$tree/${planted%% *}")"
        printf '%s\n' "${planted#* }" >> "$tree/${planted%% *}"
    done
    check_script "$name" "$expect" "$text" "$tree/scripts/check-includes"
}

run_case clean pass ''
run_case base_reaches_up fail 'core/base may not include core/json' \
    'src/core/base/result.h #include "core/json/jsonutil.h"'
run_case base_reaches_up_relative fail 'core/base may not include core/text' \
    'src/core/base/result.h #include "../text/lowercase.h"'
run_case base_folder_reaches_a_feature fail 'core/text may not include core/drugs' \
    'src/core/text/lowercase.h #include "core/drugs/drugs.h"'
run_case two_folders fail 'folders include each other: core/json -> core/text -> core/json' \
    'src/core/json/jsonutil.h #include "core/text/lowercase.h"' \
    'src/core/text/lowercase.h #include "core/json/jsonutil.h"'
run_case two_folders_angled_and_relative fail 'folders include each other: core/json -> core/text -> core/json' \
    'src/core/json/jsonutil.h #include <core/text/lowercase.h>' \
    'src/core/text/lowercase.h #include "../json/jsonutil.h"'
run_case round_three_folders fail \
    'folders include each other: core/json -> core/text -> core/storage -> core/json' \
    'src/core/json/jsonutil.h #include "core/text/lowercase.h"' \
    'src/core/text/lowercase.h #include "core/storage/statefile.h"'
# Each step of a cycle is named with its include.
run_case steps_named fail 'src/core/text/lowercase.h:3: includes "core/json/jsonutil.h"' \
    'src/core/json/jsonutil.h #include "core/text/lowercase.h"' \
    'src/core/text/lowercase.h #include "core/json/jsonutil.h"'

# A path is judged where it lands, a ".." inside it folded out as the compiler folds it.
run_case dotdot_inside_a_path fail 'ui/exam may not include ui/shell' \
    'src/ui/exam/exampage.cpp #include "ui/exam/../shell/myapp.h"'
run_case dotdot_inside_an_angled_path fail 'core/text may not include ui/shell' \
    'src/core/text/lowercase.h #include <core/text/../../ui/shell/myapp.h>'
run_case dotdot_inside_a_relative_path fail 'core/base may not include core/json' \
    'src/core/base/result.h #include "./../text/../json/jsonutil.h"'

# Every way of writing the directive that the compiler reads as an include is read.
run_case include_after_a_comment fail 'core/base may not include core/json' \
    'src/core/base/result.h /* the reader */ # /* */ include "core/json/jsonutil.h" // why'
run_case include_as_a_digraph fail 'core/base may not include core/json' \
    'src/core/base/result.h %:include "core/json/jsonutil.h"'

# An include the check cannot read on its line is refused, even one that points the right way.
run_case continued_after_include fail 'src/core/drugs/drugs.cpp:3: includes "core/base/result.h": an include continued on the next line' \
    'src/core/drugs/drugs.cpp #include \
"core/base/result.h"'
run_case continued_after_the_hash fail 'src/core/drugs/drugs.cpp:3: includes "core/base/result.h": an include continued on the next line' \
    'src/core/drugs/drugs.cpp #\
include "core/base/result.h"'
run_case through_a_macro fail 'src/core/text/lowercase.h:4: includes WIDGETS: an include through a macro' \
    'src/core/text/lowercase.h #define WIDGETS "ui/shell/myapp.h"' \
    'src/core/text/lowercase.h #include WIDGETS'
# A line continued into a comment is no include, to the compiler or to the check.
run_case comment_continued_over_an_include pass '' \
    'src/core/base/result.h // a note that ends in a backslash \' \
    'src/core/base/result.h #include "core/json/jsonutil.h"'

# A bare name is looked up as the compiler looks it up: the including file's folder, then tests/support.
run_case bare_widget_helper_from_a_core_test fail \
    'tests/core/drugs/tst_drugs.cpp:4: includes "uitesthelpers.h": a core test or core test helper may not include widgets' \
    'tests/core/drugs/tst_drugs.cpp #include "uitesthelpers.h"'
run_case bare_widget_helper_angled_from_a_core_test fail 'may not include widgets' \
    'tests/core/drugs/tst_drugs.cpp #include <uitesthelpers.h>'
run_case bare_widget_helper_from_a_core_helper fail 'may not include widgets' \
    'tests/support/testenv.h #include "uitesthelpers.h"'
run_case own_folder_header_first pass '' \
    'tests/core/drugs/uitesthelpers.h #pragma once' \
    'tests/core/drugs/tst_drugs.cpp #include "uitesthelpers.h"'
run_case core_test_reaches_a_widget_test fail 'may not include widgets' \
    'tests/ui/exam/examtesthelpers.h #pragma once' \
    'tests/core/drugs/tst_drugs.cpp #include "../../ui/exam/examtesthelpers.h"'

# A directive however the compiler reads it: after a comment over several lines, after a form feed or a
# vertical tab, on a line that a CR alone ends, after a byte-order mark.
run_case include_after_a_comment_over_lines fail 'src/core/base/result.h:4: includes "core/json/jsonutil.h": core/base may not include core/json' \
    'src/core/base/result.h /* a note
   over two lines */ # include "core/json/jsonutil.h"'
run_case include_after_a_form_feed fail 'core/base may not include core/json' \
    $'src/core/base/result.h \f#include "core/json/jsonutil.h"'
run_case include_after_a_vertical_tab fail 'core/base may not include core/json' \
    $'src/core/base/result.h \v #\finclude "core/json/jsonutil.h"'
run_case include_after_a_cr fail 'src/core/base/result.h:4: includes "core/json/jsonutil.h"' \
    $'src/core/base/result.h // note\r#include "core/json/jsonutil.h"'
run_case include_after_a_byte_order_mark fail 'src/core/base/bom.h:1: includes "core/json/jsonutil.h"' \
    $'src/core/base/bom.h \xef\xbb\xbf#include "core/json/jsonutil.h"'
run_case include_in_a_comment_over_lines pass '' \
    'src/core/base/result.h /*' 'src/core/base/result.h #include "core/json/jsonutil.h"' 'src/core/base/result.h */'
# Quotes and raw strings: text in them is no directive, and a "/*" in them opens no comment.
run_case include_in_a_raw_string pass '' \
    'src/core/base/result.h const char* s = R"x(' 'src/core/base/result.h #include "core/json/jsonutil.h"' \
    'src/core/base/result.h )x";'
run_case comment_mark_in_a_raw_string fail 'core/base may not include core/json' \
    'src/core/base/result.h const char* s = R"(/*)"; char c = '"'\"'"'; int n = 1'"'"'000; const char* t = "/*";' \
    'src/core/base/result.h #include "core/json/jsonutil.h"'
run_case comment_inside_the_directive fail 'core/base may not include core/json' \
    'src/core/base/result.h #include /* the
   reader */ "core/json/jsonutil.h"'

# Every C++ file kind is read, a template of a configured header too; another kind is refused.
for kind in cc cxx c hh hpp inl h.in; do
    run_case "kind_$kind" fail 'core/base may not include core/json' \
        "src/core/base/extra.$kind #include \"core/json/jsonutil.h\""
done
run_case unknown_kind fail 'src/core/base/extra.cpp2: a file of a kind the check does not read' \
    'src/core/base/extra.cpp2 #include "core/json/jsonutil.h"'
run_case include_of_a_file_not_read fail 'lands on a file the check does not read' \
    'tests/fixtures/words.txt int x;' 'src/core/base/result.h #include "../../../tests/fixtures/words.txt"'

# A link, to a file or a folder, is refused.
run_case linked_file fail 'src/core/base/linked.h: a link' '@link src/core/base/linked.h ../json/jsonutil.h'
run_case linked_folder fail 'src/core/base/inner: a link' '@link src/core/base/inner ../json'

# A configured header is judged as its template.
run_case configured_header fail 'src/core/base/result.h:3: includes "tolvanex/theme.h": core/base may not include ui/kit' \
    'src/ui/kit/CMakeLists.txt configure_file(theme.h.in "${TOLVANEX_GENERATED_DIR}/tolvanex/theme.h" @ONLY)' \
    'src/ui/kit/theme.h.in #pragma once' 'src/core/base/result.h #include "tolvanex/theme.h"'
run_case header_configured_elsewhere fail 'src/ui/kit/CMakeLists.txt:1: a header configured outside the generated folder' \
    'src/ui/kit/CMakeLists.txt configure_file(theme.h.in "${CMAKE_CURRENT_BINARY_DIR}/theme.h")' \
    'src/ui/kit/theme.h.in #pragma once'

# The include folders the CMake files add are the compiler's, and the check's.
run_case include_folder_added_in_cmake fail 'tests/core/drugs/tst_drugs.cpp:4: includes "myapp.h": a core test or core test helper may not include widgets' \
    'tests/core/drugs/CMakeLists.txt target_include_directories(tst_drugs PRIVATE' \
    'tests/core/drugs/CMakeLists.txt     "${CMAKE_SOURCE_DIR}/src/ui/shell")' \
    'tests/core/drugs/tst_drugs.cpp #include "myapp.h"'
run_case include_folder_relative_in_cmake fail 'a core test or core test helper may not include widgets' \
    'tests/core/drugs/CMakeLists.txt include_directories(SYSTEM ../../../src/ui/shell)' \
    'tests/core/drugs/tst_drugs.cpp #include <myapp.h>'
run_case include_folder_not_placed fail 'tests/core/drugs/CMakeLists.txt:1: an include folder the check cannot place' \
    'tests/core/drugs/CMakeLists.txt target_include_directories(tst_drugs PRIVATE $<BUILD_INTERFACE:${ELSEWHERE}>)'
run_case precompiled_header fail 'src/core/CMakeLists.txt:3: a precompiled header' \
    'src/core/CMakeLists.txt target_precompile_headers(core PRIVATE "base/result.h")'
run_case forced_include fail 'an include folder, forced include or precompiled header set as a flag' \
    'src/core/CMakeLists.txt target_compile_options(core PRIVATE -include ui/shell/myapp.h)'
run_case include_folder_as_a_flag fail 'an include folder, forced include or precompiled header set as a flag' \
    'src/core/CMakeLists.txt set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} -Isrc/ui/shell")'
run_case include_folder_in_a_preset fail 'CMakePresets.json: an include folder or forced include set as a flag of a preset' \
    'CMakePresets.json { "cacheVariables": { "CMAKE_CXX_FLAGS": "-O2 -include ui/shell/myapp.h" } }'

exit $((failures > 0))
