/*
 * Sets viewports and orthographic projections on the device and derives the world clip planes that
 * shaders read. Both Apply functions shift their projection by half a pixel where the device caps
 * ask for it, and the vertical sign depends on whether the back buffer is bound, so the target
 * must be bound before they run. UpdateCameraClipPlanes reads back the projection and view the
 * device holds, so it belongs after both are set.
 */
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cmath>

namespace
{
bool IsBackBufferBound(GfxDevice& device)
{
    const RenderSurfaceBase* surface = device.GetActiveRenderColorSurface(0);
    return surface != nullptr && surface->isBackBuffer;
}

int ClipPlaneVectorIndex()
{
    // Looked up once per process, a failed lookup included; a negative index then makes
    // UpdateCameraClipPlanes do nothing.
    static const int index = [] {
        int found = -1;
        FindBuiltinVector("radir_CameraWorldClipPlanes0", found);
        return found;
    }();
    return index;
}
} // namespace

RectInt AdjustPixelRectForDevice(const GfxDevice&, const RectInt& rect)
{
    return rect;
}

void SetViewportFromRect(const Rectf& rect)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetViewport(AdjustPixelRectForDevice(device, RectfToRectInt(rect)));
}

void ApplyFullScreenOrtho(bool suppressHalfTexelOffset, GfxDevice& device, float zNear, float zFar)
{
    float dx = 0.0f, dy = 0.0f;
    if (GetGraphicsCaps().usesHalfTexelOffset && !suppressHalfTexelOffset)
    {
        const RectInt viewport = device.GetViewport();
        // Half a pixel in 0..1 units: a viewport 200 wide gives 0.0025. An empty viewport gives 0
        // instead of a division by zero.
        dx = viewport.width != 0 ? 0.5f / float(viewport.width) : 0.0f;
        dy = viewport.height != 0 ? 0.5f / float(viewport.height) : 0.0f;
        if (IsBackBufferBound(device))
            dy = -dy;
    }
    Matrix4x4f projection;
    projection.SetOrtho(dx, dx + 1.0f, dy, dy + 1.0f, zNear, zFar);
    device.SetProjectionMatrix(projection);
    Matrix4x4f view;
    view.SetIdentity();
    device.SetViewMatrix(view);
}

void ApplyPixelOrtho(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool flip)
{
    Matrix4x4f projection;
    projection.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    if (GetGraphicsCaps().usesHalfTexelOffset)
    {
        float s = IsBackBufferBound(device) ? -0.5f : 0.5f;
        if (flip)
            s = -s;
        // The x scale is 2 / width, so half of it is half a pixel in clip space: for width 200 the
        // scale is 0.01 and the shift 0.005. This holds while the rectangle is in pixels of the
        // target.
        projection.Get(0, 3) -= 0.5f * projection.Get(0, 0);
        projection.Get(1, 3) -= s * projection.Get(1, 1);
    }
    device.SetProjectionMatrix(projection);
    if (setIdentityView)
    {
        Matrix4x4f view;
        view.SetIdentity();
        device.SetViewMatrix(view);
    }
}

Matrix4x4f BuildGUIOrtho(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return matrix;
}

void ExtractFrustumPlanes(const Matrix4x4f& m, Plane (&planes)[kPlaneFrustumCount])
{
    auto row = [&m](int r, int c) { return m.Get(r, c); };
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        const int axis = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        float v[4];
        // Row 3 plus or minus an axis row gives w + x >= 0 for left, w - x >= 0 for right and so
        // on, so points inside the frustum have a positive distance.
        for (int c = 0; c < 4; ++c)
            v[c] = row(3, c) + sign * row(axis, c);
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A plane without a normal becomes all zeros rather than infinities.
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        planes[i] = Plane(v[0] * scale, v[1] * scale, v[2] * scale, v[3] * scale);
    }
}

void UpdateCameraClipPlanes(GfxDevice& device)
{
    const int first = ClipPlaneVectorIndex();
    if (first < 0)
        return;
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(device.GetProjectionMatrix(), device.GetViewMatrix(), viewProjection);
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(viewProjection, planes);
    BuiltinShaderParams& params = device.GetBuiltinParams();
    // Only the first vector is looked up by name; the six must lie next to each other in
    // FrustumPlaneIndex order.
    for (int i = 0; i < kPlaneFrustumCount; ++i)
        params.vectors[first + i]
            = Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].d);
}
