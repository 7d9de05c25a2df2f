#!/usr/bin/env python3
"""Synthesises the game's sound effects and music tracks and writes them as MP3 to Resources/.

    tools/audio/generate.py                 # everything into Resources/
    tools/audio/generate.py --sounds        # effects only
    tools/audio/generate.py --music         # music only
    tools/audio/generate.py --out DIR       # somewhere else
    tools/audio/generate.py --only ready.mp3 theme1.mp3

Needs python3, sox and lame. The output is repeatable: every random choice is seeded.
Effects: 96 kbps mono; music: 64 kbps mono, each track one seamless loop.
"""

import argparse
import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import music  # noqa: E402
import sounds  # noqa: E402
from synth import encode_mp3  # noqa: E402

EFFECT_KBPS = 96
MUSIC_KBPS = 64


def _make(job):
    name, out_dir = job
    path = os.path.join(out_dir, name)
    if name in sounds.EFFECTS:
        sig, peak_db = sounds.EFFECTS[name]()
        stats = encode_mp3(sig, sounds.SR, path, EFFECT_KBPS, peak_db=peak_db)
    else:
        track = music.TRACKS[name]
        twice, loop_len, sr = music.render(track)
        stats = encode_mp3(twice, sr, path, MUSIC_KBPS, peak_db=-1.0,
                           sox_effects=music.MASTER_EFFECTS, loop_samples=loop_len)
    return name, os.path.getsize(path), stats


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--out', default=os.path.join(HERE, '..', '..', 'Resources'))
    parser.add_argument('--sounds', action='store_true', help='effects only')
    parser.add_argument('--music', action='store_true', help='music only')
    parser.add_argument('--only', nargs='+', metavar='FILE', help='just these files')
    parser.add_argument('-j', '--jobs', type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()

    names = []
    if args.only:
        unknown = [n for n in args.only if n not in sounds.EFFECTS and n not in music.TRACKS]
        if unknown:
            parser.error('unknown file(s): %s' % ', '.join(unknown))
        names = args.only
    else:
        if not args.music:
            names += list(sounds.EFFECTS)
        if not args.sounds:
            names += list(music.TRACKS)
    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)

    # Music first: the tracks take longest, so the pool finishes them alongside the effects.
    names.sort(key=lambda n: n in sounds.EFFECTS)
    with multiprocessing.Pool(max(1, min(args.jobs, len(names)))) as pool:
        results = pool.map(_make, [(n, out_dir) for n in names], chunksize=1)

    total = 0
    for name, size, stats in sorted(results):
        total += size
        print('%-22s %7.2f s  peak %5.3f  rms %5.3f  %8d bytes' % (name, stats['seconds'], stats['peak'], stats['rms'], size))
    print('%d files, %.2f MB' % (len(results), total / 1e6))


if __name__ == '__main__':
    main()
