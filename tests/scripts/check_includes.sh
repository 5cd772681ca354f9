#!/usr/bin/env bash
# scripts/check-includes on small trees of its own: a clean tree passes; core/base reaching up and
# folders that include each other, directly or round several folders, in any include form, fail and
# name what they found. Nothing of the real tree is read.
set -euo pipefail
repo="$1"
source "$(dirname "$0")/scriptcheck.sh"

# A tree of its own: core/base at the bottom, three base folders above it, a feature on top; then the
# given lines "file include" added.
run_case() { # name, expected status (pass | fail), expected text in the output, planted includes...
    local name="$1" expect="$2" text="$3"
    shift 3
    local tree="$work/$name"
    mkdir -p "$tree/scripts" "$tree/src/core/base" "$tree/src/core/json" "$tree/src/core/text" \
        "$tree/src/core/storage" "$tree/src/core/drugs" "$tree/tests" "$tree/bench"
    cp "$repo/scripts/check-includes" "$tree/scripts/"
    printf '#pragma once\n#include <cstddef>\n' > "$tree/src/core/base/result.h"
    printf '#pragma once\n#include "core/base/result.h"\n' > "$tree/src/core/json/jsonutil.h"
    printf '#pragma once\n#include "core/json/jsonutil.h"\n' > "$tree/src/core/storage/statefile.h"
    printf '#pragma once\n#include "core/base/result.h"\n' > "$tree/src/core/text/lowercase.h"
    printf '#include "core/storage/statefile.h"\n#include "../text/lowercase.h"\n' \
        > "$tree/src/core/drugs/drugs.cpp"
    for planted in "$@"; do
        echo "#include ${planted#* }" >> "$tree/src/core/${planted%% *}"
    done
    local out status=0
    out="$(bash "$tree/scripts/check-includes" 2>&1)" || status=$?
    if [[ "$expect" == pass ]]; then
        check "$name" "passes (status $status): $out" "$([[ $status -eq 0 ]]; echo $?)"
    else
        check "$name" "fails (status $status)" "$([[ $status -ne 0 ]]; echo $?)"
        check "$name" "says \"$text\": $out" "$([[ "$out" == *"$text"* ]]; echo $?)"
    fi
}

run_case clean pass ''
run_case base_reaches_up fail 'core/base may not include core/json' \
    'base/result.h "core/json/jsonutil.h"'
run_case base_reaches_up_relative fail 'core/base may not include core/text' \
    'base/result.h "../text/lowercase.h"'
run_case base_folder_reaches_a_feature fail 'core/text may not include core/drugs' \
    'text/lowercase.h "core/drugs/drugs.h"'
run_case two_folders fail 'folders include each other: core/json -> core/text -> core/json' \
    'json/jsonutil.h "core/text/lowercase.h"' 'text/lowercase.h "core/json/jsonutil.h"'
run_case two_folders_angled_and_relative fail 'folders include each other: core/json -> core/text -> core/json' \
    'json/jsonutil.h <core/text/lowercase.h>' 'text/lowercase.h "../json/jsonutil.h"'
run_case round_three_folders fail \
    'folders include each other: core/json -> core/text -> core/storage -> core/json' \
    'json/jsonutil.h "core/text/lowercase.h"' 'text/lowercase.h "core/storage/statefile.h"'
# Each step of a cycle is named with its include.
run_case steps_named fail 'src/core/text/lowercase.h:3: includes "core/json/jsonutil.h"' \
    'json/jsonutil.h "core/text/lowercase.h"' 'text/lowercase.h "core/json/jsonutil.h"'

exit $((failures > 0))
