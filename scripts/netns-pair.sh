#!/usr/bin/env bash
# Runs a command with two network namespaces of its own, a "unit" and a "display" host
# joined by a virtual Ethernet cable that carries multicast, as on a ship's network:
#   unit    10.45.0.1/24  <-- veth -->  display 10.45.0.2/24
# The command itself runs where it was started; it finds the namespaces in SPEEDLOG_NS_UNIT
# and SPEEDLOG_NS_DISPLAY and starts programs in them with "ip netns exec". The namespaces
# are removed when the command ends.
# Without root the command runs instead in one namespace of its own whose loopback carries
# multicast (scripts/netns-run.sh) with SPEEDLOG_NET_LOOPBACK=1: both sides then run there
# with multicast loop-back on. Where neither can be made, tests that need them skip.
#   scripts/netns-pair.sh <program> [args...]
set -u
if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null || ! ip netns list >/dev/null 2>&1; then
    export SPEEDLOG_NET_LOOPBACK=1
    exec "$(dirname "$0")/netns-run.sh" "$@"
fi
# Namespaces left by a run that was killed before it could clean up.
for ns in $(ip netns list 2>/dev/null | awk '{print $1}' | grep -E '^sl[ud][0-9]+$'); do
    kill -0 "${ns:3}" 2>/dev/null || ip netns del "$ns" 2>/dev/null
done
unit="slu$$"
display="sld$$"
cleanup() {
    ip netns del "$unit" 2>/dev/null
    ip netns del "$display" 2>/dev/null
}
trap cleanup EXIT
if ip netns add "$unit" 2>/dev/null && ip netns add "$display" 2>/dev/null \
   && ip link add "vu$$" netns "$unit" type veth peer name "vd$$" netns "$display" 2>/dev/null; then
    for side in "$unit:vu$$:10.45.0.1" "$display:vd$$:10.45.0.2"; do
        IFS=: read -r ns dev addr <<<"$side"
        ip -n "$ns" link set lo up
        ip -n "$ns" addr add "$addr/24" dev "$dev"
        ip -n "$ns" link set "$dev" up
        ip -n "$ns" route add 224.0.0.0/4 dev "$dev"
    done
    export SPEEDLOG_NS_UNIT="$unit" SPEEDLOG_NS_DISPLAY="$display"
else
    cleanup
    export SPEEDLOG_NET_LOOPBACK=1
    exec "$(dirname "$0")/netns-run.sh" "$@"
fi
"$@"
