#!/usr/bin/env python3
"""Writes masks and their city-block distances to the nearest set pixel, computed by SciPy's
taxicab distance_transform_cdt (Debian python3-scipy), as a C++ header. Run from this folder with
the system Python:
  /usr/bin/python3 make_distance_cases.py > ../DistanceTransformCases.h"""
import numpy
from scipy import ndimage

# (width, height, share of set pixels, seed)
CASES = [(1, 1, 1.0, 1), (9, 4, 0.05, 2), (16, 11, 0.1, 3), (13, 17, 0.4, 4), (32, 5, 0.02, 5)]


def emit(name, values):
    body = ', '.join(str(int(v)) for v in values)
    return f'const int32_t {name}[] = {{{body}}};'


print('#pragma once')
print('// Made by Fixtures/make_distance_cases.py with SciPy; do not edit.')
print('#include <cstdint>')
print('namespace DistanceTransformCases')
print('{')
print('struct Case')
print('{')
print('    int width, height;')
print('    const int32_t* set;')
print('    const int32_t* distances;')
print('};')
for i, (width, height, share, seed) in enumerate(CASES):
    rng = numpy.random.default_rng(seed)
    mask = (rng.random((height, width)) < share).astype(numpy.int32)
    if mask.sum() == 0:
        mask[height // 2, width // 3] = 1
    # Distances of the clear pixels to the nearest set one: SciPy measures non-zero elements to
    # the nearest zero, so the mask goes in inverted.
    distances = ndimage.distance_transform_cdt(1 - mask, metric='taxicab')
    print(emit(f'kSet{i}', mask.flatten()))
    print(emit(f'kDistances{i}', distances.flatten()))
print('const Case kCases[] = {')
for i, (width, height, _, _) in enumerate(CASES):
    print(f'    {{{width}, {height}, kSet{i}, kDistances{i}}},')
print('};')
print('} // namespace DistanceTransformCases')
