#!/usr/bin/env bash
# scripts/check-format on a small repository of its own: a file that follows the format passes; one that
# differs fails and is named, whether it is tracked or new and not yet added, of any C++ file kind; an
# ignored file is not read.
# Nothing of the real tree is read. Skipped (77) where clang-format is not installed.
set -euo pipefail
repo="$1"
source "$(dirname "$0")/scriptcheck.sh"
command -v clang-format-14 > /dev/null || command -v clang-format > /dev/null || exit 77

unformatted='int  f( ){return 1 ;}'

run_case() { # name, expected status (pass | fail), expected text in the output, "file text"...
    local name="$1" expect="$2" text="$3"
    shift 3
    local tree="$work/$name"
    mkdir -p "$tree/scripts" "$tree/src"
    cp "$repo/scripts/check-format" "$tree/scripts/"
    cp "$repo/.clang-format" "$tree/"
    printf 'int f() {\n    return 1;\n}\n' > "$tree/src/good.cpp"
    printf 'ignored.cpp\n' > "$tree/.gitignore"
    git -C "$tree" init -q
    git -C "$tree" add .
    for planted in "$@"; do
        printf '%s\n' "${planted#* }" > "$tree/${planted%% *}"
    done
    check_script "$name" "$expect" "$text" "$tree/scripts/check-format"
}

run_case formatted pass ''
run_case tracked_file_differs fail 'src/good.cpp' "src/good.cpp $unformatted"
run_case new_file_differs fail 'src/new.h' "src/new.h $unformatted"
run_case ignored_file_is_not_read pass '' "src/ignored.cpp $unformatted"
for kind in cc cxx c hh hpp inl ipp tcc; do
    run_case "kind_$kind" fail "src/new.$kind" "src/new.$kind $unformatted"
done

exit $((failures > 0))
