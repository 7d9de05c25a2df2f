#!/usr/bin/env python3
"""Writes the game's particle description files (JSON, "lumigrid-particles" version 1) to
Resources/ from the definitions in effects.py, after checking them against the format's rules.

    tools/particles/generate.py                       # write Resources/*.plist
    tools/particles/generate.py --out DIR             # somewhere else
    tools/particles/generate.py --preview sheet.png   # also draw every effect over time

The preview simulates each effect the way the format describes it (60 steps a second) and draws
snapshots with additive soft dots; it is a look at the shape, not the engine's own drawing.
"""

import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from effects import EFFECTS, HEADER  # noqa: E402

NUMBER = (int, float)
COMMON = {
    'emitterMode': str, 'maxParticles': int, 'emissionRate': NUMBER, 'duration': NUMBER,
    'positionType': str, 'positionVariance': list, 'angle': NUMBER, 'angleVariance': NUMBER,
    'life': NUMBER, 'lifeVariance': NUMBER,
    'startSize': NUMBER, 'startSizeVariance': NUMBER, 'endSize': NUMBER, 'endSizeVariance': NUMBER,
    'startSpin': NUMBER, 'startSpinVariance': NUMBER, 'endSpin': NUMBER, 'endSpinVariance': NUMBER,
    'startColor': list, 'startColorVariance': list, 'endColor': list, 'endColorVariance': list,
    'texture': str, 'blend': str,
}
GRAVITY = {
    'speed': NUMBER, 'speedVariance': NUMBER, 'gravity': list,
    'radialAcceleration': NUMBER, 'radialAccelerationVariance': NUMBER,
    'tangentialAcceleration': NUMBER, 'tangentialAccelerationVariance': NUMBER,
}
RADIAL = {
    'startRadius': NUMBER, 'startRadiusVariance': NUMBER, 'endRadius': NUMBER,
    'endRadiusVariance': NUMBER, 'rotatePerSecond': NUMBER, 'rotatePerSecondVariance': NUMBER,
}


def check(d):
    """Problems with one description (empty when it follows the format and makes sense)."""
    problems = []
    known = dict(COMMON, **GRAVITY, **RADIAL)
    for key, value in d.items():
        if key in ('format', 'version'):
            continue
        if key not in known:
            problems.append('unknown key %s' % key)
        elif not isinstance(value, known[key]) or isinstance(value, bool):
            problems.append('%s has the wrong type' % key)
    for key in ('emitterMode', 'maxParticles', 'life'):
        if key not in d:
            problems.append('missing %s' % key)
    if d.get('emitterMode') not in ('gravity', 'radial'):
        problems.append('emitterMode must be gravity or radial')
    mode_keys = GRAVITY if d.get('emitterMode') == 'radial' else RADIAL
    for key in mode_keys:
        if key in d:
            problems.append('%s belongs to the other emitter mode' % key)
    if not 1 <= d.get('maxParticles', 0) <= 100000:
        problems.append('maxParticles out of 1..100000')
    if d.get('life', 0) <= 0:
        problems.append('life must be more than 0')
    if d.get('emissionRate', 0) < 0:
        problems.append('negative emissionRate')
    if d.get('positionType', 'free') not in ('free', 'grouped'):
        problems.append('positionType must be free or grouped')
    if d.get('blend', 'additive') not in ('additive', 'alpha'):
        problems.append('blend must be additive or alpha')
    for key, value in d.items():
        if key.endswith('Variance') and isinstance(value, NUMBER) and value < 0:
            problems.append('%s is negative' % key)
        if key.endswith('Color') or key.endswith('ColorVariance'):
            if len(value) != 4 or not all(isinstance(v, NUMBER) and 0 <= v <= 1 for v in value):
                problems.append('%s must be four numbers 0..1' % key)
        if key in ('gravity', 'positionVariance'):
            if len(value) != 2 or not all(isinstance(v, NUMBER) for v in value):
                problems.append('%s must be two numbers' % key)
    if d.get('duration', -1) >= 0 and d.get('duration', -1) * d.get('emissionRate', 1) < 1:
        problems.append('emits less than one particle')
    return problems


def document(d):
    out = dict(HEADER)
    out.update(d)
    return json.dumps(out, indent=2) + '\n'


# ---------------------------------------------------------------------------------------------
# Preview.

