#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

// What cameras ask of a VR device when they render per eye. No module of this engine installs
// one: the slot answers null for the whole run unless a test puts a stand-in in it.
class IVRModule
{
public:
    virtual ~IVRModule() = default;
    virtual bool IsStereoEnabled() const = 0;
    virtual void BeginStereoRendering() = 0;
    virtual void EndStereoRendering() = 0;
    // The eye the next draws are for (0 left, 1 right), and its end.
    virtual void SetStereoEye(int eye) = 0;
    virtual void FinishStereoEye(int eye) = 0;
    // One view and projection that covers both eyes, for a single cull.
    virtual void GetCullingMatrices(Matrix4x4f& view, Matrix4x4f& projection) const = 0;
    virtual void GetEyeMatrices(int eye, Matrix4x4f& view, Matrix4x4f& projection) const = 0;
    // False when the device draws no sky while rendering in stereo.
    virtual bool ShouldRenderSkyboxInStereo() const = 0;
};
