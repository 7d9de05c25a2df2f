"""The game's sound effects, one function per file.

Every effect is short and starts on its first sample (no lead-in), so it lines up with what the
player sees. Each function returns (samples, peak in dBFS): quiet ticks are normalised lower than
explosions so the effects keep their relative loudness when mixed in the game.
"""

import math
import random

from synth import (TWO_PI, env_adsr, env_exp, fade, fm, gain, highpass, lowpass, midi_hz, mix,
                   mix_into, osc, silence, soft_clip, svf, tremolo)

SR = 44100


def _bell(note, seconds, decay, ratio=3.5, index=2.5, index_decay=8.0):
    return env_exp(fm(midi_hz(note), ratio, index, seconds, SR, index_decay), SR, decay)


def _noise(seconds, seed):
    return osc('noise', 0, seconds, SR, rng=random.Random(seed))


def ui_click():
    """A dry, very short tick for buttons: a band-passed noise snap over a 2.4 kHz blip."""
    snap = env_exp(svf(_noise(0.03, 11), SR, 3500, q=2.0, mode='band'), SR, 0.004)
    blip = env_exp(osc('sine', 2400, 0.05, SR), SR, 0.012)
    return mix(gain(snap, 0.8), blip), -4.0


def gem_clear(variant):
    """Clearing a group: a noise 'pop' and a quick three-note FM chime. The four variants climb a
    major pentatonic scale (E5, G5, A5, C6 roots), so repeated clears sound like a rising run."""
    roots = {1: 76, 2: 79, 3: 81, 4: 84}
    root = roots[variant]
    out = silence(0.45, SR)
    pop = env_exp(svf(_noise(0.06, 20 + variant), SR, 1800 + 300 * variant, q=1.5, mode='band'), SR, 0.012)
    mix_into(out, pop, 0, 0.7)
    for k, interval in enumerate((0, 7, 12)):
        note = _bell(root + interval, 0.38 - 0.05 * k, 0.12, ratio=2.0 + 0.5 * k, index=1.8)
        mix_into(out, note, int((0.012 + 0.035 * k) * SR), 0.55)
    return fade(out, SR, fade_out=0.02), -2.0


def gem_clear_bonus():
    """Bonus count in the level-over dialog: a bigger, brighter chime, a fast major arpeggio
    with a shimmering top note."""
    out = silence(0.8, SR)
    for k, note in enumerate((72, 76, 79, 84, 88)):
        mix_into(out, _bell(note, 0.6, 0.18, ratio=3.0, index=2.0), int(0.045 * k * SR), 0.45)
    shimmer = env_exp(tremolo(osc('sine', midi_hz(96), 0.5, SR), SR, 18, 0.8), SR, 0.2)
    mix_into(out, shimmer, int(0.2 * SR), 0.25)
    return fade(out, SR, fade_out=0.05), -1.5


def gem_drop():
    """A star landing: a soft wooden 'tock', a falling sine thud with a tiny click."""
    thud = env_exp(osc('sine', lambda t: 70 + 180 * math.exp(-t * 40), 0.16, SR), SR, 0.05)
    click = env_exp(svf(_noise(0.02, 31), SR, 1200, q=1.2, mode='band'), SR, 0.004)
    return mix(thud, gain(click, 0.5)), -5.0


def score_tick():
    """A score number taking off: a tiny high glassy tick."""
    tick = env_exp(fm(3300, 1.41, 1.2, 0.07, SR, index_decay=60), SR, 0.015)
    return tick, -7.0


def laser_charge():
    """A charge refilled: a resonant saw sweep rising over 0.55 s that lands on a bright ding."""
    sweep_len = 0.55
    rise = osc('saw', lambda t: 110 * 2 ** (t / sweep_len * 2.0), sweep_len, SR)
    rise = svf(rise, SR, lambda t: 300 + 3500 * (t / sweep_len) ** 1.5, q=6.0)
    rise = env_adsr(rise, SR, a=0.05, d=0.1, s=0.8, r=0.04)
    out = silence(1.0, SR)
    mix_into(out, gain(rise, 0.6), 0)
    mix_into(out, _bell(88, 0.45, 0.15, ratio=4.0, index=1.5), int(sweep_len * SR), 0.6)
    mix_into(out, _bell(81, 0.45, 0.15, ratio=4.0, index=1.5), int(sweep_len * SR), 0.35)
    return fade(out, SR, fade_out=0.05), -2.0


def ufo_hit():
    """A UFO hit: a metallic clang (inharmonic FM) with a falling pitch and a noise crack."""
    clang = fm(lambda t: 620 * (1.0 - 0.3 * min(1.0, t * 4)), 1.414, 4.0, 0.35, SR, index_decay=12)
    clang = env_exp(clang, SR, 0.08)
    crack = env_exp(highpass(_noise(0.08, 41), SR, 2500), SR, 0.015)
    return mix(clang, gain(crack, 0.6)), -1.5


