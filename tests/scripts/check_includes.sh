#!/usr/bin/env bash
# scripts/check-includes on small trees of its own: a clean tree passes; core/base reaching up, folders
# that include each other (directly or round several folders), a path that climbs out of its folder, a
# core test reaching a widget helper by its bare name, in any include form, fail and name what they
# found; an include continued on the next line or made through a macro is refused. Nothing of the real
# tree is read.
set -euo pipefail
repo="$1"
source "$(dirname "$0")/scriptcheck.sh"

# A tree of its own: core/base at the bottom, three base folders above it, a core feature, a ui feature,
# the shell, a core test and the test support (a core helper and a widget helper); then the given lines
# "file text" added, the file named from the tree's root and the text written as it is.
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
    for planted in "$@"; do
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

exit $((failures > 0))
