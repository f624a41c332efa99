#!/usr/bin/python3
"""Writes rays against spheres, boxes and capsules (capsules along their local x axis) with the
first hit as numpy's closed forms give it: an outside check of the kit stand-in's ray casts. Each
ray is moved into the shape's frame, met with the quadric or the slabs there, and the hit's
normal is turned back. Run from this folder:
  /usr/bin/python3 make_ray_cases.py > ../RayCases.h"""
import numpy as np

rng = np.random.default_rng(129)


def matrix(q):
    x, y, z, w = q
    return np.array([
        [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
        [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
        [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])


def enter_sphere(o, d, r):
    b = o @ d
    c = o @ o - r * r
    disc = b * b - (d @ d) * c
    if disc < 0:
        return None
    t = (-b - np.sqrt(disc)) / (d @ d)
    return t if t >= 0 else None


def sphere(o, d, r):
    t = enter_sphere(o, d, r)
    return None if t is None else (t, (o + t * d) / r)


def box(o, d, h):
    with np.errstate(divide="ignore"):
        t0 = (-h - o) / d
        t1 = (h - o) / d
    near = np.minimum(t0, t1)
    far = np.maximum(t0, t1)
    axis = int(np.argmax(near))
    enter, leave = near[axis], far.min()
    if enter > leave or enter <= 0:
        return None
    n = np.zeros(3)
    n[axis] = -np.sign(d[axis])
    return enter, n


def capsule(o, d, r, hh):
    best = None
    oc, dc = o * [0, 1, 1], d * [0, 1, 1]
    if dc @ dc > 0:
        t = enter_sphere(oc, dc, r)
        if t is not None and abs((o + t * d)[0]) <= hh:
            p = o + t * d
            best = (t, p * [0, 1, 1] / r)
    for cap in (-hh, hh):
        c = np.array([cap, 0, 0])
        t = enter_sphere(o - c, d, r)
        if t is not None and (best is None or t < best[0]):
            best = (t, (o + t * d - c) / r)
    return best


def unit(v):
    return v / np.linalg.norm(v)


print("#pragma once")
print("")
print("// Written by Fixtures/make_ray_cases.py; do not edit.")
print("struct RayCase")
print("{")
print("    int type; // 0 sphere, 2 capsule, 3 box")
print("    float radius, halfHeight, half[3], position[3], rotation[4], origin[3], direction[3];")
print("    float distance, normal[3];")
print("};")
print("")
print("inline const RayCase kRayCases[] = {")
f = lambda v: "{" + ", ".join("%.7ff" % x for x in v) + "}"
written = 0
while written < 24:
    kind = [0, 2, 3][written % 3]
    q = unit(rng.normal(size=4))
    position = rng.uniform(-3, 3, 3)
    radius, hh = rng.uniform(0.3, 1.5), rng.uniform(0.2, 1.5)
    half = rng.uniform(0.3, 2.0, 3)
    target = position + rng.uniform(-0.8, 0.8, 3) * 0.6
    origin = target + unit(rng.normal(size=3)) * rng.uniform(6, 12)
    direction = unit(target - origin)
    m = matrix(q)
    o, d = m.T @ (origin - position), m.T @ direction
    hit = sphere(o, d, radius) if kind == 0 else capsule(o, d, radius, hh) if kind == 2 else box(o, d, half)
    if hit is None:
        continue
    t, n = hit
    print("    {%d, %.7ff, %.7ff, %s, %s, %s, %s, %s, %.7ff, %s}," % (
        kind, radius, hh, f(half), f(position), f(q), f(origin), f(direction), t, f(m @ n)))
    written += 1
print("};")
