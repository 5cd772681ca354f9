#!/usr/bin/env bash
# Writes a C++ source that calls one function the shared library exports: the first of namespace
# tolvanex in name order, declared by its linker name, so the call needs no header.
set -euo pipefail
library="$1" out="$2"
# One pass that reads every line: a reader that stopped early would end the listing with SIGPIPE.
symbol=$(nm -D --defined-only "$library" \
    | LC_ALL=C awk '$2 == "T" && $3 ~ /^_ZN8tolvanex/ && (best == "" || $3 < best) { best = $3 } END { print best }')
if [[ -z "$symbol" ]]; then
    echo "plantcall: $library exports no function of namespace tolvanex" >&2
    exit 1
fi
mkdir -p "$(dirname "$out")"
printf '// A call into %s.\nextern "C" void %s();\nvoid tolvanexPlantedCall() {\n    %s();\n}\n' \
    "$(basename "$library")" "$symbol" "$symbol" > "$out.new"
mv "$out.new" "$out"
