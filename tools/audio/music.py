"""A small step sequencer for the game's music: chords, bass, arpeggio, lead melody and drums.

A track is a key (root note and mode), a tempo, a list of sections and the patterns its parts
play. Time runs in sixteenth-note steps, 16 to a bar. Each section names its chord progression
(one chord per bar, repeated to fill the section) and the parts that play in it. The melody is
composed from a seeded random motif: a two-bar rhythm whose notes are fitted to the chords under
them (chord tones on the beats, scale steps between), repeated and varied over a section.

The whole track is one loop: notes ringing past the end are wrapped round to the start, and the
delay effect is computed circularly, so the loop point is seamless. `render` returns the loop
twice so that sox's reverb (the master effect) can also carry its tail over the loop point; the
encoder keeps the second pass (see synth.encode_mp3).
"""

import math
import random

from synth import (env_adsr, env_exp, fm, gain, highpass, lowpass, midi_hz, mix, mix_wrapped, osc,
                   pluck, soft_clip, svf)

SR = 22050

# sox effects applied to the finished mix: remove rumble, a little room.
MASTER_EFFECTS = ['highpass', '30', 'reverb', '25', '50', '70', '100', '8', '-3']

MODES = {
    'major': [0, 2, 4, 5, 7, 9, 11],
    'dorian': [0, 2, 3, 5, 7, 9, 10],
    'phrygian': [0, 1, 3, 5, 7, 8, 10],
    'lydian': [0, 2, 4, 6, 7, 9, 11],
    'mixolydian': [0, 2, 4, 5, 7, 9, 10],
    'minor': [0, 2, 3, 5, 7, 8, 10],
    'harmonic': [0, 2, 3, 5, 7, 8, 11],
}


class Track:
    def __init__(self, name, bpm, root, mode, sections, progressions, drums, bass, arp, timbre,
                 seed, swing=0.0, lead_range=(12, 28), arp_octave=12, echo=0.3):
        self.name = name
        self.bpm = bpm
        self.root = root            # MIDI note of the tonic in the bass register
        self.scale = MODES[mode]
        self.sections = sections    # [(bars, progression name, parts, drum style)]
        self.progressions = progressions  # name -> [chord]; a chord is a scale degree (triad),
        #                                   (degree, 7) for a seventh, or a list of semitones
        self.drums = drums          # style -> {voice: 16-step pattern}
        self.bass = bass            # 16-step pattern: R root, F fifth, O octave, T third, - hold
        self.arp = arp              # 16-step pattern of chord-tone indices, '.' rest
        self.timbre = timbre        # part -> instrument name
        self.seed = seed
        self.swing = swing          # fraction of a step that off-beat sixteenths are late
        self.lead_range = lead_range
        self.arp_octave = arp_octave
        self.echo = echo            # feedback of the arp/lead delay

    @property
    def step_seconds(self):
        return 60.0 / self.bpm / 4.0

    @property
    def bars(self):
        return sum(s[0] for s in self.sections)


# ---------------------------------------------------------------------------------------------
# Harmony.

def scale_note(track, degree):
    """MIDI note of a scale degree (0 = tonic, may be negative or above 6) from the root."""
    octave, idx = divmod(degree, 7)
    return track.root + 12 * octave + track.scale[idx]


def chord_tones(track, chord):
    """Semitone offsets from the root of a chord spec."""
    if isinstance(chord, list):
        return chord
    if isinstance(chord, tuple):
        degree, size = chord[0], 4
    else:
        degree, size = chord, 3
    return [scale_note(track, degree + 2 * k) - track.root for k in range(size)]


def voice(tones, root, previous, low=53, high=74):
    """Places the chord's pitch classes between `low` and `high`, choosing the inversion whose
    notes lie closest to the previous voicing (smooth pad movement)."""
    pcs = sorted({(root + t) % 12 for t in tones})
    best, best_cost = None, None
    for inv in range(len(pcs)):
        notes = []
        base = low
        for pc in pcs[inv:] + pcs[:inv]:
            n = base + ((pc - base) % 12)
            notes.append(n)
            base = n + 1
        if notes[-1] > high + 5:
            continue
        centre = sum(previous) / len(previous) if previous else (low + high) / 2
        cost = abs(sum(notes) / len(notes) - centre)
        if best is None or cost < best_cost:
            best, best_cost = notes, cost
    return best


