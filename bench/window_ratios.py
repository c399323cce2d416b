#!/usr/bin/env python3
"""Side-by-side figures for the editor's window, from an optimised build with the benchmarks:

  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZAB_BUILD_TESTS=OFF -DZAB_BUILD_BENCH=ON
  cmake --build build-bench --target startup_window startup_minimal ui_find_bench
  bench/window_ratios.py build-bench/bin [--runs 15] [--japanese]

Start-up: launch to first paint of the editor on a book of 2000 destinations against a minimal
Qt dialog, run alternately; the medians and their ratio. Find: one keystroke of the folded search
over 2000 destinations against a plain substring scan of the same fields.
Without a display the windows are drawn offscreen; under xvfb-run they go to the X server.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def launch(program, args, env):
    """Runs one start-up and returns its milliseconds from launch to first paint."""
    env = dict(env, ZAB_BENCH_LAUNCHED_NS=str(time.time_ns()))
    out = subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({out.returncode}): {out.stderr}")
    return float(out.stdout.strip().splitlines()[-1])


def startup(bin_dir, runs, japanese):
    program = os.path.join(bin_dir, "startup_window")
    peer = os.path.join(bin_dir, "startup_minimal")
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, ZAB_LOCK_DIR=os.path.join(folder, "locks"))
        if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
            env["QT_QPA_PLATFORM"] = "offscreen"
        if japanese:
            # Readings in kana fit only a Japanese ANSI code page.
            env["ZAB_UI_LANGID"] = "0x0411"
            env["ZAB_ANSI_CODEPAGE"] = "CP932"
        book = os.path.join(folder, "book.zab")
        subprocess.run([program, "make-book", book, "2000"] + (["japanese"] if japanese else []), env=env, check=True)
        launch(peer, [], env)  # warm the file cache
        launch(program, ["editor", book], env)
        minimal, editor = [], []
        for _ in range(runs):
            minimal.append(launch(peer, [], env))
            editor.append(launch(program, ["editor", book], env))
    m, e = statistics.median(minimal), statistics.median(editor)
    print(f"start-up, launch to first paint (median of {runs}, platform {env.get('QT_QPA_PLATFORM', 'xcb')}):")
    print(f"  minimal Qt dialog              {m:8.1f} ms")
    print(f"  editor, 2000 destinations      {e:8.1f} ms")
    print(f"  ratio                          {e / m:8.2f}")


def find(bin_dir):
    out = subprocess.run([os.path.join(bin_dir, "ui_find_bench"), "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True)
    medians = {b["run_name"]: b for b in json.loads(out.stdout)["benchmarks"] if b.get("aggregate_name") == "median"}

    def per_keystroke_us(name):
        b = medians[name]
        # Each iteration types five keystrokes; times are in microseconds.
        return b["real_time"] / 5

    folded, plain = per_keystroke_us("FoldedSearch"), per_keystroke_us("PlainSubstringScan")
    print("find, one keystroke over 2000 destinations (median of 5):")
    print(f"  folded search                  {folded:8.1f} us")
    print(f"  plain substring scan (peer)    {plain:8.1f} us")
    print(f"  ratio                          {folded / plain:8.2f}")
    print(f"  folding the 2000 on a rebuild  {medians['IndexRebuild']['real_time']:8.1f} us")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--japanese", action="store_true")
    args = parser.parse_args()
    startup(args.bin_dir, args.runs, args.japanese)
    find(args.bin_dir)


if __name__ == "__main__":
    main()
