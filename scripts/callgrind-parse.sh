#!/usr/bin/env bash
# Instructions the parser spends per received line, counted by callgrind: the replay of
# N lines of the benchmark mix, less a replay of an empty file (start-up, Qt, loading),
# divided by N. Usage: scripts/callgrind-parse.sh [lines]   (default 20000)
# BUILD_DIR overrides the build directory; IR_GOAL the instructions per line to meet.
set -euo pipefail

lines=${1:-20000}
goal=${IR_GOAL:-10000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-callgrind}

if ! [[ $lines =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [lines]" >&2
    exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPEEDLOG_TESTS=OFF -DSPEEDLOG_BENCH=ON \
    -DSPEEDLOG_FUZZ=OFF -DSPEEDLOG_SANITIZE=OFF >/dev/null
cmake --build "$build" --target parse_replay >/dev/null
replay=$build/bench/parse_replay

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$replay" --write "$lines" "$work/mix.txt"
: >"$work/empty.txt"

# Total Ir of one replay under callgrind; extra arguments go to valgrind.
instructions() {
    local name=$1 input=$2
    shift 2
    valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$@" "$replay" "$input" \
        >"$work/$name.log" 2>"$work/$name.err" || { cat "$work/$name.err" >&2; exit 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$work/$name.out"
}

empty=$(instructions empty "$work/empty.txt")
full=$(instructions full "$work/mix.txt")
inParse=$(instructions parse "$work/mix.txt" '--toggle-collect=NmeaParser::parse(QString const&)')

perLine=$(((full - empty) / lines))
echo "replay: $(cat "$work/full.log")"
echo "instructions: $full total, $empty with no lines"
echo "instructions per parsed sentence: $perLine (inside NmeaParser::parse: $((inParse / lines)))"
if ((perLine <= goal)); then
    echo "goal of $goal per sentence: met"
else
    echo "goal of $goal per sentence: NOT met"
fi