# ---------------------------------------------------------------------------------------------
# Instruments. Each returns a mono note of the given length (seconds) including its release.

def _pad(note, seconds, kind):
    f = midi_hz(note)
    if kind == 'glass':
        sig = mix(osc('tri', f, seconds, SR), gain(osc('sine', f * 2.0, seconds, SR), 0.3),
                  gain(osc('tri', f * 1.003, seconds, SR), 0.8))
        cutoff = 2500
    else:
        sig = mix(osc('saw', f * 0.997, seconds, SR, phase=0.3), osc('saw', f * 1.003, seconds, SR))
        cutoff = 1300 if kind == 'warm' else 1900
    sig = lowpass(lowpass(sig, SR, cutoff), SR, cutoff * 1.5)
    return env_adsr(sig, SR, a=0.25, d=0.4, s=0.75, r=0.45)


def _bass(note, seconds, kind):
    f = midi_hz(note)
    if kind == 'acid':
        sig = osc('saw', f, seconds, SR)
        sig = svf(sig, SR, lambda t: 350 + 1600 * math.exp(-t * 14), q=4.0)
        sig = soft_clip(sig, 1.6)
        return env_adsr(sig, SR, a=0.003, d=0.08, s=0.7, r=0.03)
    if kind == 'round':
        sig = mix(osc('tri', f, seconds, SR), gain(osc('sine', f, seconds, SR), 0.7))
        return env_adsr(sig, SR, a=0.005, d=0.15, s=0.6, r=0.06)
    sig = lowpass(osc('square', f, seconds, SR), SR, 700)
    sig = mix(sig, gain(osc('sine', f, seconds, SR), 0.6))
    return env_adsr(sig, SR, a=0.004, d=0.1, s=0.6, r=0.05)


def _arp(note, seconds, kind, rng):
    f = midi_hz(note)
    if kind == 'bell':
        return env_exp(fm(f, 3.0, 1.6, seconds, SR, index_decay=10), SR, 0.18)
    if kind == 'pluck':
        return env_exp(pluck(f, seconds, SR, brightness=0.6, rng=rng), SR, 0.3)
    sig = lowpass(osc('pulse', f, seconds, SR, width=0.25), SR, 2600)
    return env_exp(sig, SR, 0.12)


def _lead(note, seconds, kind):
    f = midi_hz(note)
    vib = lambda t: f * (1.0 + 0.006 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, max(0.0, t - 0.12) * 5))
    if kind == 'flute':
        sig = mix(osc('tri', vib, seconds, SR), gain(osc('sine', lambda t: vib(t) * 2, seconds, SR), 0.2))
        return env_adsr(sig, SR, a=0.03, d=0.1, s=0.8, r=0.08)
    if kind == 'saw':
        sig = mix(osc('saw', vib, seconds, SR), osc('saw', lambda t: vib(t) * 1.005, seconds, SR))
        sig = lowpass(lowpass(sig, SR, 2400), SR, 3200)
        return env_adsr(sig, SR, a=0.01, d=0.1, s=0.7, r=0.06)
    sig = lowpass(osc('pulse', vib, seconds, SR, width=0.35), SR, 2200)
    return env_adsr(sig, SR, a=0.008, d=0.12, s=0.65, r=0.06)


