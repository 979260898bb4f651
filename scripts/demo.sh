#!/usr/bin/env bash
# Builds the unit and the two emulators and runs them together on a fresh temporary root
# with the simulated board: the sensor emulator prints what the unit sends to the sensor
# (first contact, configuration, mute, reload), the display emulator pairs with the unit over
# IEC 61162-450 multicast and prints every datagram line both ways, the unit's log shows what
# it receives. As root the whole demo runs in a network namespace of its own, so its
# multicast stays off the host's network. Ctrl-C stops everything and removes the root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target speedlog-unit sensor-emulator display-emulator nmea-inspector -j "$(nproc)"

if [ -z "${SPEEDLOG_DEMO_NETNS:-}" ]; then
  export SPEEDLOG_DEMO_NETNS=1
  exec scripts/netns-run.sh bash "$0" "$@"
fi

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
# The simulated board's network interface: its address and MAC go into the unit's answers.
mkdir -p "$root/sim"
echo '{"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}}' >"$root/sim/net.json"
python3 scripts/serial-ports.py "$root" | sed -u 's/^/[port]   /' &
pids+=($!)
build/tools/sensor-emulator/sensor-emulator --root "$root" --stw 12.4 --sog 12.9 --depth 35 \
  --script tools/sensor-emulator/sample.script | sed -u 's/^/[sensor] /' &
pids+=($!)
sleep 1
# The first start of a version backs up its folders and restarts itself; the restarted unit
# keeps the root and records its PID there.
QT_LOGGING_RULES="platform.logger.debug=true" build/app/speedlog-unit --root "$root" --sim-board --net-loopback 2>&1 \
  | sed -u -e 's/^platform.logger: /[unit]   /' &
pids+=($!)
sleep 2
build/tools/display-emulator/display-emulator --loopback --script tools/display-emulator/demo.script </dev/null 2>&1 \
  | sed -u 's/^/[display] /' &
pids+=($!)
wait
