#pragma once

#include "Runtime/Player/Modules/IVRModule.h"

// A VR device with fixed eyes (both 5 behind the origin, 90 degrees wide) that may refuse the sky
// in stereo.
class FixedEyesVRModule : public IVRModule
{
public:
    bool IsStereoEnabled() const override { return true; }
    void BeginStereoRendering() override { }
    void EndStereoRendering() override { }
    void SetStereoEye(int) override { }
    void FinishStereoEye(int) override { }
    void GetCullingMatrices(Matrix4x4f& view, Matrix4x4f& projection) const override
    {
        GetEyeMatrices(0, view, projection);
    }
    void GetEyeMatrices(int, Matrix4x4f& view, Matrix4x4f& projection) const override
    {
        view.SetTranslate(Vector3f(0, 0, -5));
        projection.SetPerspective(90.0f, 1.0f, 0.5f, 100.0f);
    }
    bool ShouldRenderSkyboxInStereo() const override { return sky; }
    bool sky = true;
};