def _drum(voice_name, rng):
    noise = lambda s: osc('noise', 0, s, SR, rng=rng)
    if voice_name == 'kick':
        body = osc('sine', lambda t: 45 + 110 * math.exp(-t * 30), 0.32, SR)
        click = env_exp(lowpass(noise(0.01), SR, 3000), SR, 0.002)
        return mix(env_exp(body, SR, 0.12), gain(click, 0.4))
    if voice_name == 'snare':
        tone = env_exp(osc('tri', lambda t: 185 * (1 - 0.2 * min(1.0, t * 20)), 0.2, SR), SR, 0.04)
        rattle = env_exp(svf(noise(0.22), SR, 3200, q=0.8, mode='band'), SR, 0.06)
        return mix(gain(tone, 0.6), rattle)
    if voice_name == 'clap':
        out = [0.0] * int(0.25 * SR)
        burst = svf(noise(0.25), SR, 1400, q=1.5, mode='band')
        for k, at in enumerate((0.0, 0.011, 0.022)):
            env = env_exp(burst, SR, 0.008 if k < 2 else 0.06)
            start = int(at * SR)
            for i in range(len(out) - start):
                out[start + i] += env[i]
        return out
    if voice_name == 'hat':
        return env_exp(highpass(highpass(noise(0.05), SR, 6000), SR, 6000), SR, 0.012)
    if voice_name == 'open':
        return env_exp(highpass(highpass(noise(0.3), SR, 5500), SR, 5500), SR, 0.09)
    if voice_name == 'tom':
        body = osc('sine', lambda t: 95 + 70 * math.exp(-t * 18), 0.3, SR)
        return env_exp(body, SR, 0.1)
    raise ValueError('unknown drum voice %s' % voice_name)


DRUM_GAIN = {'kick': 0.85, 'snare': 0.42, 'clap': 0.35, 'hat': 0.16, 'open': 0.12, 'tom': 0.45}


# ---------------------------------------------------------------------------------------------
# Melody.

def _motif_rhythm(rng, density):
    """A two-bar rhythm: a list of (onset step, length in steps) over 32 steps."""
    notes = []
    step = 0
    while step < 30:
        choices = [2, 2, 4, 4, 3, 6, 1] if density > 0.5 else [4, 4, 6, 8, 2, 3]
        length = rng.choice(choices)
        if rng.random() < 0.15 and notes:
            step += length  # a rest
            continue
        length = min(length, 32 - step)
        notes.append((step, length))
        step += length
    return notes


def _fit_pitches(track, rhythm, chords_at, rng, start, end_on_root):
    """Pitches for a rhythm: chord tones on beats, scale steps between, inside the lead range."""
    low = track.root + track.lead_range[0]
    high = track.root + track.lead_range[1]
    scale_pcs = {(track.root + s) % 12 for s in track.scale}
    pitches = []
    prev = start
    for k, (onset, _length) in enumerate(rhythm):
        tones = {(track.root + t) % 12 for t in chords_at(onset)}
        last = k == len(rhythm) - 1
        allowed = tones if (onset % 4 == 0 or last) else scale_pcs
        if last and end_on_root:
            allowed = {track.root % 12}
        candidates = [n for n in range(low, high + 1) if n % 12 in allowed]
        move = rng.choice([-4, -2, -1, 1, 2, 3, 5]) if onset % 4 else rng.choice([-5, -3, 0, 2, 4])
        target = prev + move
        pick = min(candidates, key=lambda n: (abs(n - target), n))
        pitches.append(pick)
        prev = pick
    return pitches


# ---------------------------------------------------------------------------------------------
# Rendering.

class _Cache:
    def __init__(self):
        self.notes = {}

    def get(self, key, make):
        if key not in self.notes:
            self.notes[key] = make()
        return self.notes[key]


def _circular_echo(bus, delay, feedback, wet):
    """Feedback delay computed round the loop: y[i] = x[i] + fb * y[i - delay (mod n)]."""
    n = len(bus)
    y = [0.0] * n
    for i in range(2 * n):
        j = i % n
        y[j] = bus[j] + feedback * y[j - delay]  # j - delay < 0 wraps in Python
    return [x + wet * (e - x) for x, e in zip(bus, y)]


