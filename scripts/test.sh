#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh                 plain debug build in build/
#   scripts/test.sh --sanitize      AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
#   scripts/test.sh --release       the optimised build users run (scripts/run.sh builds it too), in
#                                   build-release/, with the one-definition check of the product's link;
#                                   after the tests it plays every sample script (scripts/play-samples.sh)
#   scripts/test.sh --fuzz SECONDS  also runs each fuzz target for SECONDS (clang, in build-fuzz/)
# --sanitize and --release can be given together: each build is made and tested in turn.
# ORVELLA_JOBS caps the build and test jobs (default: every core).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
builds=()
fuzz_seconds=0
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) builds+=(sanitize) ;;
        --release) builds+=(release) ;;
        --fuzz) fuzz_seconds="$2"; shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done
[ ${#builds[@]} -eq 0 ] && builds=(debug)

bash "$here/scripts/setup.sh"
jobs="${ORVELLA_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for kind in "${builds[@]}"; do
    case "$kind" in
        debug) build="$here/build"; options=(-DCMAKE_BUILD_TYPE=Debug -DORVELLA_SANITIZE=OFF) ;;
        sanitize) build="$here/build-sanitize"; options=(-DCMAKE_BUILD_TYPE=Debug -DORVELLA_SANITIZE=ON) ;;
        release) build="$here/build-release"; options=(-DCMAKE_BUILD_TYPE=Release -DORVELLA_SANITIZE=OFF -DORVELLA_ODR_CHECK=ON) ;;
    esac
    echo "== $kind build in $build"
    cmake -S "$here" -B "$build" -G Ninja "${options[@]}"
    cmake --build "$build" --parallel "$jobs"
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
    if [ "$kind" = release ]; then
        bash "$here/scripts/play-samples.sh" "$build" "$build/samples"
    fi
done

if [ "$fuzz_seconds" -gt 0 ]; then
    bash "$here/scripts/fuzz.sh" "$fuzz_seconds"
fi
