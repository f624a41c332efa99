#pragma once

#include "Platform/AppKit/UI/AffineTransform.h"

class View;
class ViewController;

// Orientation codes are the host's (1 portrait, 2 upside down, 3 landscape left = the platform's
// landscape-right, 4 landscape right); platform masks use bit `orientation`.

// 1 identity, 2 a half turn, 3 a quarter turn, 4 a quarter turn back; anything else identity.
AffineTransform TransformForOrientation(int orientation);
// The inverse of `from`'s transform, then `to`'s.
AffineTransform TransformBetweenOrientations(int from, int to);
// Values above 4 become 1.
int ClampOrientation(int orientation);
// The controller's interface orientation, 1 when it is 5 or more.
int ViewControllerOrientation(const ViewController& controller);

// The orientation after turning by the transform's rotation. 0 degrees keeps `current`; ±90 and
// ±180 follow the rotation table; a current orientation outside 1-4 prints
// "rotation unhandled: %d\n" and is kept. Any other angle logs the assertion text and keeps
// `current` (a transform from outside must not stop the program).
int OrientationAfterTransform(int current, const AffineTransform& transform);
// The rotation of the transform in whole degrees.
int TransformRotationDegrees(const AffineTransform& transform);

// Turns the view into the orientation relative to the controller's (or, before system 8, from
// upright) and fits its bounds to the turn.
void OrientView(const ViewController& controller, View& view, int orientation);
