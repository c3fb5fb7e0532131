#!/usr/bin/env bash
# Builds the field-exposure readers' fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for the given number of
# seconds (default 60), starting from the fixtures in seeds/frad/.
# Inputs that fail are left in build-fuzz/fuzz-artifacts/; copy them into
# tests/environment/yrlarad/data/ so that test_yrlarad replays them in the ordinary build.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../../.." && pwd)
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYRLA_WITH_QT=OFF -DYRLA_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake --build "$build" -j4 --target fuzz_frad
mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts"
exec "$build/bin/fuzz_frad" "$build/fuzz-corpus" "$root/tests/environment/fuzz/seeds/frad" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1
