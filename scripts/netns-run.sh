#!/usr/bin/env bash
# Runs a command in a network namespace of its own whose loopback device carries multicast,
# so network tests get real multicast sockets, isolated from the host and from each other.
# As root the namespace is made directly; otherwise inside a user namespace ("unshare -rn").
# Where neither can be made the command runs as it is, and tests that need multicast skip
# themselves.
#   scripts/netns-run.sh <program> [args...]
set -u
setup='ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo && exec "$0" "$@"'
if command -v unshare >/dev/null && command -v ip >/dev/null; then
    if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
        exec unshare -n sh -c "$setup" "$@"
    fi
    if unshare -rn true 2>/dev/null; then
        exec unshare -rn sh -c "$setup" "$@"
    fi
fi
exec "$@"
