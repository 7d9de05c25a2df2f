"""Small pure-Python synthesis kit for the game's sound effects and music.

Everything works on plain lists of floats in [-1, 1] at a given sample rate. The sounds are short
and the music is rendered note by note with caching, so plain Python is fast enough and the tools
need nothing beyond python3, sox and lame.

Finishing (sample-rate conversion, reverb, peak normalisation) is done by sox and encoding by lame;
`encode_mp3` runs both and checks that the result neither clips nor comes out silent.
"""

import math
import os
import random
import struct
import subprocess
import tempfile
import wave

TWO_PI = 2.0 * math.pi


def midi_hz(note):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes detune."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def silence(seconds, sr):
    return [0.0] * max(0, int(round(seconds * sr)))


# ---------------------------------------------------------------------------------------------
# Oscillators. `freq` is either a number or a function of time in seconds (for sweeps and
# vibrato); the phase is accumulated so that sweeps stay continuous.

def _freq_fn(freq):
    if callable(freq):
        return freq
    return lambda _t, f=float(freq): f


def _blep(t, dt):
    """Polynomial band-limited step residual: rounds off a waveform's jump so that naive saws
    and squares do not alias into audible whistles."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(kind, freq, seconds, sr, phase=0.0, width=0.5, rng=None):
    """One oscillator: 'sine', 'tri', 'saw', 'square', 'pulse' (with width) or 'noise'.
    Saw, square and pulse are band-limited (polyBLEP)."""
    n = int(round(seconds * sr))
    out = [0.0] * n
    if kind == 'noise':
        rnd = (rng or random.Random(1)).random
        for i in range(n):
            out[i] = rnd() * 2.0 - 1.0
        return out
    if kind == 'square':
        kind, width = 'pulse', 0.5
    f = _freq_fn(freq)
    constant = not callable(freq)
    step = f(0.0) / sr
    p = phase % 1.0
    inv_sr = 1.0 / sr
    sin = math.sin
    blep = _blep
    for i in range(n):
        if not constant:
            step = f(i * inv_sr) * inv_sr
        if kind == 'sine':
            v = sin(TWO_PI * p)
        elif kind == 'tri':
            v = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
        elif kind == 'saw':
            v = 2.0 * p - 1.0 - blep(p, step)
        else:  # pulse
            q = p - width
            if q < 0.0:
                q += 1.0
            v = (1.0 if p < width else -1.0) + blep(p, step) - blep(q, step)
        out[i] = v
        p += step
        if p >= 1.0:
            p -= math.floor(p)
    return out


def fm(carrier, ratio, index, seconds, sr, index_decay=0.0):
    """Two-operator FM: a sine carrier modulated by a sine at carrier * ratio.

    The modulation index decays exponentially with `index_decay` (1/s), which gives the bright
    attack and mellow tail of bells and mallets."""
    n = int(round(seconds * sr))
    out = [0.0] * n
    fc = _freq_fn(carrier)
    constant = not callable(carrier)
    c0 = fc(0.0)
    pc = pm = 0.0
    inv_sr = 1.0 / sr
    sin = math.sin
    exp = math.exp
    for i in range(n):
        t = i * inv_sr
        c = c0 if constant else fc(t)
        idx = index * exp(-index_decay * t) if index_decay else index
        out[i] = sin(TWO_PI * pc + idx * sin(TWO_PI * pm))
        pc += c * inv_sr
        pm += c * ratio * inv_sr
        if pc > 1.0e6:
            pc -= math.floor(pc)
            pm -= math.floor(pm)
    return out


def pluck(freq, seconds, sr, brightness=0.5, rng=None):
    """Karplus-Strong plucked string; brightness 0..1 sets how slowly the highs die away."""
    n = int(round(seconds * sr))
    period = max(2, int(round(sr / freq)))
    rnd = (rng or random.Random(7)).random
    ring = [rnd() * 2.0 - 1.0 for _ in range(period)]
    out = [0.0] * n
    blend = 0.5 + 0.49 * brightness
    idx = 0
    for i in range(n):
        a = ring[idx]
        nxt = idx + 1
        if nxt == period:
            nxt = 0
        ring[idx] = 0.996 * (blend * a + (1.0 - blend) * ring[nxt])
        out[i] = a
        idx = nxt
    return out


# ---------------------------------------------------------------------------------------------
# Envelopes and shaping (all return new lists or work in place where named so).

def env_adsr(sig, sr, a=0.005, d=0.05, s=0.7, r=0.05, hold=None):
    """Attack-decay-sustain-release; the release starts `hold` seconds in (default: at the end
    minus the release), so the signal always ends at zero."""
    n = len(sig)
    na = max(1, int(a * sr))
    nd = max(1, int(d * sr))
    nr = max(1, int(r * sr))
    rel_start = n - nr if hold is None else min(n - nr, int(hold * sr))
    rel_start = max(0, rel_start)
    out = [0.0] * n
    level = 0.0
    rel_level = None
    for i in range(n):
        if i >= rel_start:
            if rel_level is None:
                rel_level = level
            level = rel_level * (1.0 - (i - rel_start) / nr)
            if level < 0.0:
                level = 0.0
        elif i < na:
            level = i / na
        elif i < na + nd:
            level = 1.0 - (1.0 - s) * (i - na) / nd
        else:
            level = s
        out[i] = sig[i] * level
    return out


def env_exp(sig, sr, decay, attack=0.002):
    """Fast linear attack then exponential decay with time constant `decay` seconds; the last
    5 ms fade to zero so that no effect ends on a click."""
    n = len(sig)
    na = max(1, int(attack * sr))
    k = math.exp(-1.0 / (decay * sr))
    tail = min(n, int(0.005 * sr))
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        a = i / na if i < na else 1.0
        if i >= na:
            g *= k
        f = 1.0 if i < n - tail else (n - i) / tail
        out[i] = sig[i] * a * g * f
    return out


def fade(sig, sr, fade_in=0.0, fade_out=0.0):
    n = len(sig)
    out = list(sig)
    ni = int(fade_in * sr)
    no = int(fade_out * sr)
    for i in range(min(ni, n)):
        out[i] *= i / ni
    for i in range(min(no, n)):
        out[n - 1 - i] *= i / no
    return out


def gain(sig, g):
    return [v * g for v in sig]


def tremolo(sig, sr, rate, depth):
    sin = math.sin
    return [v * (1.0 - depth * 0.5 * (1.0 + sin(TWO_PI * rate * i / sr))) for i, v in enumerate(sig)]


def soft_clip(sig, drive=1.0):
    tanh = math.tanh
    norm = tanh(drive)
    return [tanh(v * drive) / norm for v in sig]


# ---------------------------------------------------------------------------------------------
# Filters.

def lowpass(sig, sr, cutoff):
    """One-pole low-pass; `cutoff` may be a function of time for sweeps."""
    out = [0.0] * len(sig)
    cf = _freq_fn(cutoff)
    constant = not callable(cutoff)
    y = 0.0
    a = 1.0 - math.exp(-TWO_PI * cf(0.0) / sr)
    exp = math.exp
    for i, x in enumerate(sig):
        if not constant:
            a = 1.0 - exp(-TWO_PI * cf(i / sr) / sr)
        y += a * (x - y)
        out[i] = y
    return out


def highpass(sig, sr, cutoff):
    low = lowpass(sig, sr, cutoff)
    return [x - l for x, l in zip(sig, low)]


def svf(sig, sr, cutoff, q=0.7, mode='low'):
    """Chamberlin state-variable filter ('low', 'band' or 'high') with resonance q (0.5 .. 10);
    `cutoff` may be a function of time."""
    out = [0.0] * len(sig)
    cf = _freq_fn(cutoff)
    constant = not callable(cutoff)
    damp = 1.0 / q
    low = band = 0.0
    sin = math.sin
    f = 2.0 * sin(math.pi * min(cf(0.0), sr / 6.0) / sr)
    for i, x in enumerate(sig):
        if not constant:
            f = 2.0 * sin(math.pi * min(cf(i / sr), sr / 6.0) / sr)
        low += f * band
        high = x - low - damp * band
        band += f * high
        out[i] = low if mode == 'low' else band if mode == 'band' else high
    return out


# ---------------------------------------------------------------------------------------------
# Mixing.

def mix_into(dst, src, offset, g=1.0):
    """Adds src into dst starting at sample `offset`, growing dst when src runs past its end."""
    end = offset + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[offset + i] += v * g
    return dst


def mix_wrapped(dst, src, offset, g=1.0):
    """Adds src into dst at `offset`, wrapping what runs past the end round to the start, so a
    note ringing over the loop point of a music track sounds at the beginning of the next pass."""
    n = len(dst)
    for i, v in enumerate(src):
        dst[(offset + i) % n] += v * g


def mix(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def concat(*signals):
    out = []
    for s in signals:
        out.extend(s)
    return out


def peak(sig):
    return max((abs(v) for v in sig), default=0.0)


def normalise(sig, target=0.9):
    p = peak(sig)
    return list(sig) if p == 0.0 else [v * target / p for v in sig]


# ---------------------------------------------------------------------------------------------
# Files.

def write_wav(path, sig, sr):
    """16-bit mono WAV; values outside [-1, 1] are clamped (callers normalise first)."""
    frames = bytearray()
    pack = struct.Struct('<h').pack
    for v in sig:
        if v > 1.0:
            v = 1.0
        elif v < -1.0:
            v = -1.0
        frames += pack(int(round(v * 32767.0)))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))


def run(cmd):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError('%s failed: %s' % (cmd[0], result.stderr.strip()))
    return result.stderr


def sox_stats(path):
    """Length in seconds, peak and RMS amplitude of a sound file, as measured by sox."""
    text = run(['sox', path, '-n', 'stat'])
    values = {}
    for line in text.splitlines():
        if ':' in line:
            key, _, val = line.partition(':')
            try:
                values[key.strip()] = float(val.split()[0])
            except (ValueError, IndexError):
                pass
    return {
        'seconds': values.get('Length (seconds)', 0.0),
        'peak': max(abs(values.get('Maximum amplitude', 0.0)), abs(values.get('Minimum amplitude', 0.0))),
        'rms': values.get('RMS     amplitude', values.get('RMS amplitude', 0.0)),
    }


def encode_mp3(sig, sr, out_path, bitrate, peak_db=-1.0, sox_effects=(), loop_samples=None):
    """Finishes `sig` with sox (optional effects, 44.1 kHz, peak normalised to `peak_db` dBFS) and
    encodes it as a mono constant-bitrate MP3 with lame.

    MP3 coding can push peaks above the level of its input; when the decoded file reaches full
    scale the encoding is redone 1.5 dB lower (at most three times) rather than shipping a clip.

    With `loop_samples` set, `sig` is expected to hold the loop twice; after the effects only the
    second pass is kept, so reverb tails from the end of the loop are heard at its start and the
    track loops without a seam. Returns the stats of the decoded MP3."""
    with tempfile.TemporaryDirectory(prefix='lumigrid-audio-') as tmp:
        raw = os.path.join(tmp, 'raw.wav')
        done = os.path.join(tmp, 'done.wav')
        write_wav(raw, normalise(sig, 0.9), sr)
        for attempt in range(4):
            effects = list(sox_effects) + ['rate', '-v', '44100']
            if loop_samples is not None:
                n44 = int(round(loop_samples * 44100 / sr))
                effects += ['trim', '%ds' % n44, '%ds' % n44]
            effects += ['norm', str(peak_db - 1.5 * attempt)]
            run(['sox', '-R', '-V1', raw, '-b', '16', done] + effects)
            run(['lame', '--silent', '-m', 'm', '-b', str(bitrate), '--cbr', '-q', '2', done, out_path])
            stats = sox_stats(out_path)
            if stats['peak'] < 0.98:
                break
        else:
            raise RuntimeError('%s clips (peak %.3f)' % (out_path, stats['peak']))
    if stats['rms'] < 0.005:
        raise RuntimeError('%s is nearly silent (rms %.4f)' % (out_path, stats['rms']))
    return stats
