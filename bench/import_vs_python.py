#!/usr/bin/env python3
"""Speed and peak memory of `zabtool import` against Python's C csv module reading the same file.

Writes the lists to a scratch folder, then for each one runs `zabtool import` and a bare
`csv.reader` pass over the file, each in its own process, runs alternating, best of five by CPU
time (user + sys), and prints the ratio zabtool / Python with both peak resident sizes. Also times one line of 50 MB
of commas, and the header-mapped list of a chain of N nested groups with N destinations naming the
innermost.

    bench/import_vs_python.py [path/to/zabtool]      (default: build/bin/zabtool)
"""
import os
import subprocess
import sys
import tempfile

LINES = 200_000
GROUPS = 2000
RUNS = 5

READ_WITH_CSV = """
import csv, sys
with open(sys.argv[1], newline='', encoding='cp1252') as f:
    for row in csv.reader(f):
        pass
"""


def legacy_line(i):
    g1 = f"Group{i % GROUPS}"
    g2 = f"Group{(i * 7 + 3) % GROUPS}"
    return (f'Name {i},,"Company, Ltd {i}",,Sales,03-1234-{1000 + i % 9000},{g1}|{g2},|,,G3,'
            f'user{i}@example.com,{g1},0,,,,,0\r\n')


WRENLET_HEADER = ("#Format Version: 4.0.0.0\r\n"
                  "Index in ACLs and Groups,Entry Type,Name,Phonetic Name,Fax Destination,Fax Line Type,"
                  "Ifax Enable,Ifax Address,Ifax Direct SMTP,E-mail Address,Direct SMTP,Registration No.,Groups\r\n")


def numbered_list(header, group_line, person_line):
    """A list of GROUPS numbered groups, then destinations up to LINES lines in all."""
    yield header
    for g in range(1, GROUPS + 1):
        yield group_line(g)
    for i in range(LINES - GROUPS):
        yield person_line(i)


def wrenlet_lines():
    return numbered_list(
        WRENLET_HEADER, lambda g: f"{g},G,Group{g},,,,,,,,,,\r\n",
        lambda i: (f'{i},U,Name {i},,03-1234-{1000 + i % 9000},g3,0,,,user{i}@example.com,0,,'
                   f'"{i % GROUPS + 1},{(i * 7 + 3) % GROUPS + 1}"\r\n'))


TAGGED_HEADER = ("Address list export\r\n#Format Version:3.1.2.0\r\n"
                 "<index>,<type>,<name>,<phoneticName>,<faxNumber>,<lineType>,<address>,<IPfaxAddress>,"
                 "<IPfaxProtocol>,<DirectSMTP>,<group>\r\n")


def tagged_lines():
    return numbered_list(
        TAGGED_HEADER, lambda g: f"{g},G,Group{g},,,,,,,,\r\n",
        lambda i: (f"{i % 49000 + 1000},A,Name {i},,03-1234-{1000 + i % 9000},4,user{i}@example.com,,,1,"
                   f"{i % GROUPS + 1}/{(i * 7 + 3) % GROUPS + 1}\r\n"))


def chain_lines(n):
    """n groups, each inside the one before, and n destinations naming the innermost."""
    yield WRENLET_HEADER
    for g in range(1, n + 1):
        yield f"{g},G,Group{g},,,,,,,,,,{g - 1 if g > 1 else ''}\r\n"
    for i in range(n):
        yield f"{i},U,Name {i},,0312345678,g3,,,,,,,{n}\r\n"


def write(path, lines):
    with open(path, "w", encoding="ascii", newline="") as f:
        f.writelines(lines)
    return os.path.getsize(path)


def run(command, check=True):
    """CPU seconds and peak resident kilobytes of one child process; check: it must exit 0."""
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        try:
            os.execv(command[0], command)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    if check and os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed ({os.waitstatus_to_exitcode(status)}): {' '.join(command)}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def best_alternately(first, second):
    """The least CPU time and the greatest peak of each command over RUNS runs, their runs
    alternating so that a busy spell of the machine falls on both."""
    results = ([], [])
    for _ in range(RUNS):
        for command, out in ((first, results[0]), (second, results[1])):
            out.append(run(command))
    return tuple((min(r[0] for r in rs), max(r[1] for r in rs)) for rs in results)


def main():
    zabtool = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin/zabtool")
    env_lock = tempfile.mkdtemp(prefix="zab-bench-locks-")
    os.environ["ZAB_LOCK_DIR"] = env_lock
    with tempfile.TemporaryDirectory(prefix="zab-bench-") as folder:
        book = os.path.join(folder, "out.zab")

        def zab(fmt, source):
            return [zabtool, "--language", "english", "import", "--format", fmt, source, book]

        print(f"{'list':<28}{'bytes':>12}{'zabtool s':>11}{'python s':>10}{'ratio':>7}"
              f"{'zabtool MB':>12}{'python MB':>11}")
        for name, fmt, lines in (("legacy", "legacy", (legacy_line(i) for i in range(LINES))),
                                 ("header-mapped", "wrenlet", wrenlet_lines()),
                                 ("tagged", "tamsin", tagged_lines())):
            source = os.path.join(folder, f"{name}.csv")
            size = write(source, lines)
            (zab_cpu, zab_rss), (py_cpu, py_rss) = best_alternately(
                zab(fmt, source), [sys.executable, "-c", READ_WITH_CSV, source])
            print(f"{name:<28}{size:>12}{zab_cpu:>11.3f}{py_cpu:>10.3f}{zab_cpu / py_cpu:>7.2f}"
                  f"{zab_rss / 1024:>12.1f}{py_rss / 1024:>11.1f}")

        source = os.path.join(folder, "commas.csv")
        size = write(source, ["," * 50_000_000])
        cpu, rss = run(zab("legacy", source), check=False)  # refused with 2
        print(f"{'one line of 50 MB commas':<28}{size:>12}{cpu:>11.3f}{'':>10}{'':>7}{rss / 1024:>12.1f}")

        for n in (2000, 6000):
            source = os.path.join(folder, f"chain{n}.csv")
            size = write(source, chain_lines(n))
            cpu, rss = run(zab("wrenlet", source))
            print(f"{f'nested chain N={n}':<28}{size:>12}{cpu:>11.3f}{'':>10}{'':>7}{rss / 1024:>12.1f}")
    os.system(f"rm -rf '{env_lock}'")


if __name__ == "__main__":
    main()
