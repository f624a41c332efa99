#!/usr/bin/env python3
"""Checks the particle curves' integrals against scipy.integrate.quad. The curves and the engine's
integrals come from the particle test program:

    CurveIntegrals.py build/test/Runtime/Particles/ParticlesTests

Each curve is the cubic Hermite spline through its keys (slopes per unit time), flat before its
first and after its last key, times its scalar. The integral at t is the quad of the curve over
[0, t]; the double integral is the quad of (t - s) curve(s) over [0, t]."""

import os
import subprocess
import sys

from scipy import integrate

TOLERANCE = 1e-4


def run(program):
    environment = dict(os.environ, RADIR_CURVE_INTEGRALS="1")
    output = subprocess.run([program, "--gtest_filter=CurveIntegrationTests.IntegralsMatchTheirDerivativesBothForms"],
                            env=environment, capture_output=True, text=True, check=True).stdout
    keys, values = {}, []
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 7 and parts[0] == "key":
            keys.setdefault(int(parts[1]), []).append(tuple(float(v) for v in parts[2:]))
        elif len(parts) == 6 and parts[0] == "integral":
            values.append((int(parts[1]), int(parts[2]), float(parts[3]), float(parts[4]), float(parts[5])))
    return keys, values


def curve(keys):
    def value(t):
        if t <= keys[0][0]:
            return keys[0][1] * keys[0][4]
        if t >= keys[-1][0]:
            return keys[-1][1] * keys[-1][4]
        for (t0, v0, _, out0, scalar), (t1, v1, in1, _, _) in zip(keys, keys[1:]):
            if t0 <= t <= t1:
                dt = t1 - t0
                u = (t - t0) / dt
                h00 = 2 * u ** 3 - 3 * u ** 2 + 1
                h10 = u ** 3 - 2 * u ** 2 + u
                h01 = -2 * u ** 3 + 3 * u ** 2
                h11 = u ** 3 - u ** 2
                return scalar * (h00 * v0 + h10 * dt * out0 + h01 * v1 + h11 * dt * in1)
        raise ValueError(t)
    return value


def main():
    keys, values = run(sys.argv[1])
    failures = 0
    for index, polynomial, t, once, twice in values:
        f = curve(keys[index])
        breaks = [k[0] for k in keys[index] if 0 < k[0] < t]
        expected_once = integrate.quad(f, 0, t, points=breaks or None)[0]
        expected_twice = integrate.quad(lambda s: (t - s) * f(s), 0, t, points=breaks or None)[0]
        for name, got, expected in (("integral", once, expected_once), ("double integral", twice, expected_twice)):
            ok = abs(got - expected) <= TOLERANCE * max(1.0, abs(expected))
            failures += not ok
            print(f"curve {index} {'polynomial' if polynomial else 'segmented'} t {t}: {name} {got:.7g} "
                  f"quad {expected:.7g} {'ok' if ok else 'FAILED'}")
    print("all match" if failures == 0 else f"{failures} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
