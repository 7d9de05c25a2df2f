#!/usr/bin/env python3
"""Draws made-up friends' pictures as the social network would send them: one JPEG per user id,
50 x 50 pixels (the network's small picture), for local runs with a picture host (scripts/picture_server.py).

    scripts/friend_pictures.py --out DIR UID [UID ...]

Needs python3 with pycairo (python3-cairo) and Pillow (python3-pil).
"""

import argparse
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "tools", "art"))

import screens  # noqa: E402
from PIL import Image  # noqa: E402

HUES = ["#ff6a5a", "#5ad87a", "#b070ff", "#ffb040", "#40c8ff", "#ff5ab0"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("uids", nargs="+")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for i, uid in enumerate(args.uids):
        png = io.BytesIO()
        screens.avatar(int(uid) % 1000, HUES[i % len(HUES)]).write_to_png(png)
        png.seek(0)
        picture = Image.open(png).convert("RGB").resize((50, 50), Image.LANCZOS)
        picture.save(os.path.join(args.out, uid + ".jpg"), quality=92)


if __name__ == "__main__":
    sys.exit(main())
