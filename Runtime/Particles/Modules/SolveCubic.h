#pragma once

// The real roots of a x^3 + b x^2 + c x + d. The first root comes from the closed form in double
// precision; the others from the quadratic left after dividing it out in float32. Below |a| 1e-4
// the quadratic (or linear) equation is solved instead; degenerate ones have no roots.
struct CubicRoots
{
    float roots[3];
    int count = 0;
};

CubicRoots SolveCubic(float a, float b, float c, float d);
