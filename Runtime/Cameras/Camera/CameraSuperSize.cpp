/*
 * Prepares the on-screen cameras and the textures for a capture drawn as a grid of shifted tiles,
 * then undoes the changes. BeginCameraSuperSize saves the old values in gSuperSize,
 * JitterCamerasForTile shifts the saved cameras for one tile, and EndCameraSuperSize writes the
 * old values back and empties the state. Begin has to come first, since the other two work from
 * what it saved.
 */
#include "Runtime/Cameras/Camera/CameraSuperSize.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Texturing/GLTextureSettings.h"
#include "Runtime/Texturing/Texture.h"

#include <cmath>
#include <vector>

namespace
{
struct SavedSuperSizeCamera
{
    // An ID rather than a pointer, so a camera destroyed during the capture resolves to null and
    // is skipped.
    int32_t instanceID;
    Rectf viewport;
};

struct SavedTextureBias
{
    int32_t instanceID;
    float bias;
};

// What a capture changed, held from its beginning to its end.
struct SuperSizeState
{
    std::vector<SavedSuperSizeCamera> cameras;
    std::vector<SavedTextureBias> textures;
    int32_t minAniso = 1;
    int32_t maxAniso = 16;
};
SuperSizeState gSuperSize;

Camera* SavedCamera(const SavedSuperSizeCamera& saved)
{
    return Object::DynamicCast<Camera>(Object::IDToPointer(saved.instanceID));
}

void ApplyEveryTextureSettings()
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(Texture::kClassID, textures, false);
    for (Object* object : textures)
        static_cast<Texture*>(object)->ApplySettings();
}
} // namespace

void BeginCameraSuperSize(int factor)
{
    gSuperSize = SuperSizeState();
    if (const RenderManager* manager = GetRenderManagerPtr())
    {
        for (int32_t id : manager->GetOnscreenCameras())
        {
            if (const Camera* camera = Object::DynamicCast<Camera>(Object::IDToPointer(id)))
                gSuperSize.cameras.push_back({id, camera->GetNormalizedViewportRect()});
        }
    }
    Texture::GetGlobalAnisoLimits(gSuperSize.minAniso, gSuperSize.maxAniso);
    Texture::SetGlobalAnisoLimits(16, 16);
    // Each tile samples at 1/factor of a pixel: textures are sharpened by as many mip levels.
    const float sharpen = 1.0f + std::log2(float(factor));
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(Texture::kClassID, textures, false);
    for (Object* object : textures)
    {
        auto* texture = static_cast<Texture*>(object);
        GLTextureSettings& settings = texture->GetSettings();
        gSuperSize.textures.push_back({texture->GetInstanceID(), settings.m_MipBias});
        // A factor of 2 lowers the bias by 2, a factor of 4 by 3. Textures that fail this test are
        // saved all the same, so the restore needs no test of its own.
        if (texture->GetMipmapCount() > 1 && texture->GetDimension() == 2)
            settings.m_MipBias -= sharpen;
    }
    ApplyEveryTextureSettings();
}

void JitterCamerasForTile(int column, int row, int factor)
{
    const float n = float(factor);
    for (const SavedSuperSizeCamera& saved : gSuperSize.cameras)
    {
        Camera* camera = SavedCamera(saved);
        if (camera == nullptr)
            continue;
        // Each tile starts from the camera's own projection; otherwise the offsets of successive
        // tiles would add up.
        camera->ResetProjectionMatrix();
        const Rectf pixels = camera->GetPixelRect();
        Matrix4x4f projection = camera->GetProjectionMatrix();
        // A pixel spans 2 / width in clip space, so the shift is column / n - 0.5 pixels: for a
        // factor of 4, columns 0 to 3 give -0.5, -0.25, 0 and 0.25.
        const float dx = (float(column) / n - 0.5f) / (0.5f * pixels.width);
        const float dy = (float(row) / n - 0.5f) / (0.5f * pixels.height);
        float* m = projection.GetPtr();
        if (camera->GetOrthographic())
        {
            m[12] -= dx;
            m[13] -= dy;
        }
        else
        {
            // The divide by w = -z turns a z-column term into a constant screen shift of opposite
            // sign, so adding here moves the image the same way as subtracting does above.
            m[8] += dx;
            m[9] += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
}

void EndCameraSuperSize()
{
    Texture::SetGlobalAnisoLimits(gSuperSize.minAniso, gSuperSize.maxAniso);
    for (const SavedTextureBias& saved : gSuperSize.textures)
    {
        if (auto* texture = Object::DynamicCast<Texture>(Object::IDToPointer(saved.instanceID)))
            texture->GetSettings().m_MipBias = saved.bias;
    }
    ApplyEveryTextureSettings();
    for (const SavedSuperSizeCamera& saved : gSuperSize.cameras)
    {
        if (Camera* camera = SavedCamera(saved))
        {
            camera->SetNormalizedViewportRect(saved.viewport);
            camera->ResetProjectionMatrix();
        }
    }
    gSuperSize = SuperSizeState();
}

void InstallCameraSuperSizeServices()
{
    // Starts from the installed table and replaces three entries, so the other services stay as
    // they are.
    ScreenshotServices services = GetScreenshotServices();
    services.beginSuperSize = &BeginCameraSuperSize;
    services.jitterCameras = &JitterCamerasForTile;
    services.endSuperSize = &EndCameraSuperSize;
    SetScreenshotServices(services);
}
