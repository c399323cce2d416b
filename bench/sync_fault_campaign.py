#!/usr/bin/env python3
"""Faults campaign for zabtool sync, run by hand: the server is killed at random moments while a
first sync of --entries destinations (and a tenth as many cards the other way) runs, then while a
sync of as many changes runs, --kills times in all; then one clean sync. Checks that neither side holds a
duplicate, nothing is lost, and book and server agree name by name and number by number.

  bench/sync_fault_campaign.py [--zabtool build/bin/zabtool] [--kills 50] [--seed 1]
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sync_vs_minimal import (USER, PASSWORD, Connection, card, free_port, mkcol)  # noqa: E402


def start(folder, port):
    proc = subprocess.Popen(["radicale", "--config", os.path.join(folder, "config")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    import socket
    for _ in range(400):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return proc
        except OSError:
            time.sleep(0.05)
    raise SystemExit("radicale did not start")


def tool(zab, *args, check=True):
    env = dict(os.environ, ZAB_DAV_PASSWORD=PASSWORD, no_proxy="127.0.0.1")
    run = subprocess.run([zab, "--language", "english", *args], env=env, capture_output=True, text=True)
    if check and run.returncode != 0:
        raise SystemExit(f"zabtool {args[0]}: {run.returncode} {run.stderr}")
    return run


def server_cards(port, path):
    c = Connection(port)
    _, body = c.send("PROPFIND", path, b'<?xml version="1.0"?><d:propfind xmlns:d="DAV:"><d:prop><d:getetag/>'
                     b'</d:prop></d:propfind>', {"Depth": "1", "Content-Type": "application/xml"})
    hrefs = [h.decode() for h in re.findall(rb"<(?:\w+:)?href>([^<]+)</(?:\w+:)?href>", body)]
    result = {}
    for href in hrefs:
        if href.rstrip("/") == path.rstrip("/"):
            continue
        _, text = c.send("GET", href)
        text = text.decode()
        name = re.search(r"^FN:(.*?)\r?$", text, re.M).group(1)
        fax = re.search(r"^TEL[^:]*fax[^:]*:(?:tel:)?(.*?)\r?$", text, re.M | re.I)
        if name in result:
            raise SystemExit(f"duplicate on the server: {name}")
        result[name] = fax.group(1) if fax else ""
    return result


def book_persons(zab, book):
    dump = json.loads(tool(zab, "dump", book).stdout)
    result = {}
    for p in dump["persons"]:
        name = p["properties"]["0"]
        if name in result:
            raise SystemExit(f"duplicate in the book: {name}")
        result[name] = p["addresses"].get("100", {}).get("value", "")
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zabtool", default="build/bin/zabtool")
    parser.add_argument("--kills", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--entries", type=int, default=2000)
    a = parser.parse_args()
    zab = os.path.abspath(a.zabtool)
    rng = random.Random(a.seed)
    folder = tempfile.mkdtemp(prefix="zab-sync-faults-")
    port = free_port()
    with open(os.path.join(folder, "users"), "w") as f:
        f.write(f"{USER}:{PASSWORD}\n")
    with open(os.path.join(folder, "config"), "w") as f:
        f.write(f"[server]\nhosts = 127.0.0.1:{port}\n[auth]\ntype = htpasswd\n"
                f"htpasswd_filename = {folder}/users\nhtpasswd_encryption = plain\n"
                f"[storage]\nfilesystem_folder = {folder}/data\n[logging]\nlevel = warning\n")
    proc = start(folder, port)
    path = f"/{USER}/book/"
    url = f"http://127.0.0.1:{port}{path}"
    book = os.path.join(folder, "b.zab")
    try:
        mkcol(port, path)
        with open(os.path.join(folder, "in.vcf"), "wb") as f:
            for i in range(a.entries):
                f.write(card(i)[1])
        tool(zab, "import", "--format", "vcard", os.path.join(folder, "in.vcf"), book)
        c = Connection(port)
        extra = a.entries // 10
        for i in range(extra):
            uid, body = card(10000 + i)
            c.send("PUT", f"{path}{uid}.vcf", body.replace(b"Person", b"Server"), {"Content-Type": "text/vcard"})
        c.c.close()

        # How long a clean first sync takes sets the window the kills fall in.
        probe = os.path.join(folder, "probe.zab")
        shutil.copy(book, probe)
        mkcol(port, f"/{USER}/probe/")
        start_time = time.perf_counter()
        tool(zab, "sync", "--user", USER, probe, f"http://127.0.0.1:{port}/{USER}/probe/")
        window = time.perf_counter() - start_time
        first_window = window

        outcomes = {}
        expected = []
        for kill in range(a.kills):
            if kill == a.kills // 2:
                # The second half: 200 changes, half in the book, half on the server.
                tool(zab, "sync", "--user", USER, book, url, check=False)
                for index in range(extra // 2):
                    tool(zab, "set", book, str(index), f"100=06-{2000 + index}-0000")
                c = Connection(port)
                _, body = c.send("PROPFIND", path, b'<?xml version="1.0"?><d:propfind xmlns:d="DAV:"><d:prop>'
                                 b'<d:getetag/></d:prop></d:propfind>', {"Depth": "1", "Content-Type": "application/xml"})
                hrefs = [h.decode() for h in re.findall(rb"<(?:\w+:)?href>([^<]+)</(?:\w+:)?href>", body)][-(extra // 2):]
                for n, href in enumerate(hrefs):
                    if href.rstrip("/") == path.rstrip("/"):
                        continue
                    _, text = c.send("GET", href)
                    text = re.sub(rb"(TEL[^:\r\n]*:(?:tel:)?)[^\r\n]*", rb"\g<1>07-" + str(3000 + n).encode() + b"-0000", text, 1)
                    c.send("PUT", href, text, {"Content-Type": "text/vcard"})
                c.c.close()
            # Fresh work for every round, so that each kill can land in the middle of some.
            c = Connection(port)
            for j in range(5):
                tool(zab, "add", book, f"0=Book {kill}-{j}", f"100=05-{1000 + kill}-{1000 + j}")
                uid, body = card(j)
                c.send("PUT", f"{path}{uid}.vcf", body.replace(f"Person {j}".encode(), f"Server {kill}-{j}".encode()),
                       {"Content-Type": "text/vcard"})
                expected.extend([f"Book {kill}-{j}", f"Server {kill}-{j}"])
            c.c.close()
            started = time.perf_counter()
            sync = subprocess.Popen([zab, "--language", "english", "sync", "--user", USER, book, url],
                                    env=dict(os.environ, ZAB_DAV_PASSWORD=PASSWORD, no_proxy="127.0.0.1"),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, window))
            proc.kill()
            proc.wait()
            status = sync.wait()
            if status == 0:
                took = time.perf_counter() - started
                if took < window:
                    window = max(0.3, (window + took) / 2)  # the next kills fall inside the work
            outcomes[status] = outcomes.get(status, 0) + 1
            proc = start(folder, port)

        clean = tool(zab, "sync", "--user", USER, book, url)
        again = json.loads(tool(zab, "sync", "--user", USER, book, url).stdout)
        ours, theirs = book_persons(zab, book), server_cards(port, path)
        print(f"{a.kills} kills, first window {first_window:.1f} s, last {window:.1f} s; exit statuses of the "
              f"syncs the kills fell on (7: cut short, 0: done before the kill): {outcomes}")
        print(f"clean sync: {clean.stdout.strip()}")
        print(f"book {len(ours)} destinations, server {len(theirs)} cards, agree: {ours == theirs}")
        idle = all(again[k] == 0 for k in again if k not in ("conflicts", "skipped"))
        print(f"a further sync has nothing to do: {idle}")
        missing = [f"Person {i}" for i in range(a.entries) if f"Person {i}" not in ours]
        missing += [f"Server {10000 + i}" for i in range(extra) if f"Server {10000 + i}" not in ours]
        missing += [name for name in expected if name not in ours]
        print(f"lost: {len(missing)}")
        return 0 if ours == theirs and not missing and idle else 1
    finally:
        proc.kill()
        proc.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
