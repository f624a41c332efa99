#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Device/PixelRect.h"

// A world point to screen pixels of `viewport`, z = its distance in front of the camera; false
// with the zero vector when the clip w is within 1e-7 of zero.
bool ProjectWorldToScreen(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
    const RectInt& viewport, Vector3f& out);
// A screen point (z = distance in front of the camera) back to the world; false with the zero
// vector when the division or the distance is degenerate.
bool UnprojectScreenToWorld(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
    const RectInt& viewport, Vector3f& out);
