#!/usr/bin/env python3
"""Finishes the browser build's site folder after every link and page copy.

    web/finish_site.py SITE_FOLDER SERVICE_WORKER_TEMPLATE

1. Writes sw.js from the template: the build's version (a hash of every file of the site) and
   the list of files it keeps for offline play. A new build is a new sw.js, which is how the
   browser learns of it; the worker keeps each build's files in a cache of that build's own.
2. Writes FILE.gz beside each file that compresses well (text, JavaScript, wasm; not the PNG and
   MP3 pictures and sounds), so a server sends the compressed copy with Content-Encoding: gzip
   (scripts/web_server.py does; docs/web.md says how other servers do it).
"""
import gzip
import hashlib
import json
import os
import sys

# The files of the site the worker keeps; "./" is the page itself (index.html).
NOT_KEPT = {"sw.js"}
# Compressed copies are written only where they save at least this share of the bytes.
MIN_SAVING = 0.1


def site_files(site):
    names = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path) and not name.endswith(".gz") and name not in NOT_KEPT:
            names.append(name)
    return names


def build_version(site, names):
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def write_service_worker(site, template, names):
    with open(template) as f:
        text = f.read()
    kept = ["./" if name == "index.html" else name for name in names]
    text = text.replace("@VERSION@", build_version(site, names))
    text = text.replace("@FILES@", json.dumps(kept))
    write_if_changed(os.path.join(site, "sw.js"), text.encode())


def precompress(site, names):
    for name in names + ["sw.js"]:
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            data = f.read()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) <= len(data) * (1 - MIN_SAVING):
            write_if_changed(path + ".gz", packed)
        elif os.path.exists(path + ".gz"):
            os.remove(path + ".gz")


def main():
    site, template = sys.argv[1], sys.argv[2]
    for name in os.listdir(site):  # copies of files that are gone
        if name.endswith(".gz") and not os.path.exists(os.path.join(site, name[:-3])):
            os.remove(os.path.join(site, name))
    names = site_files(site)
    write_service_worker(site, template, names)
    precompress(site, names)


if __name__ == "__main__":
    main()
