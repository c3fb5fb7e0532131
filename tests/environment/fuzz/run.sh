#!/usr/bin/env bash
# Fuzzes the field-exposure readers for the given number of seconds (default 60).
# Failing inputs go into tests/environment/yrlarad/data/, which test_yrlarad replays.
exec "$(dirname "$0")/../../../scripts/fuzz" fuzz_frad tests/environment/fuzz/seeds/frad "${1:-60}"
