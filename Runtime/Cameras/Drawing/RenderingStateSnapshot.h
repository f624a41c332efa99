#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/ShaderSystem/TexEnvData.h"

#include <cstdint>

// What a render outside the render manager's camera pass changes and puts back afterwards: the
// viewport, the active render texture, sRGB writes, the current camera, the device matrices and
// the camera depth textures published to shaders. Taken at construction, put back by Restore.
// Objects are held by instance id, so one destroyed meanwhile is simply not restored.
//
// Threads: main thread.
class RenderingStateSnapshot
{
public:
    RenderingStateSnapshot();
    void Restore() const;

private:
    struct SavedTexture
    {
        int32_t propertyID = -1;
        bool present = false;
        TexEnvData data;
    };

    RectInt m_Viewport;
    int32_t m_ActiveRenderTexture = 0;
    bool m_SRGBWrite = false;
    int32_t m_CurrentCamera = 0;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    SavedTexture m_DepthTexture;
    SavedTexture m_DepthNormalsTexture;
};

// The camera render state around a render of its own (the GI environment capture).
inline RenderingStateSnapshot SaveCameraRenderState()
{
    return RenderingStateSnapshot();
}
inline void RestoreCameraRenderState(const RenderingStateSnapshot& state)
{
    state.Restore();
}
