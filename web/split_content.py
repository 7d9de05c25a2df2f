#!/usr/bin/env python3
"""Splits the game's content for the browser into what loads before the game starts and what is
fetched after it.

    web/split_content.py RESOURCES LIST FIRST_FOLDER SITE_FOLDER

FIRST_FOLDER/Resources gets the files LIST names (web/first-content.txt), to be packed into
lumigrid.data, and FIRST_FOLDER/content-later.json lists every other file: its name under
Resources/, its address in the site and, for a picture, its size, so that the game can stand in
a picture of that size until the file is in. The later files are copied to
SITE_FOLDER/content/HASH/NAME (HASH: the first 16 hex digits of the file's SHA-256), so an
address always means the same bytes, whichever build a page came from.
"""
import fnmatch
import hashlib
import json
import os
import shutil
import struct
import sys


def read_patterns(path):
    keep, drop = [], []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            (drop if line.startswith("!") else keep).append(line.lstrip("!"))
    return keep, drop


def picture_size(path):
    """Width and height of a PNG from its header, or (0, 0) for other files."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return 0, 0
    return struct.unpack(">II", head[16:24])


def copy_if_changed(source, target):
    if os.path.exists(target) and os.path.getsize(target) == os.path.getsize(source) and \
            os.path.getmtime(target) >= os.path.getmtime(source):
        return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(source, target)


def main():
    resources, listing, first, site = sys.argv[1:5]
    keep, drop = read_patterns(listing)
    names = sorted(os.path.relpath(os.path.join(folder, name), resources)
                   for folder, _, files in os.walk(resources) for name in files)
    first_names, later = [], []
    for name in names:
        if any(fnmatch.fnmatch(name, p) for p in keep) and not any(fnmatch.fnmatch(name, p) for p in drop):
            first_names.append(name)
        else:
            later.append(name)

    staged = os.path.join(first, "Resources")
    if os.path.isdir(staged):  # files no longer first
        for folder, _, files in os.walk(staged):
            for name in files:
                if os.path.relpath(os.path.join(folder, name), staged) not in first_names:
                    os.remove(os.path.join(folder, name))
    for name in first_names:
        copy_if_changed(os.path.join(resources, name), os.path.join(staged, name))

    content = os.path.join(site, "content")
    entries, used = [], set()
    for name in later:
        path = os.path.join(resources, name)
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:16]
        width, height = picture_size(path)
        entries.append({"name": name, "url": "content/%s/%s" % (digest, name),
                        "width": width, "height": height, "bytes": os.path.getsize(path)})
        used.add(digest)
        copy_if_changed(path, os.path.join(content, digest, name))
    if os.path.isdir(content):  # copies of files of earlier builds
        for digest in os.listdir(content):
            if digest not in used:
                shutil.rmtree(os.path.join(content, digest))
    # Pictures first, small ones first, so that more screens are whole sooner; the music last.
    entries.sort(key=lambda e: (e["width"] == 0, e["bytes"], e["name"]))
    text = json.dumps({"files": entries}, indent=1, sort_keys=True) + "\n"
    catalog = os.path.join(first, "content-later.json")
    if not os.path.exists(catalog) or open(catalog).read() != text:
        with open(catalog, "w") as f:
            f.write(text)
    with open(os.path.join(first, "stamp"), "w") as f:
        f.write("%d first, %d later\n" % (len(first_names), len(later)))


if __name__ == "__main__":
    main()
