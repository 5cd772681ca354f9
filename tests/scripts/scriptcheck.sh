# Sourced by the tests of the scripts: a work folder that goes at exit, and check, which counts a
# failed condition and names it. A test ends with: exit $((failures > 0))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
check() { # name, condition text, result
    if [[ "$3" != 0 ]]; then
        echo "FAIL: $1: $2" >&2
        failures=$((failures + 1))
    fi
}
