#!/usr/bin/env bash
# scripts/setup run by a user who is not root: with no sudo, or a sudo that wants a password, it names the
# missing packages and the command that installs them, installs nothing and fails. The user, the package
# database and sudo are stand-ins on PATH; nothing of the machine is touched.
set -euo pipefail
repo="$1"
source "$(dirname "$0")/scriptcheck.sh"

run_case() { # name, sudo kind: none | asks
    local name="$1" sudo_kind="$2" bin="$work/$1"
    mkdir -p "$bin"
    for tool in bash env dirname grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
    printf '#!/bin/sh\necho 1000\n' > "$bin/id"
    # Every package is installed but qpdf and xvfb.
    printf '#!/bin/sh\ncase "$3" in qpdf|xvfb) exit 1;; esac\necho "install ok installed"\n' > "$bin/dpkg-query"
    printf '#!/bin/sh\nexit 0\n' > "$bin/npm"
    printf '#!/bin/sh\necho "$@" >> "%s/apt-called"\n' "$work" > "$bin/apt-get"
    if [[ "$sudo_kind" == asks ]]; then
        printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' > "$bin/sudo"
    fi
    chmod +x "$bin"/*
    local out status=0
    out="$(PATH="$bin" bash "$repo/scripts/setup" 2>&1)" || status=$?
    check "$name" "fails (status $status)" "$([[ $status -ne 0 ]]; echo $?)"
    check "$name" "names the missing packages: $out" "$([[ "$out" == *"missing: qpdf xvfb"* ]]; echo $?)"
    check "$name" "gives the install command: $out" \
        "$([[ "$out" == *"apt-get install -y --no-install-recommends qpdf xvfb"* ]]; echo $?)"
    if [[ "$sudo_kind" == asks ]]; then
        check "$name" "offers sudo: $out" "$([[ "$out" == *"sudo sh -c '"* ]]; echo $?)"
    else
        check "$name" "offers su: $out" "$([[ "$out" == *"su -c '"* ]]; echo $?)"
    fi
    check "$name" "says nothing of a missing sudo command: $out" \
        "$([[ "$out" != *"command not found"* ]]; echo $?)"
    check "$name" "installs nothing" "$([[ ! -e "$work/apt-called" ]]; echo $?)"
}

run_case no-sudo none
run_case sudo-asks-password asks
exit $((failures > 0))
