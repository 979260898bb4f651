#!/usr/bin/env bash
# Builds the unit and the sensor emulator and runs them together on a fresh temporary
# root with the simulated board: the emulator prints what the unit sends to the sensor
# (first contact, configuration, mute, reload), the unit's log shows what it receives.
# Ctrl-C stops everything and removes the root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target speedlog-unit sensor-emulator nmea-inspector -j "$(nproc)"

root=$(mktemp -d /tmp/speedlog-demo.XXXXXX)
pids=()
cleanup() {
  trap - INT TERM EXIT
  [ -f "$root/var/run/speedlog-unit.pid" ] && kill "$(cat "$root/var/run/speedlog-unit.pid")" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$root"
  echo "demo stopped"
}
trap cleanup INT TERM EXIT

echo "== root: $root"
python3 scripts/serial-ports.py "$root" | sed -u 's/^/[port]   /' &
pids+=($!)
build/tools/sensor-emulator/sensor-emulator --root "$root" --stw 12.4 --sog 12.9 --depth 35 \
  --script tools/sensor-emulator/sample.script | sed -u 's/^/[sensor] /' &
pids+=($!)
sleep 1
# The first start of a version backs up its folders and restarts itself; the restarted unit
# keeps the root and records its PID there.
QT_LOGGING_RULES="platform.logger.debug=true" build/app/speedlog-unit --root "$root" --sim-board 2>&1 \
  | sed -u -e 's/^platform.logger: /[unit]   /' &
pids+=($!)
wait
