#include "Runtime/Particles/Modules/SolveCubic.h"

#include <cmath>

namespace
{
void AddQuadraticRoots(CubicRoots& out, float a, float b, float c)
{
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return;
    const float root = std::sqrt(discriminant);
    out.roots[out.count++] = (root - b) / (2.0f * a);
    out.roots[out.count++] = (-root - b) / (2.0f * a);
}
} // namespace

CubicRoots SolveCubic(float a, float b, float c, float d)
{
    CubicRoots out;
    if (std::fabs(a) < 1e-4f)
    {
        if (std::fabs(b) < 1e-5f)
        {
            if (std::fabs(c) > 1e-5f)
                out.roots[out.count++] = -d / c;
            return out;
        }
        AddQuadraticRoots(out, b, c, d);
        return out;
    }
    const double da = a, db = b, dc = c, dd = d;
    const double f = db / (3.0 * da);
    const double g = dc / (3.0 * da) - f * f;
    const double h = g * g * g;
    const double q = (dd / da) / 2.0 + f * f * f - (dc / da) * f / 2.0;
    const double discriminant = h + q * q;
    double x1;
    if (discriminant >= 0.0)
    {
        double s = std::sqrt(discriminant) - q;
        // With g = 0 (x^3 + d after the shift) this cube root can be 0, and then l - g / l is
        // not a root; the other cube root of the pair is.
        if (s == 0.0)
            s = -std::sqrt(discriminant) - q;
        const double l = std::copysign(std::pow(std::fabs(s), 1.0 / 3.0), s);
        x1 = l == 0.0 ? -f : l - f - g / l;
    }
    else
    {
        const double k = std::sqrt(-h);
        const double theta = std::acos(-q / k);
        const double m = std::pow(k, 1.0 / 3.0);
        x1 = (m - g / m) * std::cos(theta / 3.0) - f;
    }
    const float root = float(x1);
    out.roots[out.count++] = root;
    // What is left after dividing out (x - root): a x^2 + r x + s.
    const float r = root * a + b;
    const float s = root * b + c + root * root * a;
    AddQuadraticRoots(out, a, r, s);
    return out;
}
