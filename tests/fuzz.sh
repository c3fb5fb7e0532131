#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-asan/, the sanitizer build whose objects
# the tests use too, and runs each for the given number of seconds (default
# 60), `parallel` of them at a time (default 2), each from its seeds: target
# fuzz_<name> takes tests/<folder>/fuzz/seeds/<name>/.
# Then the number pass (tests/fuzz-numbers.py) replays a sample of its inputs
# through each target: a seed with one numeric field replaced by a special
# value (FUZZ_NUMBERS_SAMPLE inputs a target, default 20, drawn afresh each run).
# Usage: tests/fuzz.sh [seconds] [parallel]
#        tests/fuzz.sh --total <seconds> [parallel]   (the whole run takes about
#            that long: each target gets its share, at least 1 second)
#        tests/fuzz.sh --numbers [parallel]   (the whole number pass instead:
#            every numeric field of every text seed, each special value)
#        tests/fuzz.sh --configure   (only sets up build-asan; scripts/test)
# YRLA_UNITY_BATCH=<n> in the environment sets the sources per unit of a new
# build-asan (scripts/test: 0, a folder's all); YRLA_SANITIZE_LINES=OFF builds
# it without line tables (scripts/test; ON gives reports their lines again);
# YRLA_PLAIN_TESTS=CHECKED leaves out the tests that the test run builds
# optimised (scripts/test; ON: all of them).
# Each target gets the special numbers of tests/support/fuzz-numbers.dict and
# its own keywords from tests/<folder>/fuzz/<name>.dict, if there is one,
# merged into build-asan/fuzz-dicts/<name>.dict.
# Inputs that fail are kept in build-asan/fuzz-artifacts/<name>/; add them to
# the target's seeds, where the tests replay them. Each target's log is
# build-asan/fuzz-logs/<name>.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DYRLA_WITH_QT=OFF -DYRLA_SANITIZE=ON -DYRLA_BENCHMARKS=OFF \
  ${YRLA_UNITY_BATCH:+-DYRLA_UNITY_BATCH=$YRLA_UNITY_BATCH} \
  ${YRLA_SANITIZE_LINES:+-DYRLA_SANITIZE_LINES=$YRLA_SANITIZE_LINES} \
  ${YRLA_PLAIN_TESTS:+-DYRLA_PLAIN_TESTS=$YRLA_PLAIN_TESTS} > /dev/null
if [ "${1:-}" = --configure ]; then
  exit 0
fi
total=
numbers=
if [ "${1:-}" = --numbers ]; then
  numbers=all
  shift
  seconds=0
elif [ "${1:-}" = --total ]; then
  total=${2:?tests/fuzz.sh --total needs the seconds}
  shift 2
  seconds=0
else
  seconds=${1:-60}
  shift $(($# > 0 ? 1 : 0))
fi
parallel=${1:-2}
mapfile -t targets < <(sort -u "$build/fuzz-targets.txt" 2> /dev/null)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets" >&2
  exit 1
fi
if [ -n "$total" ]; then
  # Tenths of a second: libFuzzer's own -max_total_time counts whole seconds
  # and stops only once one more has passed (1 gave 2 s a target).
  seconds=$(awk -v t="$total" -v p="$parallel" -v n="${#targets[@]}" \
    'BEGIN { s = int(10 * t * p / n) / 10; printf "%.1f", s < 1 ? 1 : s }')
  echo "fuzzing ${#targets[@]} targets for $seconds seconds each, $parallel at a time"
fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target yrla_fuzz
if [ -n "$numbers" ]; then
  exec python3 "$root/tests/fuzz-numbers.py" --jobs "$parallel" "${targets[@]}"
fi

# Under a loaded machine the sanitizer's periodic return of freed memory to the
# system can stall one input past the timeout; freed memory is reused instead.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_release_to_os_interval_ms=-1}
logs="$build/fuzz-logs"
mkdir -p "$logs"
run() {
  local target=$1 name=${1#fuzz_}
  local seeds
  seeds=$(find "$root/tests" -type d -path "*/fuzz/seeds/$name" | head -n 1)
  if [ -z "$seeds" ]; then
    echo "$target: no folder fuzz/seeds/$name under tests/" > "$logs/$name.log"
    return 1
  fi
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name" "$build/fuzz-dicts"
  local dict="$build/fuzz-dicts/$name.dict"
  cat "$root/tests/support/fuzz-numbers.dict" > "$dict"
  local own
  own="$(dirname "$(dirname "$seeds")")/$name.dict"
  if [ -f "$own" ]; then
    cat "$own" >> "$dict"
  fi
  # The program ends itself at its time (FUZZ_STOP_AFTER, tests/support/
  # FuzzMain.cpp) through libFuzzer's interrupt, which prints the statistics
  # and exits with 72; a finding exits otherwise.
  local status=0
  FUZZ_STOP_AFTER="$seconds" "$build/bin/$target" "$build/fuzz-corpus/$name" "$seeds" \
    -dict="$dict" -max_len=65536 -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-artifacts/$name/" -print_final_stats=1 \
    > "$logs/$name.log" 2>&1 || status=$?
  if [ "$status" = 72 ] && grep -q 'libFuzzer: run interrupted' "$logs/$name.log" &&
    ! grep -qE '^==[0-9]+== *ERROR|^SUMMARY: ' "$logs/$name.log"; then
    status=0
  fi
  return "$status"
}

failed=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n || true
  done
  (if run "$target"; then echo 0; else echo 1; fi > "$logs/${target#fuzz_}.status") &
done
wait
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  if [ "$(cat "$logs/$name.status")" = 0 ]; then
    # (libFuzzer's own rate counts whole seconds: 0 in a short run.)
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' || true)
    echo "$target: ${runs:-?} inputs in $seconds s"
  else
    echo "$target FAILED (inputs in $build/fuzz-artifacts/$name/):"
    tail -n 40 "$logs/$name.log"
    failed+=("$target")
  fi
done
if ! python3 "$root/tests/fuzz-numbers.py" --jobs "$parallel" \
  --sample "${FUZZ_NUMBERS_SAMPLE:-20}" "${targets[@]}"; then
  failed+=("the number pass")
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
