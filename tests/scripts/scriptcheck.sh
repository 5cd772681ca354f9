# Sourced by the tests of the scripts: a work folder that goes at exit, and check, which counts a
# failed condition and names it, and check_script, which runs a script and checks how it ended. A test
# ends with: exit $((failures > 0))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
check() { # name, condition text, result
    if [[ "$3" != 0 ]]; then
        echo "FAIL: $1: $2" >&2
        failures=$((failures + 1))
    fi
}

check_script() { # name, expected status (pass | fail), text the output must hold when it fails, script
    local out status=0
    out="$(bash "$4" 2>&1)" || status=$?
    if [[ "$2" == pass ]]; then
        check "$1" "passes (status $status): $out" "$([[ $status -eq 0 ]]; echo $?)"
    else
        check "$1" "fails (status $status)" "$([[ $status -ne 0 ]]; echo $?)"
        check "$1" "says \"$3\": $out" "$([[ "$out" == *"$3"* ]]; echo $?)"
    fi
}
