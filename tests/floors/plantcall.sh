#!/usr/bin/env bash
# Writes a C++ source that calls one function the shared library exports: the first of namespace
# tolvanex in name order, declared by its linker name, so the call needs no header.
set -euo pipefail
library="$1" out="$2"
symbol=$(nm -D --defined-only "$library" | awk '$2 == "T" && $3 ~ /^_ZN8tolvanex/ { print $3 }' | sort | head -n 1)
if [[ -z "$symbol" ]]; then
    echo "plantcall: $library exports no function of namespace tolvanex" >&2
    exit 1
fi
mkdir -p "$(dirname "$out")"
printf '// A call into %s.\nextern "C" void %s();\nvoid tolvanexPlantedCall() {\n    %s();\n}\n' \
    "$(basename "$library")" "$symbol" "$symbol" > "$out.new"
mv "$out.new" "$out"