def ufo_bomb():
    """A UFO exploding: a deep falling boom under low-passed noise whose cutoff closes down,
    with a short crackle."""
    n_len = 1.3
    boom = env_exp(osc('sine', lambda t: 35 + 90 * math.exp(-t * 6), n_len, SR), SR, 0.35)
    roar = svf(_noise(n_len, 51), SR, lambda t: 200 + 4000 * math.exp(-t * 5), q=0.9)
    roar = env_exp(roar, SR, 0.3, attack=0.004)
    crackle = silence(n_len, SR)
    rng = random.Random(52)
    for _ in range(40):
        at = rng.uniform(0.02, 0.6)
        burst = env_exp(highpass(_noise(0.02, rng.randint(0, 10 ** 6)), SR, 3000), SR, 0.003)
        mix_into(crackle, burst, int(at * SR), rng.uniform(0.1, 0.35) * (1.0 - at))
    out = mix(gain(boom, 0.9), gain(roar, 0.9), crackle)
    return fade(soft_clip(out, 1.5), SR, fade_out=0.1), -0.8


def shaking():
    """Danger: a low rumble that shakes (noise and a detuned low square, amplitude wobbling at
    11 Hz), swelling in and dying out over 1.6 s."""
    n_len = 1.6
    rumble = lowpass(lowpass(_noise(n_len, 61), SR, 180), SR, 260)
    rumble = [v * 4.0 for v in rumble]
    growl = lowpass(mix(osc('square', 46, n_len, SR), osc('square', 46.7, n_len, SR)), SR, 300)
    body = mix(rumble, gain(growl, 0.35))
    body = tremolo(body, SR, 11, 0.85)
    body = env_adsr(body, SR, a=0.15, d=0.3, s=0.8, r=0.6)
    return soft_clip(body, 1.3), -1.5


def ready():
    """The opening banner: a two-note brass-like call (G4 then C5) with a filter that opens."""
    out = silence(1.0, SR)
    for at, note, length in ((0.0, 67, 0.16), (0.18, 72, 0.7)):
        f = midi_hz(note)
        tone = mix(osc('saw', f, length, SR), osc('saw', f * 1.006, length, SR), gain(osc('square', f / 2, length, SR), 0.4))
        tone = svf(tone, SR, lambda t: 500 + 3000 * min(1.0, t * 8), q=1.2)
        tone = env_adsr(tone, SR, a=0.01, d=0.12, s=0.7, r=0.15)
        mix_into(out, tone, int(at * SR), 0.4)
    return fade(out, SR, fade_out=0.05), -1.5


def level_completed():
    """Level up: a triumphant jingle, a rising C major arpeggio into a held chord with a bright
    bell on top."""
    out = silence(2.3, SR)
    step = 0.11
    for k, note in enumerate((60, 64, 67, 72, 76, 79)):
        mix_into(out, _bell(note, 0.5, 0.16, ratio=2.0, index=1.5), int(k * step * SR), 0.35)
    chord_at = 6 * step
    for note in (60, 67, 72, 76):
        f = midi_hz(note)
        pad = mix(osc('saw', f, 1.5, SR), osc('saw', f * 1.005, 1.5, SR))
        pad = env_adsr(lowpass(pad, SR, 2200), SR, a=0.02, d=0.3, s=0.6, r=0.8)
        mix_into(out, pad, int(chord_at * SR), 0.12)
    mix_into(out, _bell(84, 1.2, 0.4, ratio=3.0, index=2.0), int(chord_at * SR), 0.35)
    return fade(out, SR, fade_out=0.2), -1.0


def mission_fail():
    """Game over: a slow chromatic descent with a sagging pitch and a dull low end."""
    out = silence(2.4, SR)
    step = 0.38
    for k, note in enumerate((67, 66, 65)):
        f = midi_hz(note)
        length = 0.34
        tone = osc('square', lambda t, f=f: f * (1.0 - 0.02 * t), length, SR)
        tone = env_adsr(lowpass(tone, SR, 1400), SR, a=0.01, d=0.08, s=0.6, r=0.1)
        mix_into(out, tone, int(k * step * SR), 0.35)
    last_at = 3 * step
    f = midi_hz(64)
    length = 1.2
    wobble = lambda t: f * (1.0 - 0.06 * t) * (1.0 + 0.012 * math.sin(TWO_PI * 5.5 * t))
    tail = mix(osc('square', wobble, length, SR), gain(osc('tri', lambda t: wobble(t) / 2, length, SR), 0.8))
    tail = env_adsr(lowpass(tail, SR, lambda t: 1600 - 1100 * min(1.0, t / length)), SR, a=0.01, d=0.2, s=0.7, r=0.6)
    mix_into(out, tail, int(last_at * SR), 0.4)
    low = env_exp(osc('sine', midi_hz(40), 1.3, SR), SR, 0.5)
    mix_into(out, low, int(last_at * SR), 0.5)
    return fade(out, SR, fade_out=0.15), -1.5


