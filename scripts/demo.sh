#!/usr/bin/env bash
# Builds the sentence tools and shows what the unit makes of a captured stretch of
# traffic: one line in, its decoding out, then the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target nmea-inspector -j "$(nproc)"
sample=tools/sentences/sample.nmea
while IFS= read -r line; do
  printf '<- %s\n' "$line"
  printf '%s\n' "$line" | build/tools/sentences/nmea-inspector | sed 's/^/-> /'
  sleep 0.2
done < "$sample"
echo "== summary"
build/tools/sentences/nmea-inspector --summary "$sample"
