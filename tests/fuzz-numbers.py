#!/usr/bin/env python3
"""The number pass of the fuzz run: every numeric field of every text seed of
a fuzz target, replaced in turn by each special value (and removed, and given
twice), replayed through the target. libFuzzer's mutations seldom put such a
value in exactly one field of an otherwise valid file; this does, one field at
a time.

Usage: tests/fuzz-numbers.py [--sample N] [--seed S] [--jobs J] [--max-time T]
                             [--timeout T] [target ...]
  (tests/fuzz.sh runs it: a sample of each target after the fuzzing, the whole
  pass with tests/fuzz.sh --numbers)
--sample N   replay N inputs of each target, drawn with the seed (default: all)
--seed S     the draw's seed (default: from the clock; printed, to repeat a run)
--jobs J     batches run at a time (default 2)
--max-time T start no batch after T seconds; the targets left unfinished are named
--timeout T  seconds one input may take (default 30; one that takes longer
             is tried again alone with four times as long)
--bin DIR    the folder of the targets' programs (default build-asan/bin)
--out DIR    where failing inputs and the summary go (default build-asan/fuzz-numbers)
target       fuzz_<name> of build-asan/fuzz-targets.txt (default: every one)

An input that fails is kept with the target's report in
build-asan/fuzz-numbers/<name>/; add it to the target's seeds, where the tests
replay it. The inputs and findings of each target are listed at the end and in
build-asan/fuzz-numbers/summary.txt. Exits 1 when an input failed.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-asan")

# Special values: signs, zeros, the smallest and largest doubles and past
# them (the largest and its neighbours: a writer of few digits that rounds it
# to the nearest writes a number past it), non-finite values, the edges of
# 32- and 64-bit integers, numbers that are cut or malformed, the other
# decimal mark, and a number of 300 digits.
# (No counts just below a reader's limit: they ask for runs of hours, not faults.)
VALUES = [
    b"-1", b"0", b"-0", b"1e-300", b"1e-320", b"4.9e-324", b"-4.9e-324", b"1e300",
    b"1e308", b"-1e308", b"1.7976931348623157e308", b"1.7976931348623155e308",
    b"-1.7976931348623157e308", b"1.797693135e308", b"1.7977e308",
    b"1e5000", b"nan", b"-nan", b"inf", b"-inf", b"1e9",
    b"-2147483648", b"2147483647", b"2147483648", b"-2147483649", b"4294967296",
    b"9223372036854775808", b"1e", b"--1", b"+", b".", b"0x10", b"1,5", b"9" * 300,
]
REMOVED, DOUBLED = "removed", "doubled"
SUBSTITUTIONS = VALUES + [REMOVED, DOUBLED]

# A number standing alone: not part of a name ("R1") or of a longer token.
NUMBER = re.compile(rb"(?<![A-Za-z0-9_.+-])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"
                    rb"(?![A-Za-z0-9_.])")
BATCH = 200


def targets_of_build():
    path = os.path.join(BUILD, "fuzz-targets.txt")
    with open(path) as f:
        return sorted({line.strip() for line in f if line.strip()})


def seed_folder(name):
    for folder, dirs, _ in os.walk(os.path.join(ROOT, "tests")):
        if folder.endswith(os.path.join("fuzz", "seeds", name)):
            return folder
    return None


def text_seeds(folder):
    seeds = []
    for file in sorted(os.listdir(folder)):
        with open(os.path.join(folder, file), "rb") as f:
            data = f.read()
        if b"\0" not in data:  # binary files (MAT-files) have no text fields
            seeds.append((file, data))
    return seeds


def fault_of(log):
    """The sanitizer's summary of a failing input's report, else its first line."""
    lines = [l.strip() for l in log.splitlines()[1:] if l.strip()]
    summary = next((l for l in lines if l.startswith("SUMMARY:")), None)
    if summary:
        return summary[len("SUMMARY: "):][:200]
    return (lines[0] if lines else "no report")[:200]


def variant(data, match, substitution):
    start, end = match.span()
    field = match.group()
    if substitution == REMOVED:
        new = b""
    elif substitution == DOUBLED:
        before = data[start - 1:start]
        new = field + (before if before in (b" ", b"\t", b",", b";") else b" ") + field
    else:
        new = substitution
    return data[:start] + new + data[end:]


def label(substitution):
    if substitution in (REMOVED, DOUBLED):
        return substitution
    if len(substitution) > 20:
        return "%d-digits" % len(substitution)
    return substitution.decode()


def inputs_of(name):
    """Every input of a target: (file name, seed, match, substitution), lazily made."""
    folder = seed_folder(name)
    if folder is None:
        return None
    cases = []
    for file, data in text_seeds(folder):
        for k, match in enumerate(NUMBER.finditer(data)):
            for s in SUBSTITUTIONS:
                cases.append((file, k, data, match, s))
    return cases


class Pass:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.runs = {}
        self.findings = {}
        self.unfinished = set()
        self.start = time.monotonic()

    def out_of_time(self):
        return self.args.max_time and time.monotonic() - self.start > self.args.max_time

    def replay(self, program, files, work, timeout):
        """Runs the target on the files: its exit code and its report."""
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "allocator_release_to_os_interval_ms=-1")
        p = subprocess.run(
            [program, "-timeout=%d" % timeout, "-rss_limit_mb=2048",
             "-artifact_prefix=" + work + "/"] + files,
            cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return p.returncode, p.stdout.decode(errors="replace")

    def run_batch(self, target, batch):
        """Replays the batch; after a failing input, the rest of it again."""
        name = target[len("fuzz_"):]
        program = os.path.join(self.args.bin, target)
        while batch:
            if self.out_of_time():
                with self.lock:
                    self.unfinished.add(target)
                return
            with tempfile.TemporaryDirectory(dir=self.work) as work:
                files = []
                for i, (file, k, data, match, s) in enumerate(batch):
                    path = os.path.join(work, "%04d" % i)
                    with open(path, "wb") as f:
                        f.write(variant(data, match, s))
                    files.append(path)
                code, log = self.replay(program, files, work, self.args.timeout)
                ran = re.findall(r"^Running: (.*)$", log, re.M)
                if code == 0:
                    with self.lock:
                        self.runs[target] = self.runs.get(target, 0) + len(batch)
                    return
                failed = files.index(ran[-1]) if ran and ran[-1] in files else None
                if failed is None:
                    self.record(target, name, None, log)
                    return
                log = log[log.rfind("Running: " + ran[-1]):]
                # A big computation on a busy machine may outlast the timeout
                # among others: alone with four times as long, only a hang does.
                if "ERROR: libFuzzer: timeout" in log:
                    code, log = self.replay(program, [files[failed]], work,
                                            4 * self.args.timeout)
                    log = log[max(log.rfind("Running: "), 0):]
                if code != 0:
                    self.record(target, name, batch[failed], log, variant(*batch[failed][2:]))
                with self.lock:
                    self.runs[target] = self.runs.get(target, 0) + failed + 1
                batch = batch[failed + 1:]

    def record(self, target, name, case, log, data=b""):
        folder = os.path.join(self.args.out, name)
        with self.lock:
            os.makedirs(folder, exist_ok=True)
            if case is None:
                what, stem = "the target did not start", "start"
            else:
                file, k, _, match, s = case
                what = "%s, field %d (%s) %s" % (
                    file, k + 1, match.group().decode(errors="replace"),
                    s if s in (REMOVED, DOUBLED) else "-> " + label(s))
                stem = "%s.field%d.%s" % (file, k + 1, re.sub(r"[^A-Za-z0-9.+-]", "_", label(s)))
                with open(os.path.join(folder, stem), "wb") as f:
                    f.write(data)
            with open(os.path.join(folder, stem + ".log"), "w") as f:
                f.write(log)
            self.findings.setdefault(target, []).append((fault_of(log), what))

    def main(self):
        args = self.args
        targets = args.targets or targets_of_build()
        rng = random.Random(args.seed)
        os.makedirs(args.out, exist_ok=True)
        for target in targets:  # what an earlier pass found goes
            shutil.rmtree(os.path.join(args.out, target[len("fuzz_"):]), ignore_errors=True)
        # The inputs being replayed; a pass that was stopped leaves its own.
        self.work = os.path.join(args.out, "work")
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        batches, counts, missing = [], {}, []
        for target in targets:
            cases = inputs_of(target[len("fuzz_"):])
            if cases is None:
                missing.append(target)
                continue
            if args.sample and len(cases) > args.sample:
                cases = rng.sample(cases, args.sample)
            counts[target] = len(cases)
            batches += [(target, cases[i:i + BATCH]) for i in range(0, len(cases), BATCH)]
        # The slowest targets' batches are spread among the others.
        rng.shuffle(batches)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for f in [pool.submit(self.run_batch, t, b) for t, b in batches]:
                f.result()
        lines = []
        for target in targets:
            if target in missing:
                lines.append("%s: no folder fuzz/seeds/%s under tests/" %
                             (target, target[len("fuzz_"):]))
                continue
            found = self.findings.get(target, [])
            line = "%s: %d of %d inputs, %d findings" % (
                target, self.runs.get(target, 0), counts[target], len(found))
            if counts[target] == 0:
                line += " (no text seeds)"
            if target in self.unfinished:
                line += " (unfinished: out of time)"
            lines.append(line)
            # One line a fault, with how often and where it was found first.
            faults = {}
            for fault, what in found:
                faults.setdefault(fault, []).append(what)
            for fault, where in faults.items():
                lines.append("  %d x %s (first: %s)" % (len(where), fault, where[0]))
        total = sum(self.runs.values())
        lines.append("number pass (seed %d): %d inputs over %d targets, %d findings, %.0f s" % (
            args.seed, total, len(counts), sum(len(f) for f in self.findings.values()),
            time.monotonic() - self.start))
        if self.findings:
            lines.append("inputs that failed, with their reports: " + args.out + "/<name>/")
        with open(os.path.join(self.args.out, "summary.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        # A sample names only the targets with findings.
        shown = lines if not args.sample else [
            l for l in lines if not re.search(r": \d+ of \d+ inputs, 0 findings", l)]
        print("\n".join(shown))
        return 1 if self.findings or missing else 0


def parse():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--sample", type=int, default=0)
    p.add_argument("--seed", type=int, default=int(time.time()) % 100000)
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--max-time", type=float, default=0)
    p.add_argument("--timeout", type=int, default=30)
    p.add_argument("--bin", default=os.path.join(BUILD, "bin"))
    p.add_argument("--out", default=os.path.join(BUILD, "fuzz-numbers"))
    p.add_argument("targets", nargs="*")
    return p.parse_args()


if __name__ == "__main__":
    sys.exit(Pass(parse()).main())
