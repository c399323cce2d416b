#!/usr/bin/env python3
"""First sync of 2000 destinations, up and down, with zabtool against a minimal client.

The minimal client sends the same requests over one kept-alive connection and does nothing else:
the floor the server sets. Both run against the same Radicale on loopback, each on a fresh
address book, alternating, best of --rounds. Also times a sync with nothing to do.

  bench/sync_vs_minimal.py [--zabtool build/bin/zabtool] [--entries 2000] [--rounds 3]
"""
import argparse
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import uuid

USER, PASSWORD = "bench", "bench-pass"
AUTH = "Basic " + __import__("base64").b64encode(f"{USER}:{PASSWORD}".encode()).decode()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_radicale(folder):
    port = free_port()
    with open(os.path.join(folder, "users"), "w") as f:
        f.write(f"{USER}:{PASSWORD}\n")
    with open(os.path.join(folder, "config"), "w") as f:
        f.write(f"[server]\nhosts = 127.0.0.1:{port}\n[auth]\ntype = htpasswd\n"
                f"htpasswd_filename = {folder}/users\nhtpasswd_encryption = plain\n"
                f"[storage]\nfilesystem_folder = {folder}/data\n[logging]\nlevel = warning\n")
    proc = subprocess.Popen(["radicale", "--config", os.path.join(folder, "config")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(300):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return proc, port
        except OSError:
            time.sleep(0.05)
    raise SystemExit("radicale did not start")


class Connection:
    def __init__(self, port):
        self.c = http.client.HTTPConnection("127.0.0.1", port)
        self.requests = 0

    def send(self, method, path, body=b"", headers=None):
        h = {"Authorization": AUTH}
        h.update(headers or {})
        self.c.request(method, path, body=body, headers=h)
        r = self.c.getresponse()
        data = r.read()
        self.requests += 1
        return r.status, data


def mkcol(port, path):
    c = Connection(port)
    status, _ = c.send("MKCOL", path,
                       b'<?xml version="1.0"?><d:mkcol xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav">'
                       b'<d:set><d:prop><d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>'
                       b'</d:prop></d:set></d:mkcol>', {"Content-Type": "application/xml"})
    assert status == 201, status


def card(i):
    uid = str(uuid.uuid4())
    return uid, (f"BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:{uid}\r\nFN:Person {i}\r\nN:Person {i};;;;\r\n"
                 f"TEL;VALUE=uri;TYPE=fax;PREF=1:tel:03-{1000 + i // 1000}-{1000 + i % 1000}\r\nEND:VCARD\r\n").encode()


PROPFIND = b'<?xml version="1.0" encoding="utf-8"?>\n<d:propfind xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav"><d:prop><d:resourcetype/><d:current-user-principal/><c:addressbook-home-set/></d:prop></d:propfind>'
SYNC = b'<?xml version="1.0" encoding="utf-8"?>\n<d:sync-collection xmlns:d="DAV:"><d:sync-token></d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>'


def minimal_up(port, path, entries):
    c = Connection(port)
    c.send("PROPFIND", path, PROPFIND, {"Depth": "0", "Content-Type": "application/xml"})
    c.send("REPORT", path, SYNC, {"Depth": "0", "Content-Type": "application/xml"})
    for i in range(entries):
        uid, body = card(i)
        status, _ = c.send("PUT", f"{path}{uid}.vcf", body,
                           {"Content-Type": "text/vcard; charset=utf-8", "If-None-Match": "*"})
        assert status in (201, 204), status
    return c.requests


def minimal_down(port, path):
    import re
    c = Connection(port)
    c.send("PROPFIND", path, PROPFIND, {"Depth": "0", "Content-Type": "application/xml"})
    _, listing = c.send("REPORT", path, SYNC, {"Depth": "0", "Content-Type": "application/xml"})
    hrefs = re.findall(rb"<(?:\w+:)?href>([^<]+)</(?:\w+:)?href>", listing)
    hrefs = [h for h in hrefs if h.decode().rstrip("/") != path.rstrip("/")]
    for start in range(0, len(hrefs), 250):
        body = (b'<?xml version="1.0" encoding="utf-8"?>\n<c:addressbook-multiget xmlns:d="DAV:" '
                b'xmlns:c="urn:ietf:params:xml:ns:carddav"><d:prop><d:getetag/><c:address-data/></d:prop>'
                + b"".join(b"<d:href>" + h + b"</d:href>" for h in hrefs[start:start + 250])
                + b"</c:addressbook-multiget>")
        c.send("REPORT", path, body, {"Depth": "1", "Content-Type": "application/xml"})
    return c.requests, len(hrefs)


def zabtool(tool, *args):
    env = dict(os.environ, ZAB_DAV_PASSWORD=PASSWORD, no_proxy="127.0.0.1")
    start = time.perf_counter()
    run = subprocess.run([tool, "--language", "english", *args], env=env, capture_output=True, text=True)
    elapsed = time.perf_counter() - start
    if run.returncode != 0:
        raise SystemExit(f"zabtool {' '.join(args)}: {run.returncode}: {run.stderr}")
    return elapsed, run.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zabtool", default="build/bin/zabtool")
    parser.add_argument("--entries", type=int, default=2000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--down-only", action="store_true",
                        help="fill the address books in Radicale's storage instead of uploading (fast)")
    a = parser.parse_args()
    tool = os.path.abspath(a.zabtool)
    folder = tempfile.mkdtemp(prefix="zab-sync-bench-")
    proc, port = start_radicale(folder)
    try:
        base = f"http://127.0.0.1:{port}"
        # The book to upload: built once by import, copied for every round.
        with open(os.path.join(folder, "in.vcf"), "wb") as f:
            for i in range(a.entries):
                f.write(card(i)[1])
        book = os.path.join(folder, "source.zab")
        zabtool(tool, "import", "--format", "vcard", os.path.join(folder, "in.vcf"), book)

        up_ours, up_min, down_ours, down_min, idle = [], [], [], [], []
        for r in range(a.rounds if a.down_only else 0):
            for name in (f"ours{r}", f"min{r}"):
                mkcol(port, f"/{USER}/{name}/")
                target = os.path.join(folder, "data", "collection-root", USER, name)
                for i in range(a.entries):
                    uid, body = card(i)
                    with open(os.path.join(target, uid + ".vcf"), "wb") as f:
                        f.write(body)
            # The server reads a collection's files once; both sides are timed after that.
            for name in (f"ours{r}", f"min{r}"):
                minimal_down(port, f"/{USER}/{name}/")
            empty = os.path.join(folder, f"down{r}.zab")
            zabtool(tool, "new", empty, "Down")
            t, out = zabtool(tool, "sync", "--user", USER, empty, base + f"/{USER}/min{r}/")
            down_ours.append(t)
            start = time.perf_counter()
            requests, cards = minimal_down(port, f"/{USER}/ours{r}/")
            down_min.append(time.perf_counter() - start)
            assert cards == a.entries, cards
            t, _ = zabtool(tool, "sync", "--user", USER, empty, base + f"/{USER}/min{r}/")
            idle.append(t)
        for r in range(0 if a.down_only else a.rounds):
            ours_path, min_path = f"/{USER}/ours{r}/", f"/{USER}/min{r}/"
            mkcol(port, ours_path)
            mkcol(port, min_path)
            copy = os.path.join(folder, f"up{r}.zab")
            shutil.copy(book, copy)
            t, out = zabtool(tool, "sync", "--user", USER, copy, base + ours_path)
            up_ours.append(t)
            start = time.perf_counter()
            minimal_up(port, min_path, a.entries)
            up_min.append(time.perf_counter() - start)

            t, _ = zabtool(tool, "sync", "--user", USER, copy, base + ours_path)
            idle.append(t)

            empty = os.path.join(folder, f"down{r}.zab")
            zabtool(tool, "new", empty, "Down")
            minimal_down(port, min_path)  # both collections read once by the server before timing
            minimal_down(port, ours_path)
            t, out = zabtool(tool, "sync", "--user", USER, empty, base + min_path)
            down_ours.append(t)
            start = time.perf_counter()
            requests, cards = minimal_down(port, ours_path)
            down_min.append(time.perf_counter() - start)
            assert cards == a.entries, cards

        print(f"{a.entries} destinations, Radicale on loopback, best of {a.rounds}")
        if up_ours:
            print(f"  first sync up:   zabtool {min(up_ours):7.2f} s   minimal {min(up_min):7.2f} s   ratio {min(up_ours) / min(up_min):.2f}")
        print(f"  first sync down: zabtool {min(down_ours):7.2f} s   minimal {min(down_min):7.2f} s   ratio {min(down_ours) / min(down_min):.2f}")
        print(f"  nothing to do:   zabtool {min(idle):7.2f} s")
    finally:
        proc.terminate()
        proc.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
