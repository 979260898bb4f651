#!/usr/bin/env bash
# Short fuzzing pass over the parsers of received data: clang build with libFuzzer, address
# and undefined-behaviour sanitizers. Runs every fuzz target that the build defines, each
# seeded by its seed writer when there is one, and shares the time among them by weight:
#   fuzz_parser         sentence lines        2/6  seeds: make_seeds (registry samples)
#   fuzz_udp_parser     text datagrams        1/6  seeds: make_udp_seeds (built datagrams)
#   fuzz_binary_parser  binary datagrams      1/6  seeds: make_binary_seeds (built blocks)
#   fuzz_setup_merge    imported setup files  1/6  seeds: make_setup_seeds (first-start files)
#   fuzz_redis_reply    Redis replies         1/6  seeds: make_redis_seeds (every reply kind)
# A target that the build does not define is skipped and its share goes to the others.
# Usage: scripts/fuzz.sh [seconds]   (default 60, the total). BUILD_DIR overrides the build directory.
# Exits non-zero when a fuzzer finds a crash, a sanitizer report or a violated invariant;
# the offending input is kept in the build directory's fuzz-artifacts/.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}

if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [seconds]" >&2
    exit 2
fi

# target, weight, seed writer, longest input (0: libFuzzer's choice)
fuzzers=(
    "fuzz_parser 2 make_seeds 256"
    "fuzz_udp_parser 1 make_udp_seeds 4096"
    "fuzz_binary_parser 1 make_binary_seeds 0"
    "fuzz_setup_merge 1 make_setup_seeds 8192"
    "fuzz_redis_reply 1 make_redis_seeds 4096"
)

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
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$tmp/p.cpp"
if ! clang++ -fsanitize=fuzzer "$tmp/p.cpp" -o "$tmp/p" 2>/dev/null; then
    major=$(clang++ -dumpversion | cut -d. -f1)
    apt_install "libclang-rt-$major-dev"
fi

# The compilers are named on the command line too, so that a build directory first
# configured with another compiler is switched to clang.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DSPEEDLOG_FUZZ=ON -DSPEEDLOG_SANITIZE=ON -DSPEEDLOG_TESTS=OFF -DSPEEDLOG_BENCH=OFF >/dev/null

defined=$(cmake --build "$build" --target help | sed -n 's/^\([A-Za-z0-9_]*\): .*/\1/p')
has_target() { grep -qx "$1" <<<"$defined"; }

present=()
build_targets=()
total_weight=0
for entry in "${fuzzers[@]}"; do
    read -r target weight seeder _ <<<"$entry"
    if ! has_target "$target"; then
        echo "skipping $target: not defined in this build"
        continue
    fi
    present+=("$entry")
    build_targets+=("$target")
    if has_target "$seeder"; then
        build_targets+=("$seeder")
    fi
    total_weight=$((total_weight + weight))
done
if ((${#present[@]} == 0)); then
    echo "no fuzz targets defined in $build" >&2
    exit 2
fi
cmake --build "$build" --target "${build_targets[@]}"

# Shares by weight, at least a second each; the first target takes what rounding leaves.
shares=()
given=0
for entry in "${present[@]}"; do
    read -r _ weight _ _ <<<"$entry"
    share=$((seconds * weight / total_weight))
    ((share >= 1)) || share=1
    shares+=("$share")
    given=$((given + share))
done
if ((given < seconds)); then
    shares[0]=$((shares[0] + seconds - given))
    given=$seconds
fi

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
failed=()
for i in "${!present[@]}"; do
    read -r target _ seeder max_len <<<"${present[$i]}"
    share=${shares[$i]}
    binary=$build/fuzz/$target
    if [[ ! -x $binary ]]; then
        echo "skipping $target: no binary at $binary"
        continue
    fi

    corpus=$tmp/corpus-$target
    mkdir -p "$corpus"
    if [[ -x $build/fuzz/$seeder ]]; then
        "$build/fuzz/$seeder" "$corpus"
    fi
    options=(-max_total_time="$share" -print_final_stats=1 -artifact_prefix="$artifacts/$target-")
    if ((max_len > 0)); then
        options+=(-max_len="$max_len")
    fi

    log=$build/$target.log
    status=0
    echo "== $target: ${share}s"
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
        "$binary" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?

    # The fuzzer's last status line ("#runs DONE cov: ... exec/s: ..." after a full run) and
    # its totals.
    grep -E '^#[0-9]+[[:space:]]' "$log" | tail -1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
    if ((status != 0)); then
        echo "$target failed (exit $status); log: $log" >&2
        grep -E 'ERROR: |runtime error|round trip|invariant|SUMMARY|Test unit written|^input' "$log" >&2 ||
            tail -30 "$log" >&2
        failed+=("$target")
    fi
done

if ((${#failed[@]} != 0)); then
    echo "findings in: ${failed[*]}" >&2
    exit 1
fi
echo "no findings in ${given}s"
