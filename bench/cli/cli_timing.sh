#!/usr/bin/env bash
# Side-by-side timings of tessaline-cli on this machine (medians of hyperfine runs; the machine is
# shared, so only the ratios of runs made together mean something):
#   1. the whole `tessaline-cli calc wall.vlr --json` process against
#      `sqlite3 data.dat "select * from beam_shapes_ft limit 1"` on the build's catalogue;
#   2. `tessaline-cli batch` of 10,000 designs against one `calc` process;
#   3. the peak memory of batch for 10,000 and 40,000 designs, which must not grow with the lines.
# Usage: bench/cli/cli_timing.sh [BUILD_BIN_DIR]   (default build/bin; needs hyperfine)
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
cli="$bin/tessaline-cli"
data="$bin/data.dat"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$cli" new wall.vlr

# Designs of every tieback count in both unit systems, a few inputs varied line by line.
designs() {
    awk -v n="$1" 'BEGIN {
        for (i = 0; i < n; i++) {
            levels = i % 4 + 1; si = int(i / 4) % 2
            printf "{\"id\":%d,\"levels\":%d,\"units\":\"%s\",\"inputs\":{\"w1\":%g,\"angle1\":%g}}\n",
                   i, levels, si ? "si" : "us", (si ? 40 : 1) + (i % 37) * 0.05, 10 + i % 11
        }
    }'
}
designs 10000 > designs-10000.jsonl
designs 40000 > designs-40000.jsonl

# The median of each command of a hyperfine JSON export, in seconds, one a line.
medians() { grep -o '"median": *[0-9.e+-]*' "$1" | sed 's/.*: *//'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }

hyperfine -N --warmup 20 --runs 200 --export-json calc.json \
    "sqlite3 $data 'select * from beam_shapes_ft limit 1'" \
    "$cli calc wall.vlr --json" >/dev/null
mapfile -t m < <(medians calc.json)
echo "sqlite3 query:              $(ms "${m[0]}")"
echo "tessaline-cli calc --json:  $(ms "${m[1]}")  ($(ratio "${m[1]}" "${m[0]}")x the query; target 2x)"

hyperfine -N --warmup 2 --runs 15 --export-json batch.json \
    "$cli calc wall.vlr --json" \
    "$cli batch designs-10000.jsonl" >/dev/null
mapfile -t m < <(medians batch.json)
echo "tessaline-cli calc --json:  $(ms "${m[0]}")"
echo "batch of 10,000 designs:    $(ms "${m[1]}")  ($(ratio "${m[1]}" "${m[0]}")x one calc; target 25x)"

if [ -x /usr/bin/time ]; then
    for n in 10000 40000; do
        kb=$( { /usr/bin/time -f '%M' "$cli" batch "designs-$n.jsonl" >/dev/null; } 2>&1 | tail -1)
        printf "batch of %-6s designs:   peak memory %s kB\n" "$n" "$kb"
    done
fi
