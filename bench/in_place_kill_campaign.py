#!/usr/bin/env python3
"""Kills a process that saves a book in place, at random moments, and counts damaged books.

  cmake --build build-test --target book_file_helper
  bench/in_place_kill_campaign.py build-test/tests/book_file_helper [--kills 200] [--max-delay-ms 15]
                                  [--saver OTHER_BUILD/tests/book_file_helper]

The book has a second hard link, so every save writes it in place (under its rollback journal).
A helper saves two large books over it in turn for ever; after its first save it is killed with
SIGKILL after a random delay, and a second helper then loads the book, which puts back whatever
an interrupted save had begun to overwrite. A book that then loads as neither of the two is
damaged. Prints the counts; exits 1 when any book was damaged. --saver runs the saves with another
build's helper (an older one, to compare), the loads still with the first.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def run(args, env):
    out = subprocess.run(args, env=env, capture_output=True, text=True, timeout=120)
    return out.returncode, out.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("helper")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--max-delay-ms", type=float, default=15.0)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--saver", default=None)
    options = parser.parse_args()
    rng = random.Random(options.seed)

    with tempfile.TemporaryDirectory(prefix="zab-kill-campaign-") as folder:
        os.mkdir(os.path.join(folder, "tmp"))
        env = dict(os.environ, ZAB_LOCK_DIR=os.path.join(folder, "locks"), ZAB_ANSI_CODEPAGE="CP932",
                   ASAN_OPTIONS="detect_leaks=0", TMPDIR=os.path.join(folder, "tmp"))
        a, b, target = (os.path.join(folder, name) for name in ("a.zab", "b.zab", "target.zab"))
        for path, name, persons in ((a, "Book A", 600), (b, "Book B", 400)):
            code, _ = run([options.helper, "make", path, name, str(persons)], env)
            if code != 0:
                sys.exit(f"cannot make {path}")
        with open(a, "rb") as source, open(target, "wb") as copy:
            copy.write(source.read())
        os.link(target, os.path.join(folder, "second-name.zab"))

        damaged = rolled_back = 0
        started = time.monotonic()
        for kill in range(options.kills):
            saver = subprocess.Popen([options.saver or options.helper, "cycle", target, a, b], env=env, stdout=subprocess.PIPE)
            if saver.stdout.readline().strip() != b"ready":
                saver.kill()
                sys.exit("the saver never finished a save")
            time.sleep(rng.uniform(0, options.max_delay_ms) / 1000)
            saver.send_signal(signal.SIGKILL)
            saver.wait()
            saver.stdout.close()
            code, out = run([options.helper, "check", target, a, b], env)
            rolled_back += "rolled back" in out
            if code != 0:
                damaged += 1
                print(f"kill {kill + 1}: damaged book", file=sys.stderr)
        seconds = time.monotonic() - started
        left = sorted(name for name in os.listdir(folder) if name.startswith("."))
        print(f"kills: {options.kills}  damaged: {damaged}  rolled back on load: {rolled_back}  "
              f"files left beside the book: {left or 'none'}  ({seconds:.0f} s)")
        sys.exit(1 if damaged else 0)


if __name__ == "__main__":
    main()
