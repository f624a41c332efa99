#pragma once

#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"

// The benchmarks' camera: at the origin looking down +z, 60 degrees, aspect 1.5, 0.3 to 150.
inline void SetBenchmarkFrustumPlanes(SceneCullingParameters& parameters)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 150.0f);
    Matrix4x4f view;
    view.SetScale(Vector3f(1, 1, -1));
    Matrix4x4f worldToClip;
    MultiplyMatrices4x4(projection, view, worldToClip);
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(worldToClip, planes);
    SetCullingPlanes(parameters, planes, kPlaneFrustumCount);
}
