#!/usr/bin/env python3
"""Tests the particle shapes' seeded placements against the distributions they are drawn from,
with scipy.stats.kstest over 10^5 samples each. The samples come from the particle test program:

    ShapeDistributions.py build/test/Runtime/Particles/ParticlesTests

Sphere: the radius cubed, the height of the unit direction and the azimuth are uniform. Cone base
disc: the squared radius and the angle are uniform (even by area). Circle: the radius is uniform
between 1e-5 and the shape's radius (even by radius, not by area), and so is the angle."""

import math
import os
import subprocess
import sys

from scipy import stats

ALPHA = 0.001


def samples(program):
    environment = dict(os.environ, RADIR_SHAPE_SAMPLES="1")
    output = subprocess.run([program, "--gtest_filter=ShapeModuleTests.SeededSamplesStayInsideTheirShapes"],
                            env=environment, capture_output=True, text=True, check=True).stdout
    found = {}
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[0] in ("sphere", "cone", "circle"):
            found.setdefault(parts[0], []).append(tuple(float(v) for v in parts[1:]))
    return found


def uniform(values, low, high):
    return stats.kstest(values, stats.uniform(loc=low, scale=high - low).cdf).pvalue


def checks(found):
    sphere, cone, circle = found["sphere"], found["cone"], found["circle"]
    radius = [math.sqrt(x * x + y * y + z * z) for x, y, z in sphere]
    yield "sphere radius^3", uniform([r ** 3 for r in radius], 0.0, 1.0)
    yield "sphere direction z", uniform([z / r for (x, y, z), r in zip(sphere, radius) if r > 0], -1.0, 1.0)
    yield "sphere azimuth", uniform([math.atan2(y, x) for x, y, z in sphere], -math.pi, math.pi)
    yield "cone disc radius^2", uniform([x * x + y * y for x, y, z in cone], 0.0, 1.0)
    yield "cone disc angle", uniform([math.atan2(y, x) for x, y, z in cone], -math.pi, math.pi)
    yield "circle radius", uniform([math.hypot(x, y) for x, y, z in circle], 1e-5, 1.0)
    yield "circle angle", uniform([math.atan2(y, x) for x, y, z in circle], -math.pi, math.pi)


def main():
    found = samples(sys.argv[1])
    failed = False
    for name, p in checks(found):
        verdict = "ok" if p >= ALPHA else "FAILED"
        failed = failed or p < ALPHA
        print(f"{name:22s} p = {p:.4f} {verdict}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
