#!/usr/bin/env bash
# Fuzzes the project reader for the given number of seconds (default 60).
# Failing inputs go into tests/model/data/, which test_model replays.
exec "$(dirname "$0")/../../../scripts/fuzz" fuzz_project_reader tests/model/fuzz/seeds "${1:-60}"
