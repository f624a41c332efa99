#!/usr/bin/env python3
"""Recomputes with numpy, in single precision, the dilation and 2x2 downsampling of a meta-pass
read-back that the engine rendered on Mesa, and compares them byte for byte with the engine's.

Dilation: a texel of alpha 0 takes, from the covered texels of its 3 x 3 neighbourhood (clipped at
the border; of its own chart when a chart map is given), the colour averaged with alpha / 255 as
weight and the mean weight as alpha, each x 255 and truncated; texels nobody covers stay as they
were. Two passes, then each output texel is the sum of a 2 x 2 block shifted right by 2.

  GIAlbedoImages.py GLOBAL_ILLUMINATION_TESTS"""

import os
import subprocess
import sys
import tempfile

import numpy as np

SIZE = 64


def dilate(image, charts):
    height, width, _ = image.shape
    f = np.float32
    sums = np.zeros((height, width, 3), f)
    weights = np.zeros((height, width), f)
    counts = np.zeros((height, width), np.int32)
    padded = np.zeros((height + 2, width + 2, 4), np.uint8)
    padded[1:-1, 1:-1] = image
    inside = np.zeros((height + 2, width + 2), bool)
    inside[1:-1, 1:-1] = True
    padded_charts = np.full((height + 2, width + 2), -1, np.int64)
    if charts is not None:
        padded_charts[1:-1, 1:-1] = charts
    # Neighbours in the engine's order: rows above to below, left to right.
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            n = padded[1 + dy:1 + dy + height, 1 + dx:1 + dx + width]
            ok = inside[1 + dy:1 + dy + height, 1 + dx:1 + dx + width] & (n[..., 3] != 0)
            if charts is not None:
                ok &= padded_charts[1 + dy:1 + dy + height, 1 + dx:1 + dx + width] == charts
            weight = (n[..., 3].astype(f) / f(255)).astype(f)
            for c in range(3):
                add = ((n[..., c].astype(f) / f(255)).astype(f) * weight).astype(f)
                sums[..., c] = np.where(ok, (sums[..., c] + add).astype(f), sums[..., c])
            weights = np.where(ok, (weights + weight).astype(f), weights)
            counts += ok
    out = image.copy()
    fill = (image[..., 3] == 0) & (counts > 0)
    with np.errstate(divide="ignore", invalid="ignore"):
        inverse = (f(1) / weights).astype(f)
        for c in range(3):
            value = ((sums[..., c] * inverse).astype(f) * f(255)).astype(f)
            out[..., c] = np.where(fill, np.trunc(np.nan_to_num(value)).astype(np.int32).astype(np.uint8), out[..., c])
        mean = (f(1) / counts.astype(f)).astype(f)
        alpha = ((weights * mean).astype(f) * f(255)).astype(f)
        out[..., 3] = np.where(fill, np.trunc(np.nan_to_num(alpha)).astype(np.int32).astype(np.uint8), out[..., 3])
    return out


def downsample(image):
    blocks = image.astype(np.uint32)
    total = blocks[0::2, 0::2] + blocks[0::2, 1::2] + blocks[1::2, 0::2] + blocks[1::2, 1::2]
    return (total >> 2).astype(np.uint8)


def reference(image, charts):
    for _ in range(2):
        image = dilate(image, charts)
    return downsample(image)


def main():
    with tempfile.TemporaryDirectory(prefix="radir-gi-albedo-") as folder:
        env = dict(os.environ, RADIR_GI_ALBEDO_IMAGES=folder)
        run = subprocess.run([sys.argv[1], "--gtest_filter=GIAlbedoOnMesaTest.ReadBackAndPostProcess*"], env=env,
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        if "SKIPPED" in run.stdout:
            print("skipped: EGL cannot make a GL ES context here")
            return 0

        def load(name, dtype, shape):
            return np.fromfile(os.path.join(folder, name), dtype).reshape(shape)

        image = load("image.rgba", np.uint8, (SIZE, SIZE, 4))
        charts = load("charts.i32", np.int32, (SIZE, SIZE))
        covered = int((image[..., 3] != 0).sum())
        if covered < 200 or covered > SIZE * SIZE - 200:
            print("the read-back has %d covered texels; expected a triangle" % covered)
            return 1
        failed = False
        for name, chart_map in (("charts.rgba", charts), ("plain.rgba", None)):
            engine = load(name, np.uint8, (SIZE // 2, SIZE // 2, 4))
            expected = reference(image, chart_map)
            if not np.array_equal(engine, expected):
                where = np.argwhere(engine != expected)
                print("%s: %d bytes differ, first at %s: engine %s, numpy %s" % (
                    name, len(where), tuple(where[0]), engine[tuple(where[0][:2])], expected[tuple(where[0][:2])]))
                failed = True
        if failed:
            return 1
    print("dilation and downsampling match numpy (%d covered texels)" % covered)
    return 0


if __name__ == "__main__":
    sys.exit(main())
