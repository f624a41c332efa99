/*
 * Fills a six-face float buffer with the scene's ambient light, choosing the source by ambient
 * mode. The flat colour is written directly as linear floats. The trilight and skybox paths first
 * make an alpha-first image per face and pass it to ConvertEnvironmentFace, which scales it, makes
 * it linear and places it in the buffer. The skybox path also borrows a temporary render target
 * and changes device state, which it puts back before returning.
 */
#include "Runtime/GlobalIllumination/GIEnvironmentCapture.h"

#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Drawing/RenderingStateSnapshot.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Probes/ReflectionProbeCapture.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceFrameScope.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int kFaceCount = 6;
constexpr int kFloatRenderTextureFormat = 2;
constexpr int kDepthBuffer = 2;

// The pass of a six-pass sky that draws each face.
constexpr int kFaceSkyboxPass[kFaceCount] = {2, 3, 4, 5, 0, 1};

void FillFace(float* buffer, int res, int face, const ColorRGBAf& color)
{
    // Faces lie one after another with four floats per texel, so face 2 at resolution 16 starts at
    // float 2 * 256 * 4 = 2048.
    float* texel = buffer + size_t(face) * size_t(res) * size_t(res) * 4;
    for (int i = 0; i < res * res; ++i, texel += 4)
    {
        texel[0] = color.r;
        texel[1] = color.g;
        texel[2] = color.b;
        texel[3] = color.a;
    }
}

void CaptureTrilight(const RenderSettings& settings, int res, float* buffer)
{
    const ColorRGBAf sky = GetAmbientSkyColorScaled(settings);
    const ColorRGBAf equator = GetAmbientEquatorColorScaled(settings);
    const ColorRGBAf ground = GetAmbientGroundColorScaled(settings);
    const ColorRGBAf faces[kFaceCount] = {equator, equator, sky, ground, equator, equator};
    // One image serves all six faces; it is refilled and converted before the next face needs it.
    std::vector<uint8_t> pixels(size_t(res) * size_t(res) * 4);
    const ImageReference image(res, res, res * 4, kTexFormatARGB32, pixels.data());
    for (int face = 0; face < kFaceCount; ++face)
    {
        uint8_t bytes[4];
        // Alpha comes first to match the ARGB32 layout that ConvertEnvironmentFace reads.
        const float channels[4] = {faces[face].a, faces[face].r, faces[face].g, faces[face].b};
        // Clamping keeps the value within a byte, and adding a half rounds to the nearest step:
        // 0.5 becomes 127.5 + 0.5 = 128.
        for (int i = 0; i < 4; ++i)
            bytes[i] = uint8_t(int(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f));
        for (size_t texel = 0; texel < pixels.size(); texel += 4)
            std::memcpy(&pixels[texel], bytes, 4);
        ConvertEnvironmentFace({buffer, 1.0f}, image, face);
    }
}

// Names the device has no built-in vector for are skipped without an error.
void SetBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    int index = -1;
    if (FindBuiltinVector(name, index))
        device.GetBuiltinParams().vectors[index] = value;
}

// Turns the negative z axis by the sun's rotation. Without a sun or its transform the axis is used
// unturned, which equals a sun with no rotation.
Vector4f CaptureSunDirection(const RenderSettings& settings)
{
    const Light* sun = settings.GetSun();
    const Radir::GameObject* gameObject = sun != nullptr ? sun->GetGameObjectPtr() : nullptr;
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return Vector4f(0.0f, 0.0f, -1.0f, 0.0f);
    return Vector4f(RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, -1.0f)), 0.0f);
}

// Turns the image upside down in place, swapping rows from the outside in. With 5 rows it swaps 0
// with 4 and 1 with 3, and the middle row stays.
void FlipRows(ImageReference& image)
{
    const int rowBytes = image.GetRowBytes();
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    uint8_t* data = static_cast<uint8_t*>(image.GetImageData());
    for (int top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom)
    {
        std::memcpy(row.data(), data + size_t(top) * rowBytes, size_t(rowBytes));
        std::memcpy(data + size_t(top) * rowBytes, data + size_t(bottom) * rowBytes, size_t(rowBytes));
        std::memcpy(data + size_t(bottom) * rowBytes, row.data(), size_t(rowBytes));
    }
}

// Renders the six faces through the one active target, reading each back before the next clear
// wipes it. The image must match the target's size and format.
void DrawFaces(const RenderSettings& settings, Radir::Material& material, ImageReference& image, float* buffer)
{
    GfxDevice& device = *GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    const bool sixPasses = material.GetPassCount() == 6;
    const bool topFirst = GetGraphicsCaps().skipRenderTextureFlip;
    const int res = image.GetWidth();
    for (int face = 0; face < kFaceCount; ++face)
    {
        device.SetViewMatrix(GetCubeFaceWorldToCamera(face, Vector3f::zero));
        device.SetWorldMatrix(Matrix4x4f::identity);
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0,
            GetDefaultPassContext());
        // A six-pass material has a pass per side, so one pass fills the face; other skies are
        // drawn whole and the view picks the part seen.
        if (sixPasses)
            hooks.drawSkyboxFacePass(material, kFaceSkyboxPass[face]);
        else
            hooks.drawSkybox(material);
        device.ReadbackImage(image, 0, 0, res, res, 0, 0);
        // Rows are flipped unless the device caps say no flip is needed, so the buffer gets the
        // same row order either way.
        if (!topFirst)
            FlipRows(image);
        ConvertEnvironmentFace({buffer, settings.GetAmbientIntensity()}, image, face);
    }
}

