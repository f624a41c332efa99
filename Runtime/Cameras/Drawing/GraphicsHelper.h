#pragma once

#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Device/PixelRect.h"

class GfxDevice;

// Frustum planes in the order left, right, bottom, top, near, far.
enum FrustumPlaneIndex
{
    kPlaneFrustumLeft,
    kPlaneFrustumRight,
    kPlaneFrustumBottom,
    kPlaneFrustumTop,
    kPlaneFrustumNear,
    kPlaneFrustumFar,
    kPlaneFrustumCount,
};

// Called right before a viewport, scissor or grab rectangle reaches the device; devices here
// take rectangles as they are.
RectInt AdjustPixelRectForDevice(const GfxDevice& device, const RectInt& rect);
void SetViewportFromRect(const Rectf& rect);
// The 0..1 orthographic projection over the viewport, with the half-texel shift where the
// device samples at texel corners; the view becomes the identity.
void ApplyFullScreenOrtho(bool suppressHalfTexelOffset, GfxDevice& device, float zNear, float zFar);
// The orthographic projection of a pixel rectangle (near -1, far 100).
void ApplyPixelOrtho(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool flip);
Matrix4x4f BuildGUIOrtho(const Rectf& rect);
void ExtractFrustumPlanes(const Matrix4x4f& matrix, Plane (&planes)[kPlaneFrustumCount]);
// The world clip planes of the device's projection x view, as the shaders' built-in vectors.
void UpdateCameraClipPlanes(GfxDevice& device);
