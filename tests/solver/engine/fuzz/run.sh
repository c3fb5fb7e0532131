#!/usr/bin/env bash
# Builds the result-file reader's fuzz target with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for
# the given number of seconds (default 60), starting from seeds/. The first
# byte of an input chooses the layout (current, far field, near field, S).
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYRLA_WITH_QT=OFF -DYRLA_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake --build "$build" -j4 --target fuzz_result_reader
mkdir -p "$build/fuzz-corpus-results" "$build/fuzz-artifacts"
exec "$build/bin/fuzz_result_reader" "$build/fuzz-corpus-results" \
  "$root/tests/solver/engine/fuzz/seeds" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1