// Sets up target and device state for DrawFaces. The checks for support, pool, device, frame and
// target come before the first write, so a false return leaves the buffer as it was.
bool CaptureSkybox(const RenderSettings& settings, Radir::Material& material, int res, float* buffer)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (!caps.supportsRenderTextures || hooks.drawSkyboxFacePass == nullptr || hooks.drawSkybox == nullptr
        || pool == nullptr || !HasGfxDevice())
        return false;
    GfxDevice& device = *GetGfxDevice();
    const GfxDeviceFrameScope frame(device);
    if (!frame.IsValid())
        return false;
    bool floats = caps.supportsRenderTextureFormat[kFloatRenderTextureFormat];
    RenderTexture* target
        = floats ? pool->GetTempBuffer(res, res, kDepthBuffer, kFloatRenderTextureFormat, 0) : nullptr;
    // Covers both a device without float targets and a pool that could not supply one. The flag
    // must be cleared too, since the texel size and format of the readback image follow it.
    if (target == nullptr)
    {
        floats = false;
        target = pool->GetTempBuffer(res, res, kDepthBuffer, device.GetDefaultRenderTextureFormat(), 0);
    }
    if (target == nullptr)
        return false;
    std::vector<uint8_t> pixels(size_t(res) * size_t(res) * (floats ? 16 : 4));
    ImageReference image(
        res, res, res * (floats ? 16 : 4), floats ? kTexFormatARGBFloat : kTexFormatARGB32, pixels.data());
    // Saved before the target becomes active and the matrices change, so the restore below brings
    // back the caller's state.
    const RenderingStateSnapshot state = SaveCameraRenderState();
    RenderTexture::SetActive(target);
    device.SetInvertCulling(true);
    Matrix4x4f projection;
    // A 90 degree view with aspect 1 covers exactly one cube face, so six of them meet without
    // gaps or overlap.
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device.SetProjectionMatrix(projection);
    SetBuiltinVector(device, "_WorldSpaceLightPos0", CaptureSunDirection(settings));
    // A sky shader that reads the light colour gets black, while the sun's direction still reaches
    // it.
    SetBuiltinVector(device, "_LightColor0", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    DrawFaces(settings, material, image, buffer);
    // Culling is turned back by hand before the restore, and the target goes back to the pool
    // last, once drawing is over.
    device.SetInvertCulling(false);
    RestoreCameraRenderState(state);
    pool->ReleaseTempBuffer(target);
    return true;
}
} // namespace

bool CaptureEnvironmentLighting(const RenderSettings& settings, int res, float* buffer)
{
    if (buffer == nullptr || res <= 0)
        return false;
    const int mode = settings.GetAmbientMode();
    if (mode == 0)
    {
        // A failed sky capture is returned as it is, without falling back to the flat colour. A
        // missing material does fall through to the fill at the end.
        if (Radir::Material* skybox = settings.GetSkyboxMaterial())
            return CaptureSkybox(settings, *skybox, res, buffer);
    }
    if (mode == 1)
    {
        CaptureTrilight(settings, res, buffer);
        return true;
    }
    // This colour skips the 8-bit image and ConvertEnvironmentFace, so it is neither clamped nor
    // converted again.
    const ColorRGBAf sky = GetAmbientSkyColorLinear(settings);
    for (int face = 0; face < kFaceCount; ++face)
        FillFace(buffer, res, face, sky);
    return true;
}

bool CaptureEnvironmentLighting(int res, float* buffer)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr && CaptureEnvironmentLighting(*settings, res, buffer);
}

void ConvertEnvironmentFace(const EnvironmentFaceTarget& target, const ImageReference& image, int face)
{
    const TextureFormat format = image.GetFormat();
    // The format decides whether a texel is read as 4 or 16 bytes, so an unknown one must stop
    // here; the face then keeps its old contents.
    if (format != kTexFormatARGB32 && format != kTexFormatARGBFloat)
        return;
    const int res = image.GetWidth();
    const bool linear = IsLinearShaderColorSpace();
    const float k = target.intensity;
    float* out = target.buffer + size_t(face) * size_t(res) * size_t(res) * 4;
    const uint8_t* rows = static_cast<const uint8_t*>(image.GetImageData());
    for (int y = 0; y < res; ++y)
        for (int x = 0; x < res; ++x, out += 4)
        {
            if (format == kTexFormatARGB32)
            {
                const uint8_t* texel = rows + size_t(y) * image.GetRowBytes() + size_t(x) * 4;
                // The intensity acts on the gamma value, before the conversion. With intensity 2,
                // byte 128 gives 2 / 255 * 128, about 1.004, so bright results can pass 1.
                for (int channel = 0; channel < 3; ++channel)
                    out[channel] = GammaToLinearChannel(k / 255.0f * float(texel[1 + channel]));
            }
            else
            {
                float texel[4];
                std::memcpy(texel, rows + size_t(y) * image.GetRowBytes() + size_t(x) * 16, 16);
                for (int channel = 0; channel < 3; ++channel)
                {
                    const float value = texel[1 + channel];
                    // In linear colour space the rendered value is taken to gamma, scaled and
                    // taken back, so the intensity has the same effect as in the 8-bit case.
                    out[channel] = GammaToLinearChannel(k * (linear ? LinearToGammaChannel(value) : value));
                }
            }
            out[3] = 1.0f;
        }
}
