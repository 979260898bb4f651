#!/usr/bin/env bash
# Floods a running unit with malformed datagrams and reports what it costs: the unit on one
# network host, the flood from a display host (network namespaces joined by a virtual cable,
# loop-back off as on the board). After each flood a display pairs and sends a command, which
# the unit must confirm and acknowledge: a flood must not leave it deaf. Reports the spacing
# of the unit's once-a-second tick during the floods and its resident memory before, at the
# end of and after them; exits 1 when a pairing or command after a flood went unanswered.
#   scripts/flood.sh [datagrams-per-second] [seconds] [floods]
#   (default 10000 for 10 s, one flood; needs root)
set -euo pipefail
cd "$(dirname "$0")/.."
rate=${1:-10000}
seconds=${2:-10}
floods=${3:-1}
build=${BUILD_DIR:-build}
display=$build/tools/display-emulator/display-emulator

if [ -z "${SPEEDLOG_NS_UNIT:-}" ]; then
    [ -x "$build/app/speedlog-unit" ] && [ -x "$display" ] ||
        { echo "build the unit and the display emulator first (cmake --build $build)" >&2; exit 2; }
    exec scripts/netns-pair.sh "$0" "$@"
fi

root=$(mktemp -d /tmp/speedlog-flood.XXXXXX)
log=$root/unit.log
cleanup() {
    [ -n "${unit:-}" ] && kill "$unit" 2>/dev/null
    [ -n "${ports:-}" ] && kill "$ports" 2>/dev/null
    wait 2>/dev/null || true
    if [ -n "${KEEP_ROOT:-}" ]; then echo "kept $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT
mkdir -p "$root/opt/previously_running" "$root/sim"
: >"$root/opt/previously_running/1.0.14.5.ver"
echo '{"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}}' >"$root/sim/net.json"
python3 scripts/serial-ports.py "$root" >/dev/null 2>&1 &
ports=$!
sleep 0.5
QT_LOGGING_RULES="net450.timing.debug=true" ip netns exec "$SPEEDLOG_NS_UNIT" \
    "$build/app/speedlog-unit" --root "$root" --sim-board >"$log" 2>&1 &
unit=$!
sleep 3
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
pid=$(cat "$root/var/run/speedlog-unit.pid")
before=$(rss "$pid")
start_line=$(wc -l <"$log")

flood() {
ip netns exec "$SPEEDLOG_NS_DISPLAY" python3 - "$rate" "$seconds" <<'PY'
import random, socket, struct, sys, time
rate, seconds = int(sys.argv[1]), float(sys.argv[2])
def tagged(tags, sentence):
    s = 0
    for c in tags.encode(): s ^= c
    return b"UdPbC\0\\" + tags.encode() + b"*%02X\\" % s + sentence
kinds = [
    lambda: b"UdPbC\0\\s:II0001,d:VD0101,n:001*00\\$PTRVICM,0,12,1*00\r\n",         # tag checksum
    lambda: tagged("s:II0001,d:VD0101,n:%03d" % random.randrange(1000), b"$PTRVICM,0,12,x,y*00\r\n"),
    lambda: tagged("s:II0001,d:VD0101,n:1", b"$PTRVIDM,0,10,a*00\r\n"),                # counter format
    lambda: b"UdPbC\0" + b"\\" * 1500,                                                  # too long
    lambda: tagged("g:1-2-3,s:II0001,d:VD0101,n:002", b"$" + bytes(random.randrange(32, 127) for _ in range(60))),
    lambda: b"RaUdP\0" + bytes(random.randrange(256) for _ in range(60)),               # binary junk
    lambda: bytes(random.randrange(256) for _ in range(random.randrange(1, 1400))),
]
pool = [random.choice(kinds)() for _ in range(2000)]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 0)
dest = ("239.192.0.4", 60004)
sent, t0, burst = 0, time.monotonic(), max(1, rate // 100)
while time.monotonic() - t0 < seconds:
    for _ in range(burst):
        s.sendto(pool[sent % len(pool)], dest)
        sent += 1
    ahead = sent / rate - (time.monotonic() - t0)
    if ahead > 0:
        time.sleep(ahead)
elapsed = time.monotonic() - t0
print(f"flood: {sent} datagrams in {elapsed:.1f} s ({sent / elapsed:.0f}/s)")
PY
}

# A display that pairs and sends an alert-limit command after the flood; the unit must confirm
# the pairing and acknowledge the command.
answered=0
check() {
    local n=$1 script=$root/display-$1.script
    printf '%s\n' "pair" "expect \\\$PTRVIDM,0,1,Confirm 10" "icm 12 1500 0 1600 0 0 0 0 0" \
        "expect \\\$PTRVIDM,0,0,0,ICM12\\* 10" "quit" >"$script"
    if ip netns exec "$SPEEDLOG_NS_DISPLAY" "$display" --sfi "$(printf 'II%04d' "$n")" \
        --mac "$(printf '02:00:00:00:01:%02X' "$n")" --heartbeat 0 --script "$script" --exit-after 30 \
        >"$root/display-$n.log" 2>&1; then
        answered=$((answered + 1))
        echo "flood $n: paired and acknowledged afterwards"
    else
        echo "flood $n: NO ANSWER afterwards"
        cat "$root/display-$n.log"
        tail -n 20 "$log"
    fi
}

for n in $(seq 1 "$floods"); do
    [ -n "${STRACE_UNIT:-}" ] && { timeout 2 strace -c -f -p "$pid" -o "$root/strace.txt" & }
    flood
    check "$n"
done
at_end=$(rss "$pid")
sleep 5
after=$(rss "$pid")
spacings=$(tail -n +"$start_line" "$log" | sed -n 's/.*tick spacing \([0-9]*\) ms.*/\1/p')
echo "tick spacing during and after the flood (ms): $(echo $spacings | tr ' ' ',')"
echo "$spacings" | awk 'BEGIN {m = 0} {d = $1 - 1000; if (d < 0) d = -d; if (d > m) m = d} END {print "largest deviation from 1000 ms: " m " ms"}'
echo "resident memory (kB): before $before, end of the floods $at_end, 5 s later $after"
echo "answered after $answered of $floods floods"
[ "$answered" -eq "$floods" ]
