#!/usr/bin/env bash
# Instructions the sensor data path spends per DAT sentence, counted by callgrind inside
# RV2_Handler::handleDatMsg over a replay of N sentences (speeds, depth and qualities
# varying, now and then a lost bottom), divided by N.
# Usage: scripts/callgrind-sensor.sh [sentences]   (default 2000, at least 1000)
# BUILD_DIR overrides the build directory; IR_GOAL the instructions per sentence to meet.
set -euo pipefail

sentences=${1:-2000}
goal=${IR_GOAL:-150000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-callgrind}

if ! [[ $sentences =~ ^[1-9][0-9]*$ ]] || ((sentences < 1000)); then
    echo "usage: $0 [sentences (1000 or more)]" >&2
    exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

if [ -z "${BUILD_DIR:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPEEDLOG_TESTS=OFF -DSPEEDLOG_BENCH=OFF \
        -DSPEEDLOG_FUZZ=OFF -DSPEEDLOG_SANITIZE=OFF >/dev/null
fi
cmake --build "$build" --target replay >/dev/null
replay=$build/tools/replay/replay

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$sentences" 'BEGIN {
    for (i = 0; i < n; i++) {
        w = 10 + 2 * sin(i / 50); t = 0.5 * cos(i / 30); d = 40 + 20 * sin(i / 200)
        lost = (i % 400) >= 390
        printf "%d sensor $PTRVDAT,4,%+.1f,9,%+.1f,%d,+23.0,%d,%d,0,%+.1f,%d,%+.1f,%d,%s,%s\n",
            i * 500, w, t, (i % 97 == 0) ? 2 : 9, i % 7 - 3, i % 5 - 2, w + 0.3, lost ? 0 : 9, t + 0.2,
            lost ? 0 : 9, lost ? "" : sprintf("%.1f", d), lost ? "" : sprintf("%.1f", d + 0.4)
    }
}' >"$work/dat.log"

valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
    '--toggle-collect=RV2_Handler::handleDatMsg(NmeaMessage*, unsigned long long)' \
    "$replay" --mounting-angle 0.5 "$work/dat.log" >"$work/out.csv" 2>"$work/err.log" || { cat "$work/err.log" >&2; exit 1; }
inside=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.out")
rows=$(($(wc -l <"$work/out.csv") - 1))
if ((rows != sentences)); then
    echo "replayed $rows of $sentences sentences" >&2
    exit 1
fi
perSentence=$((inside / sentences))
echo "instructions inside RV2_Handler::handleDatMsg: $inside for $sentences sentences"
echo "instructions per DAT sentence: $perSentence"
if ((perSentence <= goal)); then
    echo "goal of $goal per sentence: met"
else
    echo "goal of $goal per sentence: NOT met"
    exit 1
fi
