#include "Platform/AppKit/UI/AffineTransform.h"

#include <cmath>

AffineTransform AffineTransformMakeRotation(double radians)
{
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return AffineTransform {cosine, sine, -sine, cosine, 0.0, 0.0};
}

AffineTransform AffineTransformConcat(const AffineTransform& first, const AffineTransform& second)
{
    AffineTransform result;
    result.a = first.a * second.a + first.b * second.c;
    result.b = first.a * second.b + first.b * second.d;
    result.c = first.c * second.a + first.d * second.c;
    result.d = first.c * second.b + first.d * second.d;
    result.tx = first.tx * second.a + first.ty * second.c + second.tx;
    result.ty = first.tx * second.b + first.ty * second.d + second.ty;
    return result;
}

AffineTransform AffineTransformInvert(const AffineTransform& transform)
{
    const double determinant = transform.a * transform.d - transform.b * transform.c;
    if (determinant == 0.0)
        return transform;
    AffineTransform result;
    result.a = transform.d / determinant;
    result.b = -transform.b / determinant;
    result.c = -transform.c / determinant;
    result.d = transform.a / determinant;
    result.tx = (transform.c * transform.ty - transform.d * transform.tx) / determinant;
    result.ty = (transform.b * transform.tx - transform.a * transform.ty) / determinant;
    return result;
}

AffineTransform AffineTransformMakeScale(double sx, double sy)
{
    return AffineTransform {sx, 0.0, 0.0, sy, 0.0, 0.0};
}
