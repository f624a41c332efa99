/*
 * Converts between orientation codes and rotation transforms, in both directions. A code becomes a
 * rotation from upright, and two such rotations combine into the turn from one code to another. In
 * reverse, a transform is reduced to whole degrees, which pick a row in the table that gives the
 * new code. OrientView uses the first direction to turn a view and resize its bounds.
 */
#include "Classes/UI/OrientationSupport.h"

#include "Classes/HostState.h"
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Runtime/CoreServices/Logging/Console.h"

#include <cmath>
#include <numbers>

namespace
{
// Rows: 180, 90, -90; columns: current orientation 1-4.
constexpr int kOrientationAfterRotation[3][4] = {
    {2, 1, 4, 3},
    {3, 4, 2, 1},
    {4, 3, 1, 2},
};
} // namespace

AffineTransform TransformForOrientation(int orientation)
{
    switch (orientation)
    {
    case 2:
        return AffineTransformMakeRotation(std::numbers::pi);
    case 3:
        return AffineTransformMakeRotation(std::numbers::pi / 2.0);
    case 4:
        return AffineTransformMakeRotation(-std::numbers::pi / 2.0);
    default:
        return AffineTransform {};
    }
}

AffineTransform TransformBetweenOrientations(int from, int to)
{
    return AffineTransformConcat(AffineTransformInvert(TransformForOrientation(from)), TransformForOrientation(to));
}

int ClampOrientation(int orientation)
{
    // There is no lower limit: 0 and negative values pass through, so callers that need 1-4 must
    // test for them.
    return orientation > 4 ? 1 : orientation;
}

int ViewControllerOrientation(const ViewController& controller)
{
    const int orientation = controller.InterfaceOrientation();
    return orientation >= 5 ? 1 : orientation;
}

int TransformRotationDegrees(const AffineTransform& transform)
{
    // For a rotation, b holds the sine and a the cosine, so atan2 recovers the signed angle.
    // Rounding absorbs floating-point error, which lets callers compare with exactly 90.
    return int(std::lround(std::atan2(transform.b, transform.a) * 180.0 / std::numbers::pi));
}

int OrientationAfterTransform(int current, const AffineTransform& transform)
{
    const int degrees = TransformRotationDegrees(transform);
    if (degrees == 0)
        return current;
    int row = -1;
    // A half turn can read as either sign, depending on the rounding error left in b.
    if (degrees == 180 || degrees == -180)
        row = 0;
    else if (degrees == 90)
        row = 1;
    else if (degrees == -90)
        row = 2;
    if (row < 0)
    {
        ReportHostAssertion("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
        return current;
    }
    if (current < 1 || current > 4)
    {
        PrintToConsole("rotation unhandled: %d\n", degrees);
        return current;
    }
    // Example: current 3 turned by 90 degrees reads row 1, column 2 and gives 2.
    return kOrientationAfterRotation[row][current - 1];
}

void OrientView(const ViewController& controller, View& view, int orientation)
{
    const AffineTransform target = GetHostState().iOS8OrNewer
        ? TransformBetweenOrientations(ClampOrientation(ViewControllerOrientation(controller)), orientation)
        : TransformForOrientation(orientation);
    const AffineTransform combined = AffineTransformConcat(AffineTransformInvert(view.Transform()), target);
    const double width = view.Bounds().width;
    const double height = view.Bounds().height;
    view.SetTransform(combined);
    // A quarter turn has a and d near 0 and b and c near 1 or -1, so 320 x 480 becomes 480 x 320.
    // The absolute value drops the sign the rotation leaves on a side.
    view.SetBounds(Rect {0.0, 0.0, std::fabs(width * combined.a + height * combined.c),
        std::fabs(width * combined.b + height * combined.d)});
}
