#!/usr/bin/env bash
# Builds the libFuzzer targets (the reference-file readers, the bundle manifest and resource readers, the
# control-point text reader) with clang in build-fuzz/ and runs each for SECONDS.
#   scripts/fuzz.sh SECONDS
# Fails when a target crashes, hangs, leaks or reports a sanitizer error. The whole build is
# instrumented (ORVELLA_SANITIZE), so platform code the readers reach is checked as well.
set -euo pipefail

seconds="${1:-30}"
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
jobs="${ORVELLA_JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVELLA_FUZZ=ON -DORVELLA_SANITIZE=ON -DORVELLA_BENCHMARKS=OFF
targets=(fuzz_rsf_reader fuzz_tab_reader fuzz_world_file_reader fuzz_ers_reader fuzz_manifest_reader fuzz_points_reader fuzz_resource_reader)
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for target in "${targets[@]}"; do
    work="$build/fuzz/run/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp "$build/fuzz/seeds/$target/"* "$work/corpus/"
    echo "== $target: ${seconds}s"
    if ! (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -max_len=8192 -print_final_stats=1 -artifact_prefix="$work/artifacts/" corpus \
            >"$work/log.txt" 2>&1); then
        echo "!! $target failed; last lines of $work/log.txt:" >&2
        tail -n 60 "$work/log.txt" >&2
        status=1
    else
        grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$work/log.txt" | tail -n 2 || true
    fi
done
exit "$status"
