#!/usr/bin/env bash
# Builds each planted case of tests/floors (a call from one library into another) and checks that the
# calls across a floor fail to link and the others link. Arguments: the build folder, the list of
# cases ("target links|fails file", one a line).
set -uo pipefail
build="$1" cases="$2"
mapfile -t rows < "$cases"
targets=()
for row in "${rows[@]}"; do
    read -r target _ file <<< "$row"
    rm -f "$file"
    targets+=("$target")
done
# One build of every case; a case that fails to link leaves no library behind.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
cmake --build "$build" --target "${targets[@]}" -- -k 0 > "$log" 2>&1
failures=0
for row in "${rows[@]}"; do
    read -r target expect file <<< "$row"
    if [[ "$expect" == links && ! -f "$file" ]]; then
        echo "FAIL: $target: a call the floors allow does not link" >&2
        grep -A3 -F "$target" "$log" >&2
        failures=$((failures + 1))
    elif [[ "$expect" == fails && -f "$file" ]]; then
        echo "FAIL: $target: a call across a floor links" >&2
        failures=$((failures + 1))
    fi
done
# A case may fail only at its link, on the planted call: a compile that failed says nothing of floors.
# (Each listing is read whole: a reader that stopped early would end its writer with SIGPIPE.)
others=$(grep "error:" "$log" | grep -v -e "undefined symbol" -e "undefined reference" -e "ld returned" \
    -e "linker command failed")
if [[ -n "$others" ]]; then
    echo "FAIL: a case failed other than on its planted call:" >&2
    printf '%s\n' "$others" >&2
    failures=$((failures + 1))
fi
echo "${#rows[@]} cases, $failures failing"
exit $((failures > 0))