def st_dialog():
    """A dialog sliding in: an upward filtered-noise whoosh ending on a soft two-note bell."""
    n_len = 0.3
    whoosh = svf(_noise(n_len, 71), SR, lambda t: 400 * 2 ** (t / n_len * 3.0), q=3.0, mode='band')
    whoosh = env_adsr(whoosh, SR, a=0.2, d=0.05, s=0.8, r=0.08)
    out = silence(0.75, SR)
    mix_into(out, gain(whoosh, 0.8), 0)
    mix_into(out, _bell(79, 0.4, 0.1, ratio=2.0, index=1.0), int(0.22 * SR), 0.35)
    mix_into(out, _bell(86, 0.4, 0.1, ratio=2.0, index=1.0), int(0.29 * SR), 0.3)
    return fade(out, SR, fade_out=0.03), -3.0


def spark():
    """An electric spark: a fast falling zap with crackling high-passed noise bursts."""
    n_len = 0.5
    zap = osc('saw', lambda t: 3200 * math.exp(-t * 9) + 180, 0.25, SR)
    zap = env_exp(svf(zap, SR, 4000, q=2.0), SR, 0.05)
    out = silence(n_len, SR)
    mix_into(out, gain(zap, 0.5), 0)
    rng = random.Random(81)
    for _ in range(30):
        at = rng.uniform(0.0, 0.35)
        burst = env_exp(highpass(_noise(0.012, rng.randint(0, 10 ** 6)), SR, 4000), SR, 0.002)
        mix_into(out, burst, int(at * SR), rng.uniform(0.3, 0.9) * (1.0 - at * 2))
    return fade(out, SR, fade_out=0.03), -2.0


def firework():
    """A firework burst: a short rising whistle, a pop, then a fading crackle."""
    out = silence(1.8, SR)
    whistle_len = 0.45
    whistle = osc('sine', lambda t: 900 + 1600 * (t / whistle_len), whistle_len, SR)
    breath = svf(_noise(whistle_len, 91), SR, lambda t: 900 + 1600 * (t / whistle_len), q=8.0, mode='band')
    whistle = env_adsr(mix(gain(whistle, 0.25), gain(breath, 0.8)), SR, a=0.05, d=0.1, s=0.8, r=0.05)
    mix_into(out, whistle, 0, 0.6)
    pop_at = int(whistle_len * SR)
    pop = env_exp(lowpass(_noise(0.3, 92), SR, 1500), SR, 0.05)
    boom = env_exp(osc('sine', lambda t: 50 + 120 * math.exp(-t * 12), 0.4, SR), SR, 0.12)
    mix_into(out, pop, pop_at, 1.2)
    mix_into(out, boom, pop_at, 0.8)
    rng = random.Random(93)
    for _ in range(70):
        at = rng.uniform(0.05, 1.1)
        burst = env_exp(highpass(_noise(0.015, rng.randint(0, 10 ** 6)), SR, 3000), SR, 0.003)
        mix_into(out, burst, pop_at + int(at * SR), rng.uniform(0.1, 0.5) * (1.2 - at) / 1.2)
    return fade(soft_clip(out, 1.2), SR, fade_out=0.1), -1.0


# File name -> maker. These are exactly the effect files the game plays or preloads.
EFFECTS = {
    'UIClick.mp3': ui_click,
    'gemClear2-1.mp3': lambda: gem_clear(1),
    'gemClear2-2.mp3': lambda: gem_clear(2),
    'gemClear2-3.mp3': lambda: gem_clear(3),
    'gemClear2-4.mp3': lambda: gem_clear(4),
    'gemClear5.mp3': gem_clear_bonus,
    'gemDrop2.mp3': gem_drop,
    'scoreTick1.mp3': score_tick,
    'laserCharge3.mp3': laser_charge,
    'ufoHit1.mp3': ufo_hit,
    'ufoBomb8.mp3': ufo_bomb,
    'shaking2.mp3': shaking,
    'ready.mp3': ready,
    'LevelCompleted2.mp3': level_completed,
    'missionFail.mp3': mission_fail,
    'stDialog1.mp3': st_dialog,
    'spark.mp3': spark,
    'firework.mp3': firework,
}