def simulate(d, seconds, dt=1.0 / 60.0, seed=1):
    """Particle states at every step: a list of (time, [(x, y, size, r, g, b, a)])."""
    rng = random.Random(seed)
    var = lambda key, default=0.0: d.get(key, default) + d.get(key + 'Variance', 0.0) * (2 * rng.random() - 1)
    col = lambda key, default: [min(1.0, max(0.0, c + v * (2 * rng.random() - 1)))
                                for c, v in zip(d.get(key, default), d.get(key + 'Variance', [0, 0, 0, 0]))]
    rate = d.get('emissionRate', d['maxParticles'] / d['life'])
    duration = d.get('duration', -1)
    radial = d['emitterMode'] == 'radial'
    gx, gy = d.get('gravity', [0, 0])
    px, py = d.get('positionVariance', [0, 0])
    particles = []
    carry = 0.0
    frames = []
    t = 0.0
    while t < seconds:
        active = duration < 0 or t < duration
        if active:
            carry += rate * dt
            while carry >= 1.0:
                carry -= 1.0
                if len(particles) >= d['maxParticles']:
                    continue
                life = var('life')
                if life <= 0:
                    continue
                a = math.radians(var('angle', 90))
                p = {'age': 0.0, 'life': life, 'x': px * (2 * rng.random() - 1), 'y': py * (2 * rng.random() - 1),
                     's0': max(0.0, var('startSize', 16)), 'c0': col('startColor', [1, 1, 1, 1]),
                     'c1': col('endColor', [1, 1, 1, 0]), 'a': a}
                end = var('endSize', -1) if d.get('endSize', -1) != -1 else p['s0']
                p['s1'] = max(0.0, end)
                if radial:
                    p['r0'] = var('startRadius')
                    p['r1'] = var('endRadius', -1) if d.get('endRadius', -1) != -1 else p['r0']
                    p['rot'] = math.radians(var('rotatePerSecond'))
                    p['ox'], p['oy'] = p['x'], p['y']
                else:
                    sp = var('speed')
                    p['vx'], p['vy'] = sp * math.cos(a), sp * math.sin(a)
                    p['ra'] = var('radialAcceleration')
                    p['ta'] = var('tangentialAcceleration')
                    p['ex'], p['ey'] = p['x'], p['y']
                particles.append(p)
        alive = []
        for p in particles:
            p['age'] += dt
            if p['age'] >= p['life']:
                continue
            k = p['age'] / p['life']
            if radial:
                r = p['r0'] + (p['r1'] - p['r0']) * k
                p['a'] += p['rot'] * dt
                p['x'], p['y'] = p['ox'] + r * math.cos(p['a']), p['oy'] + r * math.sin(p['a'])
            else:
                dx, dy = p['x'], p['y']
                dist = math.hypot(dx, dy)
                rx, ry = (dx / dist, dy / dist) if dist > 0 else (0.0, 0.0)
                ax = gx + rx * p['ra'] - ry * p['ta']
                ay = gy + ry * p['ra'] + rx * p['ta']
                p['vx'] += ax * dt
                p['vy'] += ay * dt
                p['x'] += p['vx'] * dt
                p['y'] += p['vy'] * dt
            alive.append(p)
        particles = alive
        snapshot = []
        for p in particles:
            k = p['age'] / p['life']
            c = [a + (b - a) * k for a, b in zip(p['c0'], p['c1'])]
            snapshot.append((p['x'], p['y'], p['s0'] + (p['s1'] - p['s0']) * k, c[0], c[1], c[2], c[3]))
        frames.append((t, snapshot))
        t += dt
    return frames


def preview(path):
    try:
        import cairo  # Debian's python3-cairo, which the art tools use too
    except ImportError:
        sys.exit('the preview needs pycairo (Debian: python3-cairo, with /usr/bin/python3)')
    times = [0.1, 0.3, 0.6, 1.0, 1.5]
    cell = 180
    names = sorted(EFFECTS)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, 150 + cell * len(times), cell * len(names))
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0.03, 0.03, 0.1)
    ctx.paint()
    for row, name in enumerate(names):
        d = EFFECTS[name]
        frames = simulate(d, max(times) + 0.02)
        ctx.set_source_rgb(0.8, 0.8, 0.9)
        ctx.select_font_face('sans')
        ctx.set_font_size(11)
        ctx.move_to(6, row * cell + cell / 2)
        ctx.show_text(name.replace('.plist', '')[:24])
        for col, when in enumerate(times):
            cx, cy = 150 + col * cell + cell / 2, row * cell + cell / 2
            _t, snapshot = min(frames, key=lambda f: abs(f[0] - when))
            ctx.set_operator(cairo.OPERATOR_ADD)
            for x, y, size, r, g, b, a in snapshot:
                radius = max(0.5, size / 2)
                grad = cairo.RadialGradient(cx + x, cy - y, 0, cx + x, cy - y, radius)
                grad.add_color_stop_rgba(0, r, g, b, a)
                grad.add_color_stop_rgba(1, r, g, b, 0)
                ctx.set_source(grad)
                ctx.arc(cx + x, cy - y, radius, 0, 2 * math.pi)
                ctx.fill()
            ctx.set_operator(cairo.OPERATOR_OVER)
            ctx.set_source_rgb(0.5, 0.5, 0.6)
            ctx.move_to(150 + col * cell + 4, row * cell + 12)
            ctx.show_text('%.1f s  %d' % (when, len(snapshot)))
    surface.write_to_png(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--out', default=os.path.join(HERE, '..', '..', 'Resources'))
    parser.add_argument('--preview', metavar='PNG', help='draw every effect over time into PNG')
    args = parser.parse_args()
    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)

    failed = False
    for name, d in EFFECTS.items():
        for problem in check(d):
            print('error: %s: %s' % (name, problem), file=sys.stderr)
            failed = True
    if failed:
        sys.exit(1)
    for texture in sorted({d['texture'] for d in EFFECTS.values() if 'texture' in d}):
        if not os.path.exists(os.path.join(out_dir, texture)):
            print('warning: the texture %s is not in %s yet (the art tools make it)' % (texture, out_dir),
                  file=sys.stderr)
    for name, d in sorted(EFFECTS.items()):
        with open(os.path.join(out_dir, name), 'w', newline='\n') as f:
            f.write(document(d))
        print('%-40s %-7s %3d particles' % (name, d['emitterMode'], d['maxParticles']))
    if args.preview:
        preview(args.preview)
        print('preview: %s' % args.preview)


if __name__ == '__main__':
    main()
