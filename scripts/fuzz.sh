#!/usr/bin/env bash
# Short fuzzing pass over the sentence parser: clang build with libFuzzer, address and
# undefined-behaviour sanitizers, seeded with every registry sample line.
# Usage: scripts/fuzz.sh [seconds]   (default 60). BUILD_DIR overrides the build directory.
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a round-trip violation;
# the offending input is kept in the build directory's fuzz-artifacts/.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}

if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [seconds]" >&2
    exit 2
fi

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "need root to run: $*" >&2
        exit 2
    fi
}

apt_install() {
    echo "installing $*" >&2
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}

command -v clang++ >/dev/null || apt_install clang
command -v cmake >/dev/null || apt_install cmake
command -v ninja >/dev/null || apt_install ninja-build

# libFuzzer's runtime comes in a separate package on Debian.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
    major=$(clang++ -dumpversion | cut -d. -f1)
    apt_install "libclang-rt-$major-dev"
fi

# The compilers are named on the command line too, so that a build directory first
# configured with another compiler is switched to clang.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DSPEEDLOG_FUZZ=ON -DSPEEDLOG_SANITIZE=ON -DSPEEDLOG_TESTS=OFF -DSPEEDLOG_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_parser make_seeds

corpus=$(mktemp -d)
trap 'rm -rf "$probe" "$corpus"' EXIT
"$build/fuzz/make_seeds" "$corpus"

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
log=$build/fuzz.log
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$build/fuzz/fuzz_parser" -max_len=256 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?

# The fuzzer's last status line ("#runs DONE cov: ... exec/s: ..." after a full run) and
# its totals.
grep -E '^#[0-9]+[[:space:]]' "$log" | tail -1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true

if ((status != 0)); then
    echo "fuzzer failed (exit $status); log: $log" >&2
    grep -E 'ERROR: |runtime error|round trip|SUMMARY|Test unit written' "$log" >&2 || tail -30 "$log" >&2
    exit 1
fi
echo "no findings in ${seconds}s"
