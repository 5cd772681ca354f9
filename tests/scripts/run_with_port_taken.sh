#!/usr/bin/env bash
# scripts/run when the sample data server cannot listen on its port: it stops with a message that says
# what to do and never starts the program, which would read its data from whatever holds the port. With
# the port free the program starts. The set-up, the build, the server and the program are stand-ins in a
# copy of the script's tree; nothing is built or started.
set -euo pipefail
repo="$1"
source "$(dirname "$0")/scriptcheck.sh"

run_case() { # name, server: taken | serves
    local name="$1" server="$2" tree="$work/$1"
    mkdir -p "$tree/scripts" "$tree/bin" "$tree/build/run/tools/sample-repo" "$tree/build/run/src/app"
    cp "$repo/scripts/run" "$tree/scripts/run"
    printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/setup"
    printf '#!/bin/sh\nexit 0\n' > "$tree/bin/cmake"
    if [[ "$server" == taken ]]; then
        printf '#!/bin/sh\necho "cannot listen on 127.0.0.1:8765: Address already in use" >&2\nexit 1\n' \
            > "$tree/build/run/tools/sample-repo/sample-repo"
    else
        printf '#!/bin/sh\necho "Serving build/run/repo on http://127.0.0.1:8765"\nexec sleep 30\n' \
            > "$tree/build/run/tools/sample-repo/sample-repo"
    fi
    printf '#!/bin/sh\necho started > "%s/program-started"\n' "$tree" > "$tree/build/run/src/app/tolvanex"
    chmod +x "$tree/scripts/"* "$tree/bin/"* "$tree/build/run/tools/sample-repo/sample-repo" \
        "$tree/build/run/src/app/tolvanex"
    local out status=0
    out="$(PATH="$tree/bin:$PATH" DISPLAY=:99 bash "$tree/scripts/run" 2>&1)" || status=$?
    if [[ "$server" == taken ]]; then
        check "$name" "fails (status $status)" "$([[ $status -ne 0 ]]; echo $?)"
        check "$name" "says why: $out" \
            "$([[ "$out" == *"cannot listen on 127.0.0.1:8765, so Tolvanex is not started"* ]]; echo $?)"
        check "$name" "says what to do: $out" "$([[ "$out" == *"run scripts/run again"* ]]; echo $?)"
        check "$name" "starts no program" "$([[ ! -e "$tree/program-started" ]]; echo $?)"
    else
        check "$name" "succeeds (status $status): $out" "$([[ $status -eq 0 ]]; echo $?)"
        check "$name" "starts the program" "$([[ -e "$tree/program-started" ]]; echo $?)"
    fi
}

run_case port-taken taken
run_case port-free serves
exit $((failures > 0))
