"""The game's particle effects, one description per file the game loads.

Sizes, distances and speeds are in points (the board's stars are 26 points wide); times in
seconds; angles in degrees, 90 = up. Where the game sets a value from code on the created system
(colours of a destroyed star, emission time of a sweep), the file's value is only the default and
is noted as such. Every effect uses the white particle texture "star.png", so the colours here are
the colours the player sees; the board's particle batch draws with that texture too.
"""

HEADER = {'format': 'lumigrid-particles', 'version': 1}


def burst(**keys):
    """A one-shot emitter: everything leaves within `duration` and the system ends with its
    last particle (the game removes such systems when finished)."""
    base = {'emitterMode': 'gravity', 'positionType': 'free', 'texture': 'star.png', 'blend': 'additive'}
    base.update(keys)
    return base


EFFECTS = {
    # A star of a cleared group pops into a small shower of sparks. Drawn in the board's particle
    # batch (500 particles for the whole board), so a big group must stay within budget: at most
    # 12 per star. The game sets the start colour to the star's colour and the end colour to the
    # same colour transparent; the colour variance gives the sparks a little glitter.
    'tileDestory.plist': burst(
        maxParticles=12, emissionRate=400, duration=0.05,
        life=0.5, lifeVariance=0.15,
        angle=90, angleVariance=180, speed=75, speedVariance=30,
        gravity=[0, -160],
        startSize=15, startSizeVariance=4, endSize=4, endSizeVariance=2,
        startSpin=0, startSpinVariance=90, endSpin=360, endSpinVariance=90,
        startColor=[1, 1, 1, 1], startColorVariance=[0.1, 0.1, 0.1, 0],
        endColor=[1, 1, 1, 0],
        positionVariance=[5, 5]),

    # A UFO shot down: a hot white-to-orange blast with a swirl, bigger than a star's. Also drawn
    # in the board's particle batch.
    'ufoDestory.plist': burst(
        maxParticles=40, emissionRate=800, duration=0.08,
        life=0.8, lifeVariance=0.3,
        angle=90, angleVariance=180, speed=130, speedVariance=50,
        gravity=[0, -90],
        tangentialAcceleration=0, tangentialAccelerationVariance=80,
        startSize=20, startSizeVariance=6, endSize=6, endSizeVariance=3,
        startSpin=0, startSpinVariance=180, endSpin=0, endSpinVariance=360,
        startColor=[1, 0.95, 0.7, 1], startColorVariance=[0, 0.05, 0.2, 0],
        endColor=[1, 0.35, 0.05, 0], endColorVariance=[0, 0.15, 0.05, 0],
        positionVariance=[8, 8]),

    # The trail of twinkling dust that follows a UFO while it sits on the board (endless; the
    # system moves with the UFO and the dust stays behind where it was shed).
    'fairyDust.plist': burst(
        maxParticles=30, emissionRate=22, duration=-1,
        life=1.2, lifeVariance=0.4,
        angle=270, angleVariance=60, speed=14, speedVariance=10,
        gravity=[0, -18],
        startSize=10, startSizeVariance=4, endSize=2, endSizeVariance=1,
        startSpin=0, startSpinVariance=180, endSpin=0, endSpinVariance=360,
        startColor=[0.75, 0.95, 1, 0.9], startColorVariance=[0.25, 0.05, 0, 0.1],
        endColor=[1, 0.5, 1, 0], endColorVariance=[0, 0.3, 0, 0],
        positionVariance=[10, 8]),

    # The bomb effect: a fiery explosion with big soft puffs that fall back a little.
    'explosion2.plist': burst(
        maxParticles=60, emissionRate=600, duration=0.12,
        life=0.7, lifeVariance=0.25,
        angle=90, angleVariance=180, speed=160, speedVariance=60,
        gravity=[0, -60], radialAcceleration=-60, radialAccelerationVariance=30,
        startSize=30, startSizeVariance=10, endSize=8, endSizeVariance=4,
        startSpin=0, startSpinVariance=180, endSpin=0, endSpinVariance=180,
        startColor=[1, 0.9, 0.5, 1], startColorVariance=[0, 0.1, 0.2, 0],
        endColor=[1, 0.2, 0, 0], endColorVariance=[0, 0.1, 0, 0],
        positionVariance=[6, 6]),

    # A counter item lighting up: a small round ring of yellow stars flying out evenly (all at
    # nearly the same speed, so they keep a circle). The game draws it at half scale.
    'explosingYellowStarsInRoundSmall.plist': burst(
        maxParticles=24, emissionRate=2000, duration=0.02,
        life=0.5, lifeVariance=0.08,
        angle=90, angleVariance=180, speed=120, speedVariance=8,
        gravity=[0, 0], radialAcceleration=-120,
        startSize=24, startSizeVariance=6, endSize=6, endSizeVariance=2,
        startSpin=0, startSpinVariance=45, endSpin=180, endSpinVariance=45,
        startColor=[1, 0.92, 0.25, 1], startColorVariance=[0, 0.08, 0.15, 0],
        endColor=[1, 0.6, 0, 0]),

    # Sparks flying off the main menu's ornament: a quick, tiny, cool-white crackle.
    'spark.plist': burst(
        maxParticles=14, emissionRate=700, duration=0.03,
        life=0.35, lifeVariance=0.1,
        angle=90, angleVariance=180, speed=90, speedVariance=40,
        gravity=[0, -120],
        startSize=10, startSizeVariance=4, endSize=1,
        startSpin=0, startSpinVariance=90,
        startColor=[0.85, 0.95, 1, 1], startColorVariance=[0.15, 0.05, 0, 0],
        endColor=[0.3, 0.6, 1, 0]),

    # A firework rocket's tail: warm sparks shed behind the rocket as it climbs (endless; the
    # rocket is removed when it bursts).
    'fireworkTail.plist': burst(
        maxParticles=50, emissionRate=70, duration=-1,
        life=0.5, lifeVariance=0.2,
        angle=270, angleVariance=20, speed=30, speedVariance=15,
        gravity=[0, -40],
        startSize=10, startSizeVariance=3, endSize=2, endSizeVariance=1,
        startColor=[1, 0.85, 0.5, 1], startColorVariance=[0, 0.1, 0.2, 0],
        endColor=[1, 0.4, 0.1, 0],
        positionVariance=[2, 2]),

    # Firework bursts. The game picks one of the three, sets the start colour to a random
    # primary or secondary colour (or black or white) and draws the life variance from 0.4 to
    # 1.0 s, so `life` stays above 1.0 and no particle is lost to a negative life.
    # 1: a sphere of sparks slowing down and drooping, fading toward white.
    'fireworkExplode1.plist': burst(
        maxParticles=80, emissionRate=2000, duration=0.04,
        life=1.2, lifeVariance=0.4,
        angle=90, angleVariance=180, speed=110, speedVariance=20,
        gravity=[0, -60], radialAcceleration=-45,
        startSize=14, startSizeVariance=4, endSize=4, endSizeVariance=2,
        startColor=[1, 0.4, 0.4, 1],
        endColor=[1, 1, 1, 0]),
    # 2: a clean ring that grows and turns slowly.
    'fireworkExplode2.plist': burst(
        emitterMode='radial',
        maxParticles=60, emissionRate=3000, duration=0.02,
        life=1.2, lifeVariance=0.4,
        angle=0, angleVariance=180,
        startRadius=0, startRadiusVariance=0, endRadius=110, endRadiusVariance=6,
        rotatePerSecond=0, rotatePerSecondVariance=12,
        startSize=12, startSizeVariance=3, endSize=3, endSizeVariance=1,
        startColor=[0.4, 1, 0.4, 1],
        endColor=[1, 1, 1, 0], endColorVariance=[0, 0, 0, 0]),
    # 3: a swirling willow: sparks curl round the centre and sag under gravity, glittering.
    'fireworkExplode3.plist': burst(
        maxParticles=70, emissionRate=1000, duration=0.08,
        life=1.5, lifeVariance=0.4,
        angle=90, angleVariance=180, speed=70, speedVariance=30,
        gravity=[0, -90],
        tangentialAcceleration=80, tangentialAccelerationVariance=20,
        startSize=10, startSizeVariance=3, endSize=2, endSizeVariance=1,
        startColor=[0.4, 0.6, 1, 1],
        endColor=[1, 0.9, 0.6, 0], endColorVariance=[0, 0.1, 0.4, 0]),

    # Gem dust: golden glitter left along the curve the emitter flies (the game sets the
    # emission time to the flight time, 1 s).
    'gemDust.plist': burst(
        maxParticles=120, emissionRate=90, duration=1,
        life=0.8, lifeVariance=0.3,
        angle=90, angleVariance=180, speed=10, speedVariance=8,
        gravity=[0, -10],
        startSize=12, startSizeVariance=4, endSize=2, endSizeVariance=1,
        startSpin=0, startSpinVariance=180, endSpin=0, endSpinVariance=360,
        startColor=[1, 0.9, 0.5, 1], startColorVariance=[0, 0.1, 0.3, 0],
        endColor=[1, 0.5, 1, 0], endColorVariance=[0, 0.3, 0, 0]),

    # The star sweep of a new high score: two of these run from a label's centre to its sides,
    # leaving glinting stars behind. The game sets the emission time (0.5 s) and the position
    # variance (half the label's height, vertically); the values here are defaults.
    'RectStarTransition.plist': burst(
        maxParticles=80, emissionRate=130, duration=0.5,
        life=0.8, lifeVariance=0.3,
        angle=90, angleVariance=180, speed=18, speedVariance=10,
        gravity=[0, 0],
        startSize=16, startSizeVariance=6, endSize=0,
        startSpin=0, startSpinVariance=180, endSpin=0, endSpinVariance=360,
        startColor=[1, 1, 0.8, 1], startColorVariance=[0, 0, 0.2, 0],
        endColor=[1, 0.8, 0.3, 0],
        positionVariance=[0, 12]),
}
