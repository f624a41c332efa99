#pragma once

// A 2D affine transform as the platform's views hold it: the point (x, y) maps to
// (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;
};

AffineTransform AffineTransformMakeRotation(double radians);
AffineTransform AffineTransformMakeScale(double sx, double sy);
// `first` applied, then `second`.
AffineTransform AffineTransformConcat(const AffineTransform& first, const AffineTransform& second);
// A singular transform is answered unchanged, as the platform does.
AffineTransform AffineTransformInvert(const AffineTransform& transform);
