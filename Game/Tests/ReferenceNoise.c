/*
 * Computes two-dimensional gradient noise from file-static tables, which ReferenceNoiseLoad must
 * fill first; until then they are zero and so is the result. Each table has 514 entries, so the
 * sum of a permutation value and a cell, both at most 255, stays inside.
 */
#include "Game/Tests/ReferenceNoise.h"

#include <string.h>

#define B 0x100
#define BM 0xff
#define N 0x1000

static int p[B + B + 2];
static float g2[B + B + 2][2];

#define s_curve(t) (t * t * (3. - 2. * t))
#define lerp(t, a, b) (a + t * (b - a))
/* Adding 0x1000 keeps t positive for coordinates above -4096, so the cast to int rounds down:
   -0.25 gives 4095.75, cell 255, next cell 0, and fractions 0.75 and -0.25. The macro uses the
   caller's t and vec. */
#define setup(i, b0, b1, r0, r1)                                                                                       \
    t = vec[i] + N;                                                                                                    \
    b0 = ((int)t) & BM;                                                                                                \
    b1 = (b0 + 1) & BM;                                                                                                \
    r0 = t - (int)t;                                                                                                   \
    r1 = r0 - 1.;

void ReferenceNoiseLoad(const int* permutation, const float* gradients2)
{
    memcpy(p, permutation, sizeof p);
    memcpy(g2, gradients2, sizeof g2);
}

static float noise2(float vec[2])
{
    int bx0, bx1, by0, by1, b00, b10, b01, b11;
    float rx0, rx1, ry0, ry1, *q, sx, sy, a, b, t, u, v;
    register int i, j;

    setup(0, bx0, bx1, rx0, rx1);
    setup(1, by0, by1, ry0, ry1);

    i = p[bx0];
    j = p[bx1];

    b00 = p[i + by0];
    b10 = p[j + by0];
    b01 = p[i + by1];
    b11 = p[j + by1];

    sx = s_curve(rx0);
    sy = s_curve(ry0);

#define at2(rx, ry) (rx * q[0] + ry * q[1])

    q = g2[b00];
    u = at2(rx0, ry0);
    q = g2[b10];
    v = at2(rx1, ry0);
    a = lerp(sx, u, v);

    q = g2[b01];
    u = at2(rx0, ry1);
    q = g2[b11];
    v = at2(rx1, ry1);
    b = lerp(sx, u, v);

    return lerp(sy, a, b);
}

float ReferenceNoise2(float x, float y)
{
    float vec[2] = {x, y};
    return noise2(vec);
}