def render(track):
    """Renders the loop; returns (the loop twice, loop length in samples, sample rate)."""
    step_s = track.step_seconds
    total_steps = track.bars * 16
    n = int(round(total_steps * step_s * SR))
    cache = _Cache()
    rng = random.Random(track.seed)
    drum_rng = random.Random(track.seed + 1)

    pads = [0.0] * n
    bass = [0.0] * n
    arp = [0.0] * n
    lead = [0.0] * n
    drums = [0.0] * n
    drum_kit = {}

    def at(step):
        late = track.swing * step_s if step % 2 else 0.0
        return int(round((step * step_s + late) * SR))

    bar = 0
    previous_voicing = None
    for section_index, (bars, prog_name, parts, drum_style) in enumerate(track.sections):
        progression = track.progressions[prog_name]
        section_chords = [chord_tones(track, progression[b % len(progression)]) for b in range(bars)]

        # Lead melody: motif A (bars 1-2), motif B (3-4), repeated, last phrase ends on the tonic.
        melody_notes = []
        if 'lead' in parts:
            density = 0.7 if drum_style in ('full', 'drive') else 0.4
            motif_a = _motif_rhythm(rng, density)
            motif_b = _motif_rhythm(rng, density)
            start = track.root + (track.lead_range[0] + track.lead_range[1]) // 2
            phrase_seed = rng.randrange(10 ** 6)
            for phrase in range(0, bars, 2):
                rhythm = motif_a if (phrase // 2) % 2 == 0 else motif_b
                last_phrase = phrase + 2 >= bars
                chords_at = lambda s, p=phrase: section_chords[min(bars - 1, p + s // 16)]
                seed = phrase_seed + ((phrase // 2) % 2) + (1000 if last_phrase else 0)
                pitches = _fit_pitches(track, rhythm, chords_at, random.Random(seed), start, last_phrase)
                for (onset, length), pitch in zip(rhythm, pitches):
                    melody_notes.append(((bar + phrase) * 16 + onset, length, pitch))

        for b in range(bars):
            tones = section_chords[b]
            first = (bar + b) * 16
            if 'pad' in parts:
                voicing = voice(tones, track.root, previous_voicing)
                previous_voicing = voicing
                secs = 16 * step_s + 0.4
                for note in voicing:
                    sig = cache.get(('pad', note, secs), lambda: _pad(note, secs, track.timbre['pad']))
                    mix_wrapped(pads, sig, at(first), 0.16)
            if 'bass' in parts:
                pattern = track.bass
                for s, code in enumerate(pattern):
                    if code in '.-':
                        continue
                    length = 1
                    while s + length < 16 and pattern[s + length] == '-':
                        length += 1
                    offset = {'R': 0, 'F': 7, 'O': 12, 'T': tones[1] - tones[0]}[code]
                    note = track.root + tones[0] % 12 + offset
                    if note > track.root + 14:
                        note -= 12
                    secs = length * step_s * 0.92
                    sig = cache.get(('bass', note, secs), lambda: _bass(note, secs, track.timbre['bass']))
                    mix_wrapped(bass, sig, at(first + s), 0.55)
            if 'arp' in parts:
                upper = sorted(t % 12 for t in tones)
                for s, code in enumerate(track.arp):
                    if code == '.':
                        continue
                    idx = int(code)
                    note = track.root + track.arp_octave + upper[idx % len(upper)] + 12 * (idx // len(upper))
                    secs = 0.45
                    sig = cache.get(('arp', note), lambda: _arp(note, secs, track.timbre['arp'], random.Random(note)))
                    vel = 0.2 * (1.0 if s % 4 == 0 else 0.75)
                    mix_wrapped(arp, sig, at(first + s), vel)
            if drum_style:
                style = track.drums[drum_style]
                fill = b == bars - 1 and 'fill' in track.drums
                for voice_name, pattern in style.items():
                    for s, code in enumerate(pattern):
                        if fill and s >= 12:
                            continue
                        if code != '.':
                            if voice_name not in drum_kit:
                                drum_kit[voice_name] = _drum(voice_name, drum_rng)
                            vel = 1.0 if code == 'x' else 0.55
                            mix_wrapped(drums, drum_kit[voice_name], at(first + s), DRUM_GAIN[voice_name] * vel)
                if fill:
                    for voice_name, pattern in track.drums['fill'].items():
                        for s, code in enumerate(pattern):
                            if s >= 12 and code != '.':
                                if voice_name not in drum_kit:
                                    drum_kit[voice_name] = _drum(voice_name, drum_rng)
                                vel = 1.0 if code == 'x' else 0.55
                                mix_wrapped(drums, drum_kit[voice_name], at(first + s), DRUM_GAIN[voice_name] * vel)

        for onset, length, pitch in melody_notes:
            secs = length * step_s * 0.95
            sig = cache.get(('lead', pitch, secs), lambda: _lead(pitch, secs, track.timbre['lead']))
            mix_wrapped(lead, sig, at(onset), 0.26)
        bar += bars

    # Dotted-eighth echo on the arpeggio and the melody.
    delay = int(round(3 * step_s * SR))
    arp = _circular_echo(arp, delay, track.echo, 0.45)
    lead = _circular_echo(lead, delay * 2, track.echo * 0.8, 0.3)

    out = [p + b + a + l + d for p, b, a, l, d in zip(pads, bass, arp, lead, drums)]
    out = soft_clip(out, 1.1)
    return out + out, n, SR


# ---------------------------------------------------------------------------------------------
# The tracks.

POP = {
    'light': {'kick': 'x.......x.......', 'hat': '..o...o...o...o.', 'snare': '................'},
    'full': {'kick': 'x.......x.x.....', 'snare': '....x.......x...', 'hat': 'x.o.x.o.x.o.x.o.'},
    'fill': {'snare': '............x.xx', 'tom': '............o...'},
}

TRACKS = {
    # Main menu: bright, hopeful, F major.
    'mainTheme.mp3': Track(
        'mainTheme', bpm=112, root=41, mode='major', seed=101,
        sections=[(8, 'a', {'pad', 'bass', 'arp'}, 'light'),
                  (8, 'a', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (8, 'b', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (8, 'b', {'pad', 'arp', 'lead'}, 'light')],
        progressions={'a': [0, 4, 5, 3], 'b': [3, 4, (5, 7), (4, 7)]},
        drums=POP, bass='R..R..F.R...O.F.', arp='0.1.2.1.0.1.2.3.',
        timbre={'pad': 'bright', 'bass': 'round', 'arp': 'bell', 'lead': 'pulse'},
        lead_range=(24, 40), arp_octave=36),
    # Levels 1, 5, 9...: upbeat D dorian.
    'theme1.mp3': Track(
        'theme1', bpm=124, root=38, mode='dorian', seed=202,
        sections=[(8, 'a', {'pad', 'bass', 'arp'}, 'full'),
                  (8, 'a', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (8, 'b', {'pad', 'bass', 'lead'}, 'full'),
                  (8, 'a', {'pad', 'bass', 'arp'}, 'light')],
        progressions={'a': [0, 3, 0, 6], 'b': [5, 6, 3, (4, 7)]},
        drums={'light': {'kick': 'x.....x...x.....', 'hat': 'x.x.x.x.x.x.x.x.'},
               'full': {'kick': 'x.....x...x.....', 'snare': '....x.......x...', 'hat': 'xoxoxoxoxoxoxoxo'},
               'fill': {'snare': '............xoxx'}},
        bass='R.R.-.O.R.F.T.O.', arp='0.2.1.2.0.2.1.2.',
        timbre={'pad': 'warm', 'bass': 'square', 'arp': 'pluck', 'lead': 'saw'},
        lead_range=(24, 38), arp_octave=24),
    # Levels 2, 6, 10...: floating A minor, half time.
    'theme2.mp3': Track(
        'theme2', bpm=96, root=45, mode='minor', seed=303,
        sections=[(8, 'a', {'pad', 'bass', 'arp'}, 'light'),
                  (8, 'a', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (8, 'b', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (4, 'a', {'pad', 'arp'}, None)],
        progressions={'a': [0, 5, 2, 6], 'b': [3, 0, 5, (4, 7)]},
        drums={'light': {'kick': 'x.........x.....', 'hat': '....o.......o...'},
               'full': {'kick': 'x.........x.....', 'clap': '........x.......', 'hat': 'x...o.x.x...o.x.'},
               'fill': {'tom': '............x.o.'}},
        bass='R-----.F-.R-----', arp='0..1..2..1..3...',
        timbre={'pad': 'glass', 'bass': 'round', 'arp': 'pulse', 'lead': 'flute'},
        lead_range=(19, 34), arp_octave=24, echo=0.45),
    # Levels 3, 7, 11...: sparkling E flat lydian.
    'theme3.mp3': Track(
        'theme3', bpm=130, root=39, mode='lydian', seed=404,
        sections=[(8, 'a', {'pad', 'bass', 'arp'}, 'full'),
                  (8, 'a', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (8, 'b', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (8, 'a', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (4, 'b', {'pad', 'arp'}, 'light')],
        progressions={'a': [0, 1, 0, 1], 'b': [5, 1, 3, 4]},
        drums={'light': {'kick': 'x.......x.......', 'hat': 'x.x.x.x.x.x.x.x.'},
               'full': {'kick': 'x...x...x...x...', 'snare': '....x.......x...', 'hat': '..x...x...x...xo'},
               'fill': {'snare': '............xxxx'}},
        bass='O.R.O.R.O.R.O.R.', arp='0123210101232101',
        timbre={'pad': 'bright', 'bass': 'square', 'arp': 'bell', 'lead': 'pulse'},
        lead_range=(24, 40), arp_octave=36, echo=0.25),
    # Levels 4, 8, 12...: bouncy G mixolydian with a swing.
    'theme4.mp3': Track(
        'theme4', bpm=108, root=43, mode='mixolydian', seed=505, swing=0.28,
        sections=[(8, 'a', {'pad', 'bass', 'arp'}, 'full'),
                  (8, 'a', {'pad', 'bass', 'arp', 'lead'}, 'full'),
                  (8, 'b', {'pad', 'bass', 'lead'}, 'full'),
                  (4, 'a', {'pad', 'bass', 'arp'}, 'light')],
        progressions={'a': [0, 6, 3, 0], 'b': [3, 6, 0, 4]},
        drums={'light': {'kick': 'x.......x.......', 'hat': 'x.ox.ox.x.ox.ox.'},
               'full': {'kick': 'x..x....x..x..x.', 'snare': '....x.......x...', 'hat': 'x.ox.ox.x.ox.ox.'},
               'fill': {'snare': '............x.x.', 'tom': '.............x.x'}},
        bass='R..R..O.F..R..T.', arp='0.2..1.2.0.2..1.',
        timbre={'pad': 'warm', 'bass': 'round', 'arp': 'pluck', 'lead': 'flute'},
        lead_range=(19, 34), arp_octave=24),
    # Danger: fast, driving C sharp phrygian with a harmonic-minor dominant.
    'themeIntense.mp3': Track(
        'themeIntense', bpm=152, root=37, mode='phrygian', seed=606,
        sections=[(8, 'a', {'pad', 'bass', 'arp'}, 'drive'),
                  (8, 'a', {'pad', 'bass', 'arp', 'lead'}, 'drive'),
                  (8, 'b', {'pad', 'bass', 'arp', 'lead'}, 'drive'),
                  (8, 'c', {'pad', 'bass', 'arp'}, 'drive'),
                  (8, 'a', {'bass', 'arp', 'lead'}, 'half')],
        progressions={'a': [0, 1, 0, [7, 11, 14]],
                      'b': [5, 1, [7, 11, 14], [7, 11, 14, 17]],
                      'c': [[0, 3, 6], [1, 4, 7], [2, 5, 8], [7, 11, 14]]},
        drums={'half': {'kick': 'x.......x.......', 'snare': '........x.......', 'hat': 'xxxxxxxxxxxxxxxx'},
               'drive': {'kick': 'x...x...x...x...', 'snare': '....x.......x...', 'hat': 'xoxoxoxoxoxoxoxo', 'open': '..o...o...o...o.'},
               'fill': {'snare': '............xxxx', 'tom': '............x.x.'}},
        bass='RRORRFRRRRORRTRO', arp='0120120120120123',
        timbre={'pad': 'bright', 'bass': 'acid', 'arp': 'pulse', 'lead': 'saw'},
        lead_range=(24, 38), arp_octave=36, echo=0.2),
}
