#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh                 plain debug build in build/
#   scripts/test.sh --sanitize      AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
#   scripts/test.sh --fuzz SECONDS  also runs each fuzz target for SECONDS (clang, in build-fuzz/)
# ORVELLA_JOBS caps the build and test jobs (default: every core).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
sanitize=OFF
fuzz_seconds=0
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) sanitize=ON ;;
        --fuzz) fuzz_seconds="$2"; shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

bash "$here/scripts/setup.sh"

build="$here/build"
[ "$sanitize" = ON ] && build="$here/build-sanitize"
jobs="${ORVELLA_JOBS:-$(nproc)}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVELLA_SANITIZE="$sanitize"
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600

if [ "$fuzz_seconds" -gt 0 ]; then
    bash "$here/scripts/fuzz.sh" "$fuzz_seconds"
fi
